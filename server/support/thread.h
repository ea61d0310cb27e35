// The worker thread of the engine server: an object whose Run() is the work,
// on an operating-system thread created suspended and started by Start().
//
// Lifetime: the object is reference counted. The creator holds one reference
// from construction; Start() adds the running thread's own, which the thread
// drops when it ends. Whoever releases last destroys the object, possibly on
// the worker thread itself just before it ends. A thread released without
// ever being started is ended without running.
//
// State (state()): kCreated until the thread runs, kRunning once OnStart()
// has returned, kFinished after the work, kFailed when OnStart() or Run()
// threw (anything at all: no exception ever leaves the thread) or Abort()
// was called. Abort() does not stop the thread; a failed state is kept to the
// end. The owner reads the state after waiting on handle().
#ifndef SERVER_SUPPORT_THREAD_H_
#define SERVER_SUPPORT_THREAD_H_

#include <atomic>
#include <cstdint>

#include "platform/base.h"
#include "platform/sync.h"

namespace maravel {

constexpr int32_t kThreadCreated = 0;
constexpr int32_t kThreadRunning = 1;
constexpr int32_t kThreadFinished = 2;
constexpr int32_t kThreadFailed = 3;

class Thread {
 public:
  // Creates the suspended thread and takes the creator's reference. When the
  // thread cannot be created, throws the plain int32_t E_FAIL (0x80004005).
  Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Slot order of the operations: destructor, Abort, Run, OnAbort, OnStart,
  // OnEnd. The destructor closes the thread handle.
  virtual ~Thread();

  // Sets kFailed, then calls OnAbort(). The thread runs on.
  virtual void Abort();

  // Takes the running thread's reference and lets the thread run.
  // REQUIRES: called once.
  void Start();

  // Drops one reference and returns the count left; at 0 the object is
  // destroyed, so the caller must not touch it afterwards.
  platform::LONG Release();

  // Signalled when the thread has ended.
  platform::HANDLE handle() const { return handle_; }
  int32_t state() const { return state_.load(); }

 protected:
  // The work, on the worker thread.
  virtual void Run() = 0;
  virtual void OnAbort() {}
  virtual void OnStart() {}
  // Sets kFinished unless the state is kFailed.
  virtual void OnEnd();

 private:
  struct Launch;
  static unsigned ThreadProc(void* argument);

  platform::HANDLE handle_ = nullptr;
  platform::LONG ref_count_ = 1;
  std::atomic<int32_t> state_{kThreadCreated};
  Launch* launch_ = nullptr;  // owned by the thread once it runs
  bool started_ = false;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREAD_H_
