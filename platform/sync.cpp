/*
 * Implements events, handle closing and waits over the shared kernel objects, and locks and counts
 * over the standard library. Event changes and closing look the handle up and act on it under one
 * hold of the kernel mutex, while the waits hand their arguments to kernel::Wait.
 */
#include "platform/sync.h"

#include <atomic>
#include <new>

#include "platform/kernel_object.h"

namespace platform {

HANDLE CreateEvent(bool manual_reset, bool initially_signalled) {
  auto object = std::unique_ptr<KernelObject>(new (std::nothrow) KernelObject);
  if (!object) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  object->kind = KernelObject::Kind::kEvent;
  object->manual_reset = manual_reset;
  object->signalled = initially_signalled;
  // Until it is added the object belongs to this thread alone, so the lock is needed just from
  // here.
  std::lock_guard<std::mutex> guard(kernel::Mutex());
  return kernel::AddObject(std::move(object));
}

namespace {

// Gives SetEvent and ResetEvent their result. A live handle of another kind, such as a thread,
// fails just as an unknown one does. The inner block ends the lock before the error is set.
bool ChangeEvent(HANDLE event, bool signalled) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    KernelObject* object = kernel::Find(event);
    if (object != nullptr && object->kind == KernelObject::Kind::kEvent) {
      object->signalled = signalled;
      if (signalled) kernel::WakeWaiters(object);
      return true;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return false;
}

}  // namespace

bool SetEvent(HANDLE event) { return ChangeEvent(event, true); }

bool ResetEvent(HANDLE event) { return ChangeEvent(event, false); }

bool CloseHandle(HANDLE handle) {
  {
    std::lock_guard<std::mutex> guard(kernel::Mutex());
    KernelObject* object = kernel::Find(handle);
    if (object != nullptr) {
      // Marked closed before Release, because the object may not outlive that call.
      object->handle_open = false;
      kernel::Release(object);
      return true;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return false;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeout_ms) {
  return kernel::Wait(1, &handle, false, timeout_ms, false, 0);
}

DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles,
                               bool wait_all, DWORD timeout_ms, bool alertable) {
  if (count == 0) {
    SetLastError(kErrorInvalidParameter);
    return kWaitFailed;
  }
  return kernel::Wait(count, handles, wait_all, timeout_ms, alertable, 0);
}

// The mutex is constructed and destroyed with the struct, which leaves nothing to do here or in
// DeleteCriticalSection.
void InitializeCriticalSection(CRITICAL_SECTION*) {}

void DeleteCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }

bool TryEnterCriticalSection(CRITICAL_SECTION* section) {
  return section->mutex.try_lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  section->mutex.unlock();
}

LONG InterlockedIncrement(LONG* target) {
  // The count wraps like the hardware's; no signed overflow in the sum.
  LONG before = std::atomic_ref<LONG>(*target).fetch_add(1);
  // Computed from the old value, since reading the target again could pick up another thread's
  // change. 0x7FFFFFFF becomes 0x80000000.
  return static_cast<LONG>(static_cast<uint32_t>(before) + 1u);
}

LONG InterlockedDecrement(LONG* target) {
  LONG before = std::atomic_ref<LONG>(*target).fetch_sub(1);
  // Unsigned arithmetic again: a count of 0 becomes 0xFFFFFFFF, which is -1 as a LONG.
  return static_cast<LONG>(static_cast<uint32_t>(before) - 1u);
}

}  // namespace platform
