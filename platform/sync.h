// Synchronisation objects: events, critical sections, interlocked counts and
// the waits on handles. Threads (thread.h) are handles too and can be waited
// on like events; the message-dispatching wait is in message_queue.h.
//
// Waits never spin: a waiting thread sleeps until an object it waits on is
// signalled, its timeout runs out, or (alertable waits) an asynchronous call
// is queued to it (QueueUserAPC in thread.h). Every function is safe to call
// from any thread and never throws.
#ifndef PLATFORM_SYNC_H_
#define PLATFORM_SYNC_H_

#include <cstdint>
#include <mutex>

#include "platform/base.h"

namespace platform {

// A waitable object of the layer: an event or a thread. Opaque to callers.
struct KernelObject;
using HANDLE = KernelObject*;

constexpr DWORD kInfinite = 0xFFFFFFFFu;

// Wait results.
constexpr DWORD kWaitObject0 = 0x00000000u;
constexpr DWORD kWaitAbandoned = 0x00000080u;
constexpr DWORD kWaitIoCompletion = 0x000000C0u;
constexpr DWORD kWaitTimeout = 0x00000102u;
constexpr DWORD kWaitFailed = 0xFFFFFFFFu;

// Most handles one wait accepts.
constexpr DWORD kMaximumWaitObjects = 64;

// Creates an event. A manual-reset event stays signalled until ResetEvent; an
// auto-reset one releases a single waiter and resets itself. Returns null
// (GetLastError tells why) when memory is short.
HANDLE CreateEvent(bool manual_reset, bool initially_signalled);

// Signal / unsignal an event. False, with error kErrorInvalidHandle, for a
// handle that is not a live event.
bool SetEvent(HANDLE event);
bool ResetEvent(HANDLE event);

// Drops the caller's reference to an event or a thread handle. The object
// lives on while a wait or a running thread still uses it. False, with error
// kErrorInvalidHandle, for a closed or unknown handle.
bool CloseHandle(HANDLE handle);

// Waits until `handle` is signalled (kWaitObject0) or `timeout_ms` passes
// (kWaitTimeout; kInfinite never passes). kWaitFailed, with error
// kErrorInvalidHandle, for a closed or unknown handle.
DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms);

// Waits for one (`wait_all` false: kWaitObject0 + the lowest signalled index)
// or all (`wait_all` true: kWaitObject0) of `count` handles. When `alertable`
// is set and calls are queued to this thread, runs them all and returns
// kWaitIoCompletion. kWaitFailed with kErrorInvalidParameter for a count of 0
// or above kMaximumWaitObjects, with kErrorInvalidHandle for a bad handle.
DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles,
                               bool wait_all, DWORD timeout_ms, bool alertable);

// A critical section: a lock that the thread holding it may enter again; it
// must leave it as often as it entered. Not copyable. REQUIRES: only the
// owning thread leaves it; it is not destroyed while held.
struct CRITICAL_SECTION {
  std::recursive_mutex mutex;
};

void InitializeCriticalSection(CRITICAL_SECTION* section);
void DeleteCriticalSection(CRITICAL_SECTION* section);
void EnterCriticalSection(CRITICAL_SECTION* section);
bool TryEnterCriticalSection(CRITICAL_SECTION* section);
void LeaveCriticalSection(CRITICAL_SECTION* section);

// Atomic increment and decrement of a 32-bit count; return the new value.
// REQUIRES: `target` is 4-byte aligned and every concurrent change of it
// goes through these functions.
LONG InterlockedIncrement(LONG* target);
LONG InterlockedDecrement(LONG* target);

}  // namespace platform

#endif  // PLATFORM_SYNC_H_
