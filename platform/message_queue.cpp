/*
 * Implements message queues on top of the per-thread records of the kernel layer, with a set of
 * live windows beside them. A post finds the target's record, appends to it and wakes the thread;
 * the reading calls scan the calling thread's own record, and DispatchMessage hands a message
 * already read to its window's procedure. The lock kernel::Mutex() guards both the records and the
 * window set. Posts are refused until the target thread has has_queue set, which the reading,
 * waiting, quitting and window-creating calls do.
 */
#include "platform/message_queue.h"

#include <set>

#include "platform/kernel_object.h"

namespace platform {

struct MessageWindow {
  // Id of the creating thread. Each post looks the record up again by this id, so the window holds
  // no pointer to a record.
  DWORD owner = 0;
  WindowProc procedure = nullptr;
};

namespace {

// Live windows; guarded by kernel::Mutex(). Never destroyed (see
// kernel_object.cpp).
std::set<HWND>& Windows() {
  static std::set<HWND>* windows = new std::set<HWND>;
  return *windows;
}

// Compares the pointer with the set's entries without following it, so the handle of a deleted
// window can be tested. The caller holds kernel::Mutex().
bool IsLiveWindow(HWND window) {
  return window != nullptr && Windows().count(window) != 0;
}

// A null window accepts window and thread messages alike. The range includes both ends: 0x600 to
// 0x6FF takes 0x600 and passes over 0x500.
bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  if (window != nullptr && message.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

// The quit request belongs to no window, so a read limited to one window leaves it pending, as
// does a range without 0x12.
bool QuitMatches(HWND window, UINT first, UINT last) {
  if (window != nullptr) return false;
  return (first == 0 && last == 0) || (kWmQuit >= first && kWmQuit <= last);
}

// Takes (or copies) the first matching message of the calling thread.
// REQUIRES kernel::Mutex() held.
bool TakeMessage(ThreadRecord& self, MSG* message, HWND window, UINT first,
                 UINT last, bool remove) {
  // Scans from the oldest entry. A filtered read may take one from the middle; the others keep
  // their order.
  for (auto it = self.messages.begin(); it != self.messages.end(); ++it) {
    if (!Matches(*it, window, first, last)) continue;
    *message = *it;
    if (remove) self.messages.erase(it);
    return true;
  }
  // Reached only when no queued message matched, which is what puts the quit request last. It is a
  // flag and not an entry, so two PostQuitMessage calls before a read give one kWmQuit with the
  // later code.
  if (self.quit_pending && QuitMatches(window, first, last)) {
    *message = MSG{nullptr, kWmQuit, static_cast<WPARAM>(self.quit_code), 0};
    if (remove) self.quit_pending = false;
    return true;
  }
  return false;
}

// Appends a message to a thread's queue. REQUIRES kernel::Mutex() held.
bool Enqueue(ThreadRecord* record, const MSG& message) {
  if (record == nullptr || !record->has_queue) {
    SetLastError(kErrorInvalidThreadId);
    return false;
  }
  if (record->messages.size() >= kMaxQueuedMessages) {
    SetLastError(kErrorNotEnoughQuota);
    return false;
  }
  record->messages.push_back(message);
  // A reader asleep in GetMessage scans its queue again only after being woken.
  kernel::WakeThread(record);
  return true;
}

}  // namespace

bool PostThreadMessage(DWORD thread_id, UINT message, WPARAM wparam,
                       LPARAM lparam) {
  std::unique_lock<std::mutex> lock(kernel::Mutex());
  return Enqueue(kernel::FindThread(thread_id),
                 MSG{nullptr, message, wparam, lparam});
}

bool PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  std::unique_lock<std::mutex> lock(kernel::Mutex());
  if (!IsLiveWindow(window)) {
    SetLastError(kErrorInvalidWindowHandle);
    return false;
  }
  return Enqueue(kernel::FindThread(window->owner),
                 MSG{window, message, wparam, lparam});
}

// Appends nothing to the queue, so the request succeeds even when the queue is full.
void PostQuitMessage(int exit_code) {
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  ThreadRecord& self = kernel::Current();
  self.has_queue = true;
  self.quit_pending = true;
  self.quit_code = exit_code;
  kernel::WakeThread(&self);
}

int GetMessage(MSG* message, HWND window, UINT first, UINT last) {
  std::unique_lock<std::mutex> lock(kernel::Mutex());
  if (message == nullptr || (window != nullptr && !IsLiveWindow(window))) {
    lock.unlock();
    SetLastError(message == nullptr ? kErrorInvalidParameter
                                    : kErrorInvalidWindowHandle);
    return -1;
  }
  ThreadRecord& self = kernel::Current();
  self.has_queue = true;
  // The wait gives up the lock while asleep so that others can post. The scan is repeated after
  // each wake-up because the new message may not pass the filter.
  while (!TakeMessage(self, message, window, first, last, true)) {
    self.wake.wait(lock);
  }
  // A kWmQuit sent with PostThreadMessage also gives 0, but as an ordinary entry it keeps its
  // place among the other messages.
  return message->message == kWmQuit ? 0 : 1;
}

bool PeekMessage(MSG* message, HWND window, UINT first, UINT last,
                 UINT remove) {
  if (message == nullptr) return false;
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  ThreadRecord& self = kernel::Current();
  self.has_queue = true;
  return TakeMessage(self, message, window, first, last,
                     (remove & kPmRemove) != 0);
}

LRESULT DispatchMessage(const MSG* message) {
  if (message == nullptr || message->hwnd == nullptr) return 0;
  WindowProc procedure = nullptr;
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    // The message may have been read before its window was destroyed, so the handle is checked
    // again before it is followed.
    if (!IsLiveWindow(message->hwnd)) return 0;
    procedure = message->hwnd->procedure;
  }
  // The procedure runs without the lock: it may post, signal or wait.
  return procedure(message->hwnd, message->message, message->wparam,
                   message->lparam);
}

HWND CreateMessageWindow(WindowProc procedure) {
  if (procedure == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  ThreadRecord& self = kernel::Current();
  self.has_queue = true;
  HWND window = new MessageWindow{self.id, procedure};
  Windows().insert(window);
  return window;
}

bool DestroyWindow(HWND window) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    if (IsLiveWindow(window)) {
      Windows().erase(window);
      // Drop the window's queued messages so that no stale pointer to it is
      // read later.
      if (ThreadRecord* owner = kernel::FindThread(window->owner)) {
        // erase returns the entry after the removed one, so only kept entries advance by one.
        for (auto it = owner->messages.begin(); it != owner->messages.end();) {
          it = it->hwnd == window ? owner->messages.erase(it) : it + 1;
        }
      }
      delete window;
      return true;
    }
  }
  SetLastError(kErrorInvalidWindowHandle);
  return false;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles,
                                  DWORD timeout_ms, DWORD wake_mask,
                                  DWORD flags) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    // Set before the wait starts, so that posts arriving during it are accepted.
    kernel::Current().has_queue = true;
  }
  // Without a mask bit that covers posted messages the wait still needs a
  // non-zero input mask to accept a count of 0; such a wait sees no input.
  DWORD input_mask = wake_mask == 0 ? 0x80000000u : wake_mask;
  return kernel::Wait(count, handles, false, timeout_ms,
                      (flags & kMwmoAlertable) != 0, input_mask);
}

}  // namespace platform
