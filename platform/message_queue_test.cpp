/*
 * Exercises posting, reading, dispatching and waiting, partly between two threads and partly on
 * the test thread alone. The single-thread tests share that thread's queue, so each empties what
 * it posted. A PeekMessage with kPmNoRemove creates the queue before anything is posted, and
 * events tell the test when another thread's id is ready to use.
 */
#include "platform/message_queue.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/thread.h"

namespace platform {
namespace {

// The other thread makes no call that creates a queue and stays alive until `done` is set, so the
// refusal is due to the missing queue and not to a thread that has ended.
TEST(MessageQueueTest, PostingNeedsAQueue) {
  DWORD id = 0;
  HANDLE ready = CreateEvent(true, false);
  HANDLE done = CreateEvent(true, false);
  std::thread other([&] {
    id = GetCurrentThreadId();
    // Signalled after `id` is written, so the test thread reads it only once it is valid.
    SetEvent(ready);
    WaitForSingleObject(done, kInfinite);
  });
  WaitForSingleObject(ready, kInfinite);
  EXPECT_FALSE(PostThreadMessage(id, kWmUser, 0, 0));
  EXPECT_EQ(GetLastError(), kErrorInvalidThreadId);
  SetEvent(done);
  other.join();
  EXPECT_FALSE(PostThreadMessage(0, kWmUser, 0, 0));
  CloseHandle(ready);
  CloseHandle(done);
}

TEST(MessageQueueTest, MessagesComeInOrderAndQuitComesLast) {
  std::vector<MSG> got;
  // GetMessage returns no -2, so a later 0 proves that the loop stored its result.
  int quit_result = -2;
  WPARAM quit_code = 0;
  HANDLE ready = CreateEvent(true, false);
  DWORD id = 0;
  std::thread loop([&] {
    MSG message;
    // Must come before `ready` is signalled: a post that arrived ahead of the queue would be
    // refused, and the loop would then wait forever.
    PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
    id = GetCurrentThreadId();
    SetEvent(ready);
    int result;
    while ((result = GetMessage(&message, nullptr, 0, 0)) > 0) got.push_back(message);
    quit_result = result;
    quit_code = message.wparam;
  });
  WaitForSingleObject(ready, kInfinite);
  // Posted from here, read there: the quit request is read after the rest.
  ASSERT_TRUE(PostThreadMessage(id, kWmUser + 1, 10, -1));
  ASSERT_TRUE(PostThreadMessage(id, kWmUser + 2, 20, -2));
  // An ordinary post and not PostQuitMessage: it comes last because it was posted last, and its
  // wparam 3 arrives as the quit code.
  ASSERT_TRUE(PostThreadMessage(id, kWmQuit, 3, 0));
  loop.join();  // ends only when the quit message arrives
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, kWmUser + 1);
  EXPECT_EQ(got[0].wparam, 10u);
  EXPECT_EQ(got[0].lparam, -1);
  EXPECT_EQ(got[1].message, kWmUser + 2);
  EXPECT_EQ(quit_result, 0);
  EXPECT_EQ(quit_code, 3u);
  CloseHandle(ready);
}

TEST(MessageQueueTest, QuitPostedBySelfWaitsBehindEarlierMessages) {
  MSG message;
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), kWmUser + 1, 1, 0));
  // Requested between two posts but read third, because the pending flag is looked at only when no
  // queued message matches.
  PostQuitMessage(7);
  ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), kWmUser + 2, 2, 0));
  ASSERT_EQ(GetMessage(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, kWmUser + 1);
  ASSERT_EQ(GetMessage(&message, nullptr, 0, 0), 1);
  EXPECT_EQ(message.message, kWmUser + 2);
  EXPECT_EQ(GetMessage(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.message, kWmQuit);
  EXPECT_EQ(message.wparam, 7u);
  // Reading the quit message cleared the flag, so it is not delivered twice.
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, kPmRemove));
}

TEST(MessageQueueTest, PeekFiltersAndKeepsWithoutRemove) {
  MSG message;
  DWORD self = GetCurrentThreadId();
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
  PostThreadMessage(self, 0x500, 0, 0);
  PostThreadMessage(self, 0x600, 0, 0);
  // The filter passes over 0x500 at the front. Without kPmRemove the message stays, so the next
  // call finds 0x600 again.
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0x600, 0x6FF, kPmNoRemove));
  EXPECT_EQ(message.message, 0x600u);
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0x600, 0x6FF, kPmRemove));
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0x600, 0x6FF, kPmRemove));
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, kPmRemove));
  EXPECT_EQ(message.message, 0x500u);
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, kPmRemove));
}

