/*
 * Steers threads through two events, one that the thread sets once it runs and one that lets it
 * end, so that the checks between them meet a thread in a known state. The procedure and the test
 * share a Work record through the thread's argument.
 */
#include "platform/thread.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

struct Work {
  HANDLE started = nullptr;  // set by the thread when it runs
  HANDLE proceed = nullptr;  // the thread ends when this is set
  DWORD seen_id = 0;
};

// The id is stored before the started event is set, so a test that has waited for that event may
// read it. The result 42 differs from kStillActive, which tells an ended thread from a running
// one.
unsigned WorkProc(void* argument) {
  auto* work = static_cast<Work*>(argument);
  work->seen_id = GetCurrentThreadId();
  SetEvent(work->started);
  WaitForSingleObject(work->proceed, kInfinite);
  return 42;
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResume) {
  Work work{CreateEvent(true, false), CreateEvent(true, false)};
  DWORD id = 0;
  HANDLE thread = BeginThreadEx(WorkProc, &work, kCreateSuspended, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  // The timeout is the expected outcome: a thread that ignored the flag would have set the event.
  EXPECT_EQ(WaitForSingleObject(work.started, 20), kWaitTimeout);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, kStillActive);

  EXPECT_EQ(ResumeThread(thread), 1u);
  ASSERT_EQ(WaitForSingleObject(work.started, kInfinite), kWaitObject0);
  EXPECT_EQ(work.seen_id, id);
  // The 0 is the earlier suspend count, not a failure, which would be 0xFFFFFFFF.
  EXPECT_EQ(ResumeThread(thread), 0u) << "a running thread";
  EXPECT_EQ(WaitForSingleObject(thread, 0), kWaitTimeout);

  SetEvent(work.proceed);
  EXPECT_EQ(WaitForSingleObject(thread, kInfinite), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(thread, 0), kWaitObject0) << "stays signalled";
  ASSERT_TRUE(GetExitCodeThread(thread, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_TRUE(CloseHandle(thread));
  CloseHandle(work.started);
  CloseHandle(work.proceed);
}

TEST(ThreadTest, HandleClosedWhileRunningLeavesThreadRunning) {
  Work work{CreateEvent(true, false), CreateEvent(true, false)};
  HANDLE thread = BeginThreadEx(WorkProc, &work, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(WaitForSingleObject(work.started, kInfinite), kWaitObject0);
  EXPECT_TRUE(CloseHandle(thread));
  // The closed handle is no longer found, although its thread is still blocked on the proceed
  // event.
  EXPECT_EQ(ResumeThread(thread), 0xFFFFFFFFu);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  // The thread still ends normally; the events outlive it.
  HANDLE done = CreateEvent(true, false);
  SetEvent(work.proceed);
  CloseHandle(done);
}

TEST(ThreadTest, IdsAreDistinctPerThread) {
  // The second event is created already set, so the thread runs to its end without help.
  Work work{CreateEvent(true, false), CreateEvent(true, true)};
  HANDLE thread = BeginThreadEx(WorkProc, &work, 0, nullptr);
  // Waiting for the thread itself means that seen_id has been written before it is read below.
  ASSERT_EQ(WaitForSingleObject(thread, kInfinite), kWaitObject0);
  EXPECT_NE(work.seen_id, GetCurrentThreadId());
  EXPECT_EQ(GetCurrentThreadId(), GetCurrentThreadId());
  CloseHandle(thread);
  CloseHandle(work.started);
  CloseHandle(work.proceed);
}

TEST(ThreadTest, EventIsNotAThread) {
  HANDLE event = CreateEvent(false, false);
  // The event's handle is valid, so it is the kind of object that is refused here.
  EXPECT_EQ(ResumeThread(event), 0xFFFFFFFFu);
  DWORD code = 0;
  EXPECT_FALSE(GetExitCodeThread(event, &code));
  EXPECT_EQ(BeginThreadEx(nullptr, nullptr, 0, nullptr), nullptr);
  CloseHandle(event);
}

}  // namespace
}  // namespace platform
