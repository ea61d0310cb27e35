// harnock: the dictionary server program. COM starts it with "-Embedding"
// when the engine server creates an object of "Vesk Dictionary" and no
// process serves the class; it serves the operation that made its object,
// then ends once that object is released. `maravel /RegServer` registers it
// under the name "HARNOCK.EXE" beside the engine server.
#include <cstdio>

#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_module.h"
#include "platform/com_remote.h"
#include "server/userdict/user_dictionary_server_client.h"
#include "tools/dictionary_server/dictionary_server.h"

namespace {

// Serves one object: the class is withdrawn from the other processes as
// soon as it is made, so that each dictionary operation has a server of its
// own, and one that was stopped in the middle of its work is never handed
// the next operation (which starts a server of its own instead, and finds
// the stopped one named if it keeps the dictionary's lock).
class SingleUseFactory : public platform::ClassFactory<maravel::DictionaryServer> {
 public:
  platform::HRESULT CreateInstance(platform::IUnknown* outer, const platform::IID& iid,
                                   void** object) override {
    const platform::HRESULT hr = ClassFactory::CreateInstance(outer, iid, object);
    if (platform::Succeeded(hr)) platform::WithdrawClassObject(maravel::kDictionaryServerClsid);
    return hr;
  }
};

}  // namespace

int main() {
  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  platform::ComModule& module = platform::GetComModule();
  module.Init();

  platform::IClassFactory* factory = new SingleUseFactory();
  factory->AddRef();
  platform::DWORD cookie = 0;
  const platform::HRESULT registered = platform::CoRegisterClassObject(
      maravel::kDictionaryServerClsid, factory, platform::kClsCtxLocalServer,
      platform::kRegClsMultipleUse, &cookie);
  factory->Release();
  int result = 0;
  if (platform::Succeeded(registered)) {
    // A host that started it and went away before creating its object
    // does not leave it waiting for ever.
    module.QuitUnlessLockedWithin(platform::FirstClientTimeout());
    // Ends when the module's last lock, held by the last object, is given
    // back.
    platform::RunMessageLoop();
    platform::CoRevokeClassObject(cookie);
  } else {
    std::fprintf(stderr, "harnock: the dictionary class could not be served (hresult %08x)\n",
                 static_cast<unsigned>(registered));
    result = 1;
  }
  module.Term();
  platform::CoUninitialize();
  return result;
}
