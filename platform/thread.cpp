/*
 * Runs each thread on a detached std::thread and represents it by a kernel object that holds its
 * suspend count, exit code and signalled flag, all guarded by the one kernel mutex. BeginThreadEx
 * builds the object and a thread record, and ThreadMain waits for the count to reach 0, runs the
 * procedure and publishes the result. The other calls look the handle up under the same mutex and
 * set the error only after releasing it.
 */
#include "platform/thread.h"

#include <new>
#include <system_error>
#include <thread>

#include "platform/kernel_object.h"

namespace platform {

namespace {

// Runs on the new thread: waits until resumed, runs the procedure, then
// signals the handle and drops the thread's own reference.
void ThreadMain(KernelObject* object, std::shared_ptr<ThreadRecord> record,
                ThreadProc proc, void* argument) {
  {
    // The lock covers only this block. The procedure must run without it, because it may call
    // functions of this file that take the same mutex.
    std::unique_lock<std::mutex> lock(kernel::Mutex());
    kernel::Adopt(std::move(record));
    // The wait gives up the mutex while it sleeps, so ResumeThread can change the count. The
    // condition is checked again after each wake-up, and a thread created running passes at once.
    kernel::Changed().wait(lock, [object] { return object->suspend_count == 0; });
  }
  unsigned code = proc(argument);
  // Exit code and flag change under one lock, so whoever sees the handle signalled also reads the
  // final code. The release comes last because the object may be gone after it.
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  object->exit_code = code;
  object->signalled = true;
  kernel::WakeWaiters(object);
  kernel::Release(object);
}

// The caller must hold the kernel mutex for as long as it uses the result. A valid handle of
// another kind, such as an event, gives null too.
KernelObject* FindThreadObject(HANDLE handle) {
  KernelObject* object = kernel::Find(handle);
  if (object == nullptr || object->kind != KernelObject::Kind::kThread) {
    return nullptr;
  }
  return object;
}

}  // namespace

HANDLE BeginThreadEx(ThreadProc proc, void* argument, DWORD flags,
                     DWORD* thread_id) {
  if (proc == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  auto owned = std::unique_ptr<KernelObject>(new (std::nothrow) KernelObject);
  if (!owned) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  owned->kind = KernelObject::Kind::kThread;
  // A wait that succeeds does not reset the handle, so later waits on an ended thread succeed as
  // well.
  owned->manual_reset = true;
  owned->suspend_count = (flags & kCreateSuspended) != 0 ? 1 : 0;
  owned->references = 2;  // the handle and the running thread

  std::unique_lock<std::mutex> lock(kernel::Mutex());
  std::shared_ptr<ThreadRecord> record = kernel::NewThreadRecord();
  owned->thread_id = record->id;
  HANDLE handle = kernel::AddObject(std::move(owned));
  DWORD id = record->id;
  try {
    // The new thread first takes the lock, so it cannot run before the
    // handle is complete.
    std::thread(ThreadMain, handle, record, proc, argument).detach();
  } catch (const std::system_error&) {
    // One release for each of the two references set above: no thread runs to drop its own, and
    // the caller gets no handle to close.
    kernel::Release(handle);
    kernel::Release(handle);
    kernel::DropThreadRecord(id);
    lock.unlock();
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  if (thread_id != nullptr) *thread_id = id;
  return handle;
}

DWORD ResumeThread(HANDLE thread) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    KernelObject* object = FindThreadObject(thread);
    if (object != nullptr) {
      // The count before the call is the answer: 1 for a thread created suspended, 0 for a running
      // one, whose count is left at 0.
      DWORD before = object->suspend_count;
      if (before > 0) {
        --object->suspend_count;
        if (object->suspend_count == 0) kernel::Changed().notify_all();
      }
      return before;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return 0xFFFFFFFFu;
}

bool GetExitCodeThread(HANDLE thread, DWORD* exit_code) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    KernelObject* object = FindThreadObject(thread);
    // A null exit_code is refused with the same error as a bad handle.
    if (object != nullptr && exit_code != nullptr) {
      *exit_code = object->exit_code;
      return true;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return false;
}

DWORD GetCurrentThreadId() {
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  return kernel::Current().id;
}

bool QueueUserAPC(ApcProc proc, HANDLE thread, uintptr_t parameter) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    KernelObject* object = FindThreadObject(thread);
    ThreadRecord* record =
        object != nullptr && !object->signalled && proc != nullptr
            ? kernel::FindThread(object->thread_id)
            : nullptr;
    if (record != nullptr) {
      record->apcs.emplace_back(proc, parameter);
      // The call is queued before the wake-up, so the thread finds it when it looks.
      kernel::WakeThread(record);
      return true;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return false;
}

}  // namespace platform
