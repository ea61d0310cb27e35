// Threads: created running or suspended, resumed, waited on through their
// handle (sync.h), and asynchronous calls queued to a thread's alertable
// waits. Every thread, also one not started here, has a thread id of this
// layer, unique for the life of the process.
#ifndef PLATFORM_THREAD_H_
#define PLATFORM_THREAD_H_

#include <cstdint>

#include "platform/base.h"
#include "platform/sync.h"

namespace platform {

using ThreadProc = unsigned (*)(void* argument);
using ApcProc = void (*)(uintptr_t parameter);

// Creation flag: the thread does not run until ResumeThread.
constexpr DWORD kCreateSuspended = 0x00000004u;

// Exit code of a thread that has not ended.
constexpr DWORD kStillActive = 259;

// Starts `proc(argument)` on a new thread. Returns the thread's handle (close
// it with CloseHandle; the thread runs on regardless) and stores the id in
// *thread_id when it is not null. Returns null, with error
// kErrorNotEnoughMemory, when the thread cannot be created. The handle is
// signalled when `proc` has returned; its return value is the exit code.
// REQUIRES: `proc` does not let an exception escape.
HANDLE BeginThreadEx(ThreadProc proc, void* argument, DWORD flags,
                     DWORD* thread_id);

// Lowers the thread's suspend count; at 0 a suspended thread starts. Returns
// the count before the call (0 for a thread that was running), or
// 0xFFFFFFFF with error kErrorInvalidHandle for a handle that is not a thread.
DWORD ResumeThread(HANDLE thread);

// The exit code (kStillActive while the thread has not ended).
bool GetExitCodeThread(HANDLE thread, DWORD* exit_code);

// The calling thread's id; never 0.
DWORD GetCurrentThreadId();

// Queues `proc(parameter)` to run on `thread` at its next alertable wait.
// False, with error kErrorInvalidHandle, when the thread has ended or the
// handle is not a thread.
bool QueueUserAPC(ApcProc proc, HANDLE thread, uintptr_t parameter);

}  // namespace platform

#endif  // PLATFORM_THREAD_H_
