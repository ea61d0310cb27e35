#include "server/support/threads/event.h"

#include "server/support/messages/kembrit_exception.h"

namespace maravel {

Event::Event() {
  handle_ = platform::CreateEvent(false, false);
  if (handle_ == nullptr) {
    throw SystemErrorException("CreateEvent", platform::GetLastError());
  }
  platform::ResetEvent(handle_);
}

Event::~Event() {
  if (handle_ != nullptr) platform::CloseHandle(handle_);
}

platform::DWORD WaitAlertable(platform::HANDLE handle, platform::DWORD timeout_ms) {
  while (true) {
    platform::DWORD result =
        platform::WaitForMultipleObjectsEx(1, &handle, false, timeout_ms, true);
    if (result == platform::kWaitIoCompletion) continue;
    // Signalled, abandoned, timed out, or failed: a failed wait would fail
    // again, so it ends here too.
    return result;
  }
}

}  // namespace maravel
