/*
 * Wraps a worker's run in an apartment join and leave, and lets another thread wait for its end
 * while dispatching messages. The done event is the link between them: OnEnd sets it on the
 * worker, and PumpUntilDone consumes it on the waiting side.
 */
#include "server/support/threads/ole_call_thread.h"

#include "platform/com_apartment.h"
#include "platform/message_queue.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {

OLECallThread::OLECallThread(platform::DWORD timeout_ms, Placement placement)
    : Thread(placement), timeout_ms_(timeout_ms) {
  done_event_ = platform::CreateEvent(false, false);
  if (done_event_ == nullptr) {
    throw SystemErrorException("CreateEvent", platform::GetLastError());
  }
}

OLECallThread::~OLECallThread() {
  if (done_event_ != nullptr) platform::CloseHandle(done_event_);
}

void OLECallThread::OnStart() {
  platform::HRESULT hr = platform::CoInitializeEx(nullptr, platform::kCoinitMultithreaded);
  // A failed join does not stop the work; it is remembered so that OnEnd leaves only an apartment
  // that was joined.
  joined_apartment_ = platform::Succeeded(hr);
  Thread::OnStart();
}

void OLECallThread::OnEnd() {
  if (joined_apartment_) {
    platform::CoUninitialize();
    joined_apartment_ = false;
  }
  // Set while the state may still be kRunning, so an owner must wait on handle() before reading
  // state().
  platform::SetEvent(done_event_);
  Thread::OnEnd();
}

void OLECallThread::PumpUntilDone() {
  bool quit_seen = false;
  platform::WPARAM quit_code = 0;
  while (true) {
    platform::DWORD result = platform::MsgWaitForMultipleObjectsEx(
        1, &done_event_, timeout_ms_, platform::kQsAllInput, 0);
    if (result == platform::kWaitObject0 || result == platform::kWaitAbandoned) {
      break;
    }
    if (result == platform::kWaitObject0 + 1) {
      platform::MSG message;
      if (platform::PeekMessage(&message, nullptr, 0, 0, platform::kPmRemove)) {
        if (message.message == platform::kWmQuit && message.hwnd == nullptr) {
          // Held back until the loop ends: posted again here, it would wake the next wait at once.
          quit_seen = true;
          quit_code = message.wparam;
        } else {
          platform::DispatchMessage(&message);
        }
      }
      continue;
    }
    if (result == platform::kWaitTimeout) continue;
    // A failed wait would fail again: end with the error instead of spinning.
    platform::DWORD error = platform::GetLastError();
    if (quit_seen) platform::PostQuitMessage(static_cast<int>(quit_code));
    throw SystemErrorException("MsgWaitForMultipleObjectsEx", error);
  }
  if (quit_seen) platform::PostQuitMessage(static_cast<int>(quit_code));
}

}  // namespace maravel
