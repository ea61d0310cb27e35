#include "server/support/thread.h"

#include "platform/thread.h"

namespace maravel {

// What the operating-system thread receives: the object to run, or null when
// the object went away before it was started. The thread frees it.
struct Thread::Launch {
  Thread* target = nullptr;
};

Thread::Thread() {
  launch_ = new Launch{this};
  handle_ = platform::BeginThreadEx(ThreadProc, launch_, platform::kCreateSuspended,
                                    nullptr);
  if (handle_ == nullptr) {
    delete launch_;
    throw static_cast<int32_t>(platform::kEFail);
  }
}

Thread::~Thread() {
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
  platform::ResumeThread(handle_);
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
  if (self == nullptr) return 0;
  try {
    self->OnStart();
    // An Abort() that came first is kept.
    int32_t expected = kThreadCreated;
    self->state_.compare_exchange_strong(expected, kThreadRunning);
    self->Run();
  } catch (...) {
    self->state_.store(kThreadFailed);
  }
  try {
    self->OnEnd();
  } catch (...) {
    self->state_.store(kThreadFailed);
  }
  self->Release();
  return 0;
}

}  // namespace maravel
