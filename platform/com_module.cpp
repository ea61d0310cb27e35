#include "platform/com_module.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/class_table.h"
#include "platform/message_queue.h"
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
  const uint64_t taken = locks_taken_.load();
  const DWORD main_thread = main_thread_id_.load();
  // The wait holds nothing of the module's but the module itself, which
  // lives as long as the process.
  std::thread([this, taken, main_thread, milliseconds] {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (locks_taken_.load() == taken && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (locks_taken_.load() != taken || main_thread_id_.load() != main_thread) return;
    if (CoSuspendClassObjects() != kSOk) return;
    // A client that got in just before the suspension keeps the server.
    if (locks_taken_.load() != taken) {
      CoResumeClassObjects();
      return;
    }
    PostThreadMessage(main_thread, kWmQuit, 0, 0);
  }).detach();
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
  MSG message;
  for (;;) {
    const int got = GetMessage(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wparam);
    if (got < 0) return -1;
    DispatchMessage(&message);
  }
}

}  // namespace platform
