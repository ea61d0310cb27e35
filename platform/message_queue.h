// Per-thread message queues: posting to a thread or to a message window,
// reading and dispatching messages, the quit message, and the wait that
// wakes for a message as well as for a handle.
//
// A thread has a queue from its first call of PeekMessage, GetMessage,
// MsgWaitForMultipleObjectsEx, PostQuitMessage or CreateMessageWindow (so a
// thread that expects posts calls PeekMessage with kPmNoRemove first); the
// queue ends with the thread. Messages come out in the order they were
// posted; the quit message comes out after every other message.
#ifndef PLATFORM_MESSAGE_QUEUE_H_
#define PLATFORM_MESSAGE_QUEUE_H_

#include <cstdint>

#include "platform/base.h"
#include "platform/sync.h"

namespace platform {

// A message window: a target of PostMessage whose procedure
// DispatchMessage calls on the thread that created it. Opaque.
struct MessageWindow;
using HWND = MessageWindow*;

using UINT = uint32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using WindowProc = LRESULT (*)(HWND window, UINT message, WPARAM wparam,
                               LPARAM lparam);

struct MSG {
  HWND hwnd = nullptr;  // null for a thread message
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

constexpr UINT kWmNull = 0x0000;
constexpr UINT kWmQuit = 0x0012;
constexpr UINT kWmUser = 0x0400;

// PeekMessage options.
constexpr UINT kPmNoRemove = 0x0000;
constexpr UINT kPmRemove = 0x0001;

// Wake masks of MsgWaitForMultipleObjectsEx. Posted messages are the only
// input of this layer; each mask that includes them wakes for them.
constexpr DWORD kQsPostMessage = 0x0008;
constexpr DWORD kQsAllPostMessage = 0x0100;
constexpr DWORD kQsAllInput = 0x04FF;

// MsgWaitForMultipleObjectsEx flags.
constexpr DWORD kMwmoAlertable = 0x0002;

// Error numbers of this area.
constexpr DWORD kErrorInvalidWindowHandle = 1400;
constexpr DWORD kErrorInvalidThreadId = 1444;
constexpr DWORD kErrorNotEnoughQuota = 1816;

// Most messages one queue holds; a post beyond it fails.
constexpr size_t kMaxQueuedMessages = 10000;

// Posts a thread message. False with kErrorInvalidThreadId when the thread
// has no queue, kErrorNotEnoughQuota when its queue is full.
bool PostThreadMessage(DWORD thread_id, UINT message, WPARAM wparam,
                       LPARAM lparam);

// Posts a message to `window`'s thread. False with kErrorInvalidWindowHandle
// for a destroyed or unknown window.
bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Asks the calling thread's message loop to end: GetMessage returns 0 with
// kWmQuit (wparam = exit_code) once the other messages are read.
void PostQuitMessage(int exit_code);

// Waits for a message of the calling thread. `window` null takes any
// message, otherwise only that window's; `first`..`last` limits the message
// numbers (0, 0: all). Returns 0 when the message is kWmQuit, -1 for an
// unknown window, else a positive number.
int GetMessage(MSG* message, HWND window, UINT first, UINT last);

// Like GetMessage without waiting: false when no message matches. With
// kPmRemove the message is taken from the queue.
bool PeekMessage(MSG* message, HWND window, UINT first, UINT last,
                 UINT remove);

// Calls the procedure of the message's window on the calling thread and
// returns its result; 0 for a thread message or a destroyed window.
LRESULT DispatchMessage(const MSG* message);

// Creates a message window owned by the calling thread.
HWND CreateMessageWindow(WindowProc procedure);

// Destroys a window; its queued messages are no longer dispatched.
bool DestroyWindow(HWND window);

// Like WaitForMultipleObjectsEx with wait-all false, and also wakes with
// kWaitObject0 + count when the calling thread's queue holds a message that
// `wake_mask` covers (whether or not it was there before the call). `count`
// may be 0. kMwmoAlertable in `flags` makes the wait alertable.
DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles,
                                  DWORD timeout_ms, DWORD wake_mask,
                                  DWORD flags);

}  // namespace platform

#endif  // PLATFORM_MESSAGE_QUEUE_H_
