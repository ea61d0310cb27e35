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
//
// Placement: by default the work runs on a thread made for it. Work that runs
// again and again and leaves nothing behind on its thread (no per-thread
// state; COM work that leaves the apartment it joined, as OLECallThread does)
// may ask for one of the process's few kept threads instead: a kept thread
// serves one such work after another, which spares each run the cost of a
// new thread (the work itself runs measurably slower on a thread made just
// for it). Each run starts a chain of calls of its own
// (platform::CurrentLogicalThread), as on a new thread. When every kept
// thread is busy, the work gets a thread of its own as before, so no work
// ever waits for another. Either way handle() is signalled once the work and
// OnEnd() are over.
#ifndef SERVER_SUPPORT_THREADS_THREAD_H_
#define SERVER_SUPPORT_THREADS_THREAD_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/base.h"
#include "platform/sync.h"

namespace maravel {

constexpr int32_t kThreadCreated = 0;
constexpr int32_t kThreadRunning = 1;
constexpr int32_t kThreadFinished = 2;
constexpr int32_t kThreadFailed = 3;

class Thread {
 public:
  enum class Placement { kOwnThread, kKeptThread };

  // Creates the suspended thread and takes the creator's reference. When the
  // thread cannot be created, throws the plain int32_t E_FAIL (0x80004005).
  // With kKeptThread no thread is made until Start() finds every kept one
  // busy.
  explicit Thread(Placement placement = Placement::kOwnThread);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Slot order of the operations: destructor, Abort, Run, OnAbort, OnStart,
  // OnEnd. The destructor closes the thread handle.
  virtual ~Thread();

  // Sets kFailed, then calls OnAbort(). The thread runs on.
  virtual void Abort();

  // Takes the running thread's reference and lets the thread run. For kept
  // placement, when no thread can be had at all the work ends failed without
  // running (handle() is signalled).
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
  class KeptThread;
  static unsigned ThreadProc(void* argument);
  static unsigned KeptPlacementProc(void* argument);
  // The work and its end, on whichever thread runs it (`kept` when that is
  // the kept thread); drops the running thread's reference.
  void RunToTheEnd(KeptThread* kept);

  platform::HANDLE handle_ = nullptr;
  platform::LONG ref_count_ = 1;
  std::atomic<int32_t> state_{kThreadCreated};
  Launch* launch_ = nullptr;  // owned by the thread once it runs
  bool started_ = false;
  // Kept placement: handle_ is this event, shared with the run so that the
  // run can set it after dropping its reference (the object may be gone).
  std::shared_ptr<std::remove_pointer_t<platform::HANDLE>> kept_event_;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_THREADS_THREAD_H_