// The wparam values Record received, in call order. It is a global because WindowProc is a plain
// function pointer and cannot carry state.
std::vector<WPARAM> dispatched;

LRESULT Record(HWND, UINT message, WPARAM wparam, LPARAM) {
  dispatched.push_back(wparam);
  // Combines both arguments so that the result shows they arrived: 0x400 + 5 = 0x405.
  return static_cast<LRESULT>(message + wparam);
}

TEST(MessageQueueTest, WindowMessagesDispatchToTheirProcedure) {
  HWND window = CreateMessageWindow(Record);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PostMessage(window, kWmUser, 5, 0));
  MSG message;
  ASSERT_TRUE(PeekMessage(&message, window, 0, 0, kPmRemove));
  EXPECT_EQ(message.hwnd, window);
  EXPECT_EQ(DispatchMessage(&message), static_cast<LRESULT>(kWmUser + 5));
  EXPECT_EQ(dispatched, std::vector<WPARAM>{5});
  // With a null hwnd there is no procedure to call, so the result is 0 and `dispatched` does not
  // grow.
  MSG thread_message{nullptr, kWmUser, 9, 0};
  EXPECT_EQ(DispatchMessage(&thread_message), 0);
  EXPECT_EQ(dispatched.size(), 1u);
  // Left unread on purpose, to give DestroyWindow something to drop.
  ASSERT_TRUE(PostMessage(window, kWmUser, 1, 0));
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, kPmRemove))
      << "a destroyed window's messages are dropped";
  EXPECT_FALSE(PostMessage(window, kWmUser, 0, 0));
  EXPECT_EQ(GetLastError(), kErrorInvalidWindowHandle);
}

TEST(MessageQueueTest, FullQueueRefusesPosts) {
  MSG message;
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
  DWORD self = GetCurrentThreadId();
  size_t posted = 0;
  // The extra 5 ends the loop even if the limit were not enforced; the count would then differ
  // from kMaxQueuedMessages.
  while (posted < kMaxQueuedMessages + 5 && PostThreadMessage(self, kWmUser, 0, 0)) {
    ++posted;
  }
  EXPECT_EQ(posted, kMaxQueuedMessages);
  EXPECT_EQ(GetLastError(), kErrorNotEnoughQuota);
  // Empties the queue, since later tests on this thread would meet the leftovers.
  while (PeekMessage(&message, nullptr, 0, 0, kPmRemove)) {
  }
}

TEST(MsgWaitTest, WakesForHandleOrMessage) {
  MSG message;
  HANDLE event = CreateEvent(false, false);
  DWORD self = GetCurrentThreadId();
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, kQsAllInput, 0), kWaitTimeout);

  // The post may land before the wait begins or during it; both must give kWaitObject0 + 1, the
  // index after the single handle.
  std::thread poster([self] { PostThreadMessage(self, kWmUser, 3, 0); });
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, kInfinite, kQsAllInput, 0),
            kWaitObject0 + 1);
  poster.join();
  // A message already waiting wakes the next wait too; it is not lost.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, 0, kQsAllInput, 0),
            kWaitObject0 + 1);
  // The wait only reports the message. It has to be read here, or it could satisfy the next wait
  // in place of the event.
  ASSERT_TRUE(PeekMessage(&message, nullptr, 0, 0, kPmRemove));
  EXPECT_EQ(message.wparam, 3u);

  std::thread setter([event] { SetEvent(event); });
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, kInfinite, kQsAllInput, 0),
            kWaitObject0);
  setter.join();
  // Only messages wake a wait on no handle.
  PostThreadMessage(self, kWmUser, 0, 0);
  // With a count of 0 the message index is kWaitObject0 + 0, the value that means the first handle
  // in the waits above.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, kInfinite, kQsAllInput, 0),
            kWaitObject0);
  PeekMessage(&message, nullptr, 0, 0, kPmRemove);
  CloseHandle(event);
  // A closed handle must fail at once, even with an infinite timeout.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &event, kInfinite, kQsAllInput, 0),
            kWaitFailed);
}

}  // namespace
}  // namespace platform
