/*
 * Keeps the process-wide set of waitable objects and the map of thread records, and builds the
 * layer's one wait on them. Wait turns handles into objects, holds a reference to each, lists the
 * calling thread as a waiter, then checks and sleeps in a loop. Code that changes an object or a
 * queue does so under the shared mutex and then calls WakeWaiters or WakeThread, which makes the
 * sleeper check again.
 */
#include "platform/kernel_object.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <vector>

namespace platform {
namespace kernel {

namespace {

// Never destroyed: detached threads may still use them while the process
// runs its static destructors.
struct Tables {
  std::mutex mutex;
  std::condition_variable changed;
  std::set<KernelObject*> objects;
  std::map<DWORD, std::shared_ptr<ThreadRecord>> threads;
};

Tables& GetTables() {
  static Tables* tables = new Tables;
  return *tables;
}

std::atomic<DWORD> next_thread_id{4};

DWORD NewThreadId() { return next_thread_id.fetch_add(4); }

// Removes the thread's record (and with it its queue) when the thread ends.
struct CurrentRecordHolder {
  std::shared_ptr<ThreadRecord> record;
  // Takes the mutex itself, so a thread must not end while holding it.
  ~CurrentRecordHolder() {
    if (!record) return;
    std::lock_guard<std::mutex> guard(GetTables().mutex);
    GetTables().threads.erase(record->id);
  }
};

thread_local CurrentRecordHolder current_record;

bool IsSignalled(const KernelObject* object) { return object->signalled; }

// An auto-reset event lets one wait through per signal; manual-reset events, threads and processes
// stay signalled.
void Consume(KernelObject* object) {
  if (object->kind == KernelObject::Kind::kEvent && !object->manual_reset) {
    object->signalled = false;
  }
}

bool HasInput(const ThreadRecord& record, DWORD input_mask) {
  if ((input_mask & (kQsPostMessage | kQsAllPostMessage)) == 0) return false;
  return !record.messages.empty() || record.quit_pending;
}

}  // namespace

std::mutex& Mutex() { return GetTables().mutex; }
std::condition_variable& Changed() { return GetTables().changed; }

HANDLE AddObject(std::unique_ptr<KernelObject> object) {
  KernelObject* raw = object.release();
  GetTables().objects.insert(raw);
  return raw;
}

// The set is searched by pointer value before anything is read through the handle, because the
// object may already be deleted. An object that is closed but still waited on is in the set, yet
// gives null.
KernelObject* Find(HANDLE handle) {
  if (handle == nullptr) return nullptr;
  if (GetTables().objects.count(handle) == 0) return nullptr;
  return handle->handle_open ? handle : nullptr;
}

void Release(KernelObject* object) {
  if (--object->references > 0) return;
  GetTables().objects.erase(object);
  delete object;
}

void WakeWaiters(KernelObject* object) {
  // Each waiter checks again in Wait. For an auto-reset event, the first to get the mutex takes
  // the signal and the others find it gone.
  for (ThreadRecord* waiter : object->waiters) waiter->wake.notify_one();
}

void WakeThread(ThreadRecord* record) {
  if (record != nullptr) record->wake.notify_one();
}

ThreadRecord& Current() {
  if (!current_record.record) {
    auto record = std::make_shared<ThreadRecord>();
    record->id = NewThreadId();
    GetTables().threads[record->id] = record;
    current_record.record = record;
  }
  return *current_record.record;
}

// The pointer may be used only while the mutex is held, since an ending thread erases its record.
ThreadRecord* FindThread(DWORD id) {
  auto found = GetTables().threads.find(id);
  return found == GetTables().threads.end() ? nullptr : found->second.get();
}

std::shared_ptr<ThreadRecord> NewThreadRecord() {
  auto record = std::make_shared<ThreadRecord>();
  record->id = NewThreadId();
  GetTables().threads[record->id] = record;
  return record;
}

// Must run before Current on the new thread; otherwise Current registers a second record, which
// this assignment would leave behind in the table.
void Adopt(std::shared_ptr<ThreadRecord> record) {
  current_record.record = std::move(record);
}

void DropThreadRecord(DWORD id) { GetTables().threads.erase(id); }

DWORD Wait(DWORD count, const HANDLE* handles, bool wait_all, DWORD timeout_ms,
           bool alertable, DWORD input_mask) {
  if (count > kMaximumWaitObjects || (count > 0 && handles == nullptr) ||
      (count == 0 && input_mask == 0)) {
    SetLastError(kErrorInvalidParameter);
    return kWaitFailed;
  }
  std::unique_lock<std::mutex> lock(Mutex());
  std::vector<KernelObject*> objects;
  objects.reserve(count);
  // All handles are looked up before any reference is taken, so a bad one leaves nothing to undo.
  for (DWORD i = 0; i < count; ++i) {
    KernelObject* object = Find(handles[i]);
    if (object == nullptr) {
      lock.unlock();
      SetLastError(kErrorInvalidHandle);
      return kWaitFailed;
    }
    objects.push_back(object);
  }
  // The wait holds its own reference, so closing a handle under a waiting
  // thread cannot free the object.
  for (KernelObject* object : objects) ++object->references;
  ThreadRecord& self = Current();
  // A handle named twice gets two entries and two references; the cleanup after the loop removes
  // one of each per pass.
  for (KernelObject* object : objects) object->waiters.push_back(&self);

  using Clock = std::chrono::steady_clock;
  const bool forever = timeout_ms == kInfinite;
  // Fixed once, so wake-ups that change nothing do not lengthen the wait.
  const Clock::time_point deadline =
      Clock::now() + std::chrono::milliseconds(forever ? 0 : timeout_ms);

  DWORD result = kWaitTimeout;
  bool timed_out = false;
  std::deque<std::pair<ApcProc, uintptr_t>> apcs;
  while (true) {
    if (alertable && !self.apcs.empty()) {
      apcs.swap(self.apcs);
      result = kWaitIoCompletion;
      break;
    }
    // Nothing is consumed until all objects are signalled together, so a partial match leaves the
    // events to other waits.
    if (wait_all && count > 0) {
      bool all = true;
      for (KernelObject* object : objects) all = all && IsSignalled(object);
      if (all) {
        for (KernelObject* object : objects) Consume(object);
        result = kWaitObject0;
        break;
      }
    } else {
      bool found = false;
      // The lowest index wins: if different objects at 1 and 2 are signalled, the result is
      // kWaitObject0 + 1 and the other keeps its signal.
      for (DWORD i = 0; i < count; ++i) {
        if (IsSignalled(objects[i])) {
          Consume(objects[i]);
          result = kWaitObject0 + i;
          found = true;
          break;
        }
      }
      if (found) break;
    }
    // Input ends even a wait for all objects; with two handles the result is kWaitObject0 + 2.
    if (input_mask != 0 && HasInput(self, input_mask)) {
      result = kWaitObject0 + count;
      break;
    }
    // After the deadline the checks above run once more, so a signal that
    // came with the deadline still counts.
    if (timed_out) {
      result = kWaitTimeout;
      break;
    }
    if (forever) {
      self.wake.wait(lock);
    } else if (self.wake.wait_until(lock, deadline) == std::cv_status::timeout) {
      timed_out = true;
    }
  }
  for (KernelObject* object : objects) {
    auto& waiters = object->waiters;
    // The entry goes before Release, which may delete the object.
    waiters.erase(std::find(waiters.begin(), waiters.end(), &self));
    Release(object);
  }
  lock.unlock();
  // Queued calls run outside the lock: they may signal, post or wait.
  for (const auto& [proc, parameter] : apcs) proc(parameter);
  return result;
}

}  // namespace kernel
}  // namespace platform
