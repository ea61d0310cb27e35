// A worker thread that joins COM's multithreaded apartment for its work and
// signals a done event when the work is over, and the wait for that event
// during which the waiting thread keeps dispatching its messages.
#ifndef SERVER_SUPPORT_THREADS_OLE_CALL_THREAD_H_
#define SERVER_SUPPORT_THREADS_OLE_CALL_THREAD_H_

#include "platform/base.h"
#include "platform/sync.h"
#include "server/support/threads/thread.h"

namespace maravel {

class OLECallThread : public Thread {
 public:
  // `timeout_ms` is how long one wait of PumpUntilDone lasts (kInfinite for
  // the job workers); it never ends the waiting. Throws
  // SystemErrorException("CreateEvent", error) when the done event cannot be
  // created, and what Thread() throws. The work leaves the apartment it
  // joined, so it may run on a kept thread (`placement`, see Thread).
  explicit OLECallThread(platform::DWORD timeout_ms,
                         Placement placement = Placement::kOwnThread);
  // Closes the done event, then (Thread) the thread handle.
  ~OLECallThread() override;

  // Waits until the done event is set, dispatching the calling thread's
  // messages one per wake meanwhile. A quit message met on the way is posted
  // again before returning, so the caller's message loop still ends. Throws
  // SystemErrorException("MsgWaitForMultipleObjectsEx", error) when the wait
  // itself fails. Called by the thread that started the worker.
  void PumpUntilDone();

  // Auto-reset; set once the work is over, before the state leaves kRunning.
  platform::HANDLE done_event() const { return done_event_; }

 protected:
  // Joins the multithreaded apartment, then Thread::OnStart.
  void OnStart() override;
  // Leaves the apartment, sets the done event, then Thread::OnEnd.
  void OnEnd() override;

 private:
  platform::HANDLE done_event_ = nullptr;
  platform::DWORD timeout_ms_;
  bool joined_apartment_ = false;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREADS_OLE_CALL_THREAD_H_
