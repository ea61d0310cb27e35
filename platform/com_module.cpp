#include "platform/com_module.h"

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

LONG ComModule::Lock() { return lock_count_.fetch_add(1) + 1; }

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
