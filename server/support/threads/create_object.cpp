#include "server/support/threads/create_object.h"

#include "platform/com_marshal.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/threads/ole_call_thread.h"

namespace maravel {

namespace {

// How long one wait of the creating thread's message pump lasts.
constexpr platform::DWORD kCreationPumpPeriodMs = 8000;

class CreateOleObjectThread : public OLECallThread {
 public:
  explicit CreateOleObjectThread(const platform::CLSID& clsid)
      : OLECallThread(kCreationPumpPeriodMs), clsid_(clsid) {}
  ~CreateOleObjectThread() override {
    if (result_ != nullptr) result_->Release();
    // A stream never unpacked still holds the object.
    if (stream_ != nullptr) stream_->Release();
  }

  platform::IDispatch* result_ = nullptr;
  platform::IStream* stream_ = nullptr;

 protected:
  void Run() override {
    platform::IDispatch* object = nullptr;
    ThrowIfFailed(platform::CoCreateInstance(clsid_, nullptr, platform::kClsCtxAll,
                                             platform::IDispatch::kIid,
                                             reinterpret_cast<void**>(&object)));
    platform::HRESULT hr = platform::CoMarshalInterThreadInterfaceInStream(
        platform::IDispatch::kIid, object, &stream_);
    object->Release();
    ThrowIfFailed(hr);
  }

 private:
  platform::CLSID clsid_;
};

// Drops the creator's reference when the scope ends.
class ReleaseOnExit {
 public:
  explicit ReleaseOnExit(Thread* thread) : thread_(thread) {}
  ~ReleaseOnExit() { thread_->Release(); }
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

 private:
  Thread* thread_;
};

}  // namespace

platform::IDispatch* CreateObjectFromCLSID(const platform::CLSID& clsid) {
  auto* worker = new CreateOleObjectThread(clsid);
  ReleaseOnExit holder(worker);
  worker->Start();
  worker->PumpUntilDone();
  platform::IStream* stream = worker->stream_;
  worker->stream_ = nullptr;  // released by the unpacking, also when it fails
  ThrowIfFailed(platform::CoGetInterfaceAndReleaseStream(
      stream, platform::IDispatch::kIid, reinterpret_cast<void**>(&worker->result_)));
  // The caller takes the worker's reference, so nothing of the object stays
  // with the worker, whichever side destroys it.
  platform::IDispatch* result = worker->result_;
  worker->result_ = nullptr;
  return result;
}

platform::IDispatch* CreateObjectFromProgID(const platform::OLECHAR* progid) {
  platform::CLSID clsid{};
  ThrowIfFailed(platform::CLSIDFromProgID(progid, &clsid));
  return CreateObjectFromCLSID(clsid);
}

platform::IDispatch* CreateObjectFromCLSIDString(const platform::OLECHAR* text) {
  platform::CLSID clsid{};
  ThrowIfFailed(platform::CLSIDFromString(text, &clsid));
  return CreateObjectFromCLSID(clsid);
}

}  // namespace maravel
