// The server module: the process-wide count of locks that keep a local
// server running (one or more per live object, plus IClassFactory::LockServer
// locks), and the message loop its main thread runs while serving.
//
// A serving program calls ComModule::Init on its main thread, registers its
// class objects and runs RunMessageLoop. When an Unlock brings the count to 0
// while the module serves, the class objects are suspended and, when that
// succeeds, WM_QUIT is posted to the main thread, whose loop then ends.
#ifndef PLATFORM_COM_MODULE_H_
#define PLATFORM_COM_MODULE_H_

#include <atomic>
#include <chrono>
#include <cstdint>

#include "platform/base.h"

namespace platform {

class ComModule {
 public:
  ComModule() = default;
  ComModule(const ComModule&) = delete;
  ComModule& operator=(const ComModule&) = delete;

  // Records the calling thread as the main thread that serves the module and
  // gives it a message queue, so WM_QUIT can be posted to it before its loop
  // starts.
  void Init();
  // The module no longer serves: an unlock to 0 posts nothing from now on.
  void Term();

  // Interlocked; both return the new count.
  LONG Lock();
  LONG Unlock();

  LONG LockCount() const { return lock_count_.load(); }

  // For a server that COM started for a client that may never come: when
  // no lock has been taken within `milliseconds` of this call, the class
  // objects are suspended and WM_QUIT is posted to the main thread, as
  // after the last Unlock, so the program ends instead of waiting for ever.
  // A lock taken in time (the first object made) cancels it. Call after
  // Init, from the main thread, before its loop; the main thread's
  // RunMessageLoop keeps the time (no thread of its own waits for it).
  void QuitUnlessLockedWithin(DWORD milliseconds);
  // The main thread's id; 0 while the module does not serve.
  DWORD MainThreadId() const { return main_thread_id_.load(); }

  // For RunMessageLoop on the main thread: how long it may wait for a
  // message before the first-client wait must be looked at again, kInfinite
  // when no such wait is on. When the wait's time has come with no lock
  // taken, ends the wait as QuitUnlessLockedWithin says and returns
  // kInfinite.
  DWORD FirstClientWaitLeft();

 private:
  std::atomic<LONG> lock_count_{0};
  // Every Lock ever taken, so a wait can tell whether one came.
  std::atomic<uint64_t> locks_taken_{0};
  std::atomic<DWORD> main_thread_id_{0};
  // The first-client wait, used by the main thread only: whether one is on,
  // the locks taken when it began, and when it ends.
  bool first_client_wait_ = false;
  uint64_t first_client_taken_ = 0;
  std::chrono::steady_clock::time_point first_client_deadline_{};
};

// The process's one module.
ComModule& GetComModule();

// How long a server that COM started waits for its first client before it
// gives up, in milliseconds: the setting VESK_COM_FIRST_CLIENT_TIMEOUT_MS,
// 60000 (one minute) when unset or not a positive number.
DWORD FirstClientTimeout();

// Reads and dispatches the calling thread's messages until WM_QUIT; returns
// the quit message's exit code, or -1 when reading messages fails.
int RunMessageLoop();

// Holds one lock on the process's module for its lifetime.
class ModuleLockHolder {
 public:
  ModuleLockHolder() { GetComModule().Lock(); }
  ~ModuleLockHolder() { GetComModule().Unlock(); }
  ModuleLockHolder(const ModuleLockHolder&) = delete;
  ModuleLockHolder& operator=(const ModuleLockHolder&) = delete;
};

// The creatable form of an object class T (a ComObjectRoot): holds a module
// lock for the object's whole life, taken before T is built and given back
// after T is destroyed, so the server cannot end under a live object.
template <typename T>
class ComObject final : private ModuleLockHolder, public T {
 public:
  using T::T;
};

}  // namespace platform

#endif  // PLATFORM_COM_MODULE_H_
