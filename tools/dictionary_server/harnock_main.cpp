// harnock: the dictionary server program. COM starts it with "-Embedding"
// when the engine server creates an object of "Vesk Dictionary" and no
// process serves the class; it serves the class to the processes of its
// user until its last object is released, then ends. `maravel /RegServer`
// registers it under the name "HARNOCK.EXE" beside the engine server.
#include <cstdio>

#include "platform/class_table.h"
#include "platform/com_apartment.h"
#include "platform/com_module.h"
#include "server/userdict/user_dictionary_server_client.h"
#include "tools/dictionary_server/dictionary_server.h"

int main() {
  platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  platform::ComModule& module = platform::GetComModule();
  module.Init();

  platform::IClassFactory* factory = new platform::ClassFactory<maravel::DictionaryServer>();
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
