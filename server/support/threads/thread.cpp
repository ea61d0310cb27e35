#include "server/support/threads/thread.h"

#include <condition_variable>
#include <mutex>

#include "platform/com_remote.h"
#include "platform/thread.h"

namespace maravel {

// What the operating-system thread receives: the object to run, or null when
// the object went away before it was started. The thread frees it.
struct Thread::Launch {
  Thread* target = nullptr;
};

// One of the process's kept threads: it runs one work handed to it at a time
// and then waits for the next. Made at its first hand-over and never ended
// (it waits with nothing to do when the process ends).
class Thread::KeptThread {
 public:
  // How many there are at most: a job's worker and the core's piece under
  // it, with room for a request that waits for the engine meanwhile.
  static constexpr int kCount = 4;

  // Hands `work` over to the first free kept thread; false when every one is
  // busy or cannot be made.
  static bool RunOnFreeThread(Thread* work) {
    static KeptThread* const threads = new KeptThread[kCount];
    for (int i = 0; i < kCount; ++i) {
      if (threads[i].TryRun(work)) return true;
    }
    return false;
  }

  // Takes work again: called by the work it ran before its end is signalled,
  // so that the owner, woken by that signal, finds the thread free.
  void MarkFree() {
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
  }

 private:
  // Hands `work` over when this thread is free (made first if need be);
  // false when it is busy or cannot be made.
  bool TryRun(Thread* work) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (busy_) return false;
    if (!made_) {
      platform::HANDLE thread = platform::BeginThreadEx(Loop, this, 0, nullptr);
      if (thread == nullptr) return false;
      platform::CloseHandle(thread);
      made_ = true;
    }
    busy_ = true;
    work_ = work;
    wake_.notify_one();
    return true;
  }

  static unsigned Loop(void* argument) {
    auto* self = static_cast<KeptThread*>(argument);
    std::unique_lock<std::mutex> lock(self->mutex_);
    for (;;) {
      self->wake_.wait(lock, [self] { return self->work_ != nullptr; });
      Thread* work = self->work_;
      self->work_ = nullptr;
      lock.unlock();
      // Each work's calls are a chain of their own, as on a thread made
      // for it.
      platform::StartNewLogicalThread();
      work->RunToTheEnd(self);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  Thread* work_ = nullptr;
  bool busy_ = false;
  bool made_ = false;
};

Thread::Thread(Placement placement) {
  if (placement == Placement::kKeptThread) {
    handle_ = platform::CreateEvent(true, false);
    if (handle_ == nullptr) throw static_cast<int32_t>(platform::kEFail);
    kept_event_.reset(handle_, [](platform::HANDLE event) { platform::CloseHandle(event); });
    return;
  }
  launch_ = new Launch{this};
  handle_ = platform::BeginThreadEx(ThreadProc, launch_, platform::kCreateSuspended,
                                    nullptr);
  if (handle_ == nullptr) {
    delete launch_;
    throw static_cast<int32_t>(platform::kEFail);
  }
}

Thread::~Thread() {
  if (kept_event_ != nullptr) return;
  if (!started_) {
    // Let the parked thread run to its end without touching this object.
    launch_->target = nullptr;
    platform::ResumeThread(handle_);
  }
  platform::CloseHandle(handle_);
}

void Thread::Abort() {
  state_.store(kThreadFailed);
  OnAbort();
}

void Thread::Start() {
  started_ = true;
  platform::InterlockedIncrement(&ref_count_);
  if (kept_event_ == nullptr) {
    platform::ResumeThread(handle_);
    return;
  }
  if (KeptThread::RunOnFreeThread(this)) return;
  platform::HANDLE own = platform::BeginThreadEx(KeptPlacementProc, this, 0, nullptr);
  if (own != nullptr) {
    platform::CloseHandle(own);
    return;
  }
  state_.store(kThreadFailed);
  const auto event = kept_event_;
  Release();
  platform::SetEvent(event.get());
}

platform::LONG Thread::Release() {
  platform::LONG left = platform::InterlockedDecrement(&ref_count_);
  if (left == 0) delete this;
  return left;
}

void Thread::OnEnd() {
  int32_t expected = kThreadRunning;
  state_.compare_exchange_strong(expected, kThreadFinished);
  expected = kThreadCreated;
  state_.compare_exchange_strong(expected, kThreadFinished);
}

unsigned Thread::ThreadProc(void* argument) {
  auto* launch = static_cast<Launch*>(argument);
  Thread* self = launch->target;
  delete launch;
  if (self != nullptr) self->RunToTheEnd(nullptr);
  return 0;
}

unsigned Thread::KeptPlacementProc(void* argument) {
  static_cast<Thread*>(argument)->RunToTheEnd(nullptr);
  return 0;
}

void Thread::RunToTheEnd(KeptThread* kept) {
  try {
    OnStart();
    // An Abort() that came first is kept.
    int32_t expected = kThreadCreated;
    state_.compare_exchange_strong(expected, kThreadRunning);
    Run();
  } catch (...) {
    state_.store(kThreadFailed);
  }
  try {
    OnEnd();
  } catch (...) {
    state_.store(kThreadFailed);
  }
  // A thread's own handle is signalled when the thread ends; the event of
  // kept placement is set once this run has let the object go, as then.
  const auto event = kept_event_;
  Release();
  if (kept != nullptr) kept->MarkFree();
  if (event != nullptr) platform::SetEvent(event.get());
}

}  // namespace maravel
