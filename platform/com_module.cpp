#include "platform/com_module.h"

#include <chrono>
#include <cstdlib>

#include "platform/class_table.h"
#include "platform/message_queue.h"
#include "platform/sync.h"
#include "platform/thread.h"

namespace platform {

void ComModule::Init() {
  MSG message;
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
  main_thread_id_.store(GetCurrentThreadId());
}

void ComModule::Term() { main_thread_id_.store(0); }

LONG ComModule::Lock() {
  locks_taken_.fetch_add(1);
  return lock_count_.fetch_add(1) + 1;
}

void ComModule::QuitUnlessLockedWithin(DWORD milliseconds) {
  first_client_taken_ = locks_taken_.load();
  first_client_deadline_ =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  first_client_wait_ = true;
}

DWORD ComModule::FirstClientWaitLeft() {
  if (!first_client_wait_) return kInfinite;
  if (locks_taken_.load() != first_client_taken_) {
    first_client_wait_ = false;
    return kInfinite;
  }
  const auto left = first_client_deadline_ - std::chrono::steady_clock::now();
  if (left > std::chrono::steady_clock::duration::zero()) {
    // Rounded up, so the wait never wakes just before its time.
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return milliseconds >= kInfinite ? kInfinite - 1 : static_cast<DWORD>(milliseconds);
  }
  first_client_wait_ = false;
  const DWORD main_thread = main_thread_id_.load();
  if (main_thread == 0 || CoSuspendClassObjects() != kSOk) return kInfinite;
  // A client that got in just before the suspension keeps the server.
  if (locks_taken_.load() != first_client_taken_) {
    CoResumeClassObjects();
    return kInfinite;
  }
  PostThreadMessage(main_thread, kWmQuit, 0, 0);
  return kInfinite;
}

DWORD FirstClientTimeout() {
  const char* text = std::getenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS");
  if (text == nullptr || *text == 0) return 60000;
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 10);
  return *end == 0 && value > 0 && value < 0xFFFFFFFFul ? static_cast<DWORD>(value) : 60000;
}

LONG ComModule::Unlock() {
  const LONG left = lock_count_.fetch_sub(1) - 1;
  if (left == 0) {
    const DWORD main_thread = main_thread_id_.load();
    if (main_thread != 0 && CoSuspendClassObjects() == kSOk) {
      // A client that made an object between the count's reaching 0 and
      // the suspension keeps the server: ending now would leave that
      // object's host calling a server that is gone.
      if (lock_count_.load() != 0) {
        CoResumeClassObjects();
        return left;
      }
      PostThreadMessage(main_thread, kWmQuit, 0, 0);
    }
  }
  return left;
}

ComModule& GetComModule() {
  static ComModule module;
  return module;
}

int RunMessageLoop() {
  ComModule& module = GetComModule();
  const bool main_thread = module.MainThreadId() == GetCurrentThreadId();
  MSG message;
  for (;;) {
    // The main thread waits for a message no longer than the first-client
    // wait has left, and ends that wait when its time comes.
    DWORD left = main_thread ? module.FirstClientWaitLeft() : kInfinite;
    while (left != kInfinite &&
           MsgWaitForMultipleObjectsEx(0, nullptr, left, kQsAllInput, 0) == kWaitTimeout) {
      left = module.FirstClientWaitLeft();
    }
    const int got = GetMessage(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wparam);
    if (got < 0) return -1;
    DispatchMessage(&message);
  }
}

}  // namespace platform
