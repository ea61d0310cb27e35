// The engine server's event and its alertable wait on one handle.
#ifndef SERVER_SUPPORT_THREADS_EVENT_H_
#define SERVER_SUPPORT_THREADS_EVENT_H_

#include "platform/base.h"
#include "platform/sync.h"

namespace maravel {

// An auto-reset event, created unsignalled: SetEvent(Handle()) releases one
// waiter and the event resets itself. The destructor closes the handle.
class Event {
 public:
  // Throws SystemErrorException("CreateEvent", error) when the event cannot
  // be created.
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  platform::HANDLE Handle() const { return handle_; }

 private:
  platform::HANDLE handle_ = nullptr;
};

// Waits for `handle` for `timeout_ms` (kInfinite: no limit), serving the
// calls queued to this thread meanwhile: each such call restarts the wait
// with the full timeout. Returns kWaitObject0, kWaitAbandoned or kWaitTimeout;
// kWaitFailed (GetLastError tells why) when the handle cannot be waited on.
platform::DWORD WaitAlertable(platform::HANDLE handle, platform::DWORD timeout_ms);

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREADS_EVENT_H_
