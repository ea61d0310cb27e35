// Inside the platform layer only: the table of waitable objects and thread
// records that sync.cpp, thread.cpp and message_queue.cpp share, and the one
// wait that all waits of the layer are built on.
//
// One process-wide mutex guards every object, thread record and queue, so
// the rules stay simple: no lock order, no lost wake-up. A waiting thread
// sleeps on a condition variable of its own, and a change wakes only the
// threads it concerns: those waiting on the object that became signalled,
// or the thread whose queue received a message or a queued call.
#ifndef PLATFORM_KERNEL_OBJECT_H_
#define PLATFORM_KERNEL_OBJECT_H_

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/message_queue.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace platform {

struct ThreadRecord;

struct KernelObject {
  enum class Kind { kEvent, kThread, kProcess };
  Kind kind = Kind::kEvent;
  bool manual_reset = false;
  bool signalled = false;
  int references = 1;  // the handle and users (waits, the running thread)
  bool handle_open = true;  // false once CloseHandle has run
  // Threads and processes.
  DWORD thread_id = 0;
  DWORD suspend_count = 0;
  DWORD exit_code = kStillActive;
  // The threads waiting on the object now (one entry per wait that names
  // it); each holds a reference while it is here.
  std::vector<ThreadRecord*> waiters;
};

// What the layer knows of one thread: its id, the calls queued to its
// alertable waits, and its message queue.
struct ThreadRecord {
  DWORD id = 0;
  std::deque<std::pair<ApcProc, uintptr_t>> apcs;
  bool has_queue = false;
  std::deque<MSG> messages;
  bool quit_pending = false;
  int quit_code = 0;
  // What the thread sleeps on while it waits.
  std::condition_variable wake;
};

namespace kernel {

std::mutex& Mutex();
// Notified when a suspended thread may start; threads that wait for objects
// or input sleep on their own record's `wake` instead.
std::condition_variable& Changed();

// The one wait. `input_mask` non-zero: also wake when the calling thread's
// queue holds a message (result kWaitObject0 + count). Takes Mutex() itself.
DWORD Wait(DWORD count, const HANDLE* handles, bool wait_all, DWORD timeout_ms,
           bool alertable, DWORD input_mask);

// All below REQUIRE Mutex() held.

// Adds an object with one reference; returns it as a handle.
HANDLE AddObject(std::unique_ptr<KernelObject> object);
// The object behind a handle that is not closed, or null.
KernelObject* Find(HANDLE handle);
// Drops one reference; the object goes when none is left.
void Release(KernelObject* object);
// Wakes the threads waiting on `object`; call after it became signalled.
void WakeWaiters(KernelObject* object);
// Wakes `record`'s thread when it waits: its queue received a message or a
// queued call.
void WakeThread(ThreadRecord* record);

// The calling thread's record (created at first use).
ThreadRecord& Current();
// The record of a live thread, or null.
ThreadRecord* FindThread(DWORD id);
// Registers the record of a thread about to be started; the new thread takes
// it over with Adopt.
std::shared_ptr<ThreadRecord> NewThreadRecord();
// Called first thing on a thread started by BeginThreadEx.
void Adopt(std::shared_ptr<ThreadRecord> record);
// Forgets the record of a thread that could not be started.
void DropThreadRecord(DWORD id);

}  // namespace kernel
}  // namespace platform

#endif  // PLATFORM_KERNEL_OBJECT_H_
