/*
 * Exercises events, waits, critical sections and interlocked counts, with several threads where it
 * matters. A wait with timeout 0 serves as a poll of an object's state, and an infinite one as a
 * hand-over between threads. Order between threads is forced by events and joins, not by sleeping.
 */
#include "platform/sync.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/thread.h"

namespace platform {
namespace {

TEST(EventTest, AutoResetReleasesOneWaiterAndResets) {
  HANDLE event = CreateEvent(false, false);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitTimeout) << "starts unsignalled";
  ASSERT_TRUE(SetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitObject0);
  // The successful wait just above consumed the signal, so the same poll now times out.
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitTimeout) << "reset by the wait";
  ASSERT_TRUE(SetEvent(event));
  ASSERT_TRUE(ResetEvent(event));
  EXPECT_EQ(WaitForSingleObject(event, 10), kWaitTimeout);
  EXPECT_TRUE(CloseHandle(event));
}

TEST(EventTest, ManualResetStaysSignalled) {
  HANDLE event = CreateEvent(true, true);
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitObject0);
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitObject0);
  ResetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 0), kWaitTimeout);
  CloseHandle(event);
}

TEST(EventTest, SetFromAnotherThreadWakesTheWaiter) {
  HANDLE event = CreateEvent(false, false);
  // Either thread may run first: a signal set before the wait begins stays until the wait takes
  // it.
  std::thread setter([event] { SetEvent(event); });
  EXPECT_EQ(WaitForSingleObject(event, kInfinite), kWaitObject0);
  setter.join();
  CloseHandle(event);
}

// Four threads block on one auto-reset event and are let through one at a time, with a second
// event confirming each passage.
TEST(EventTest, AutoResetEventWakesEachWaiterOnce) {
  HANDLE event = CreateEvent(false, false);
  HANDLE woken = CreateEvent(false, false);
  LONG count = 0;
  std::vector<std::thread> waiters;
  for (int i = 0; i < 4; ++i) {
    waiters.emplace_back([&] {
      WaitForSingleObject(event, kInfinite);
      InterlockedIncrement(&count);
      SetEvent(woken);
    });
  }
  for (int i = 0; i < 4; ++i) {
    SetEvent(event);
    // Waiting for the confirmation before the next SetEvent matters: setting an auto-reset event
    // that is still signalled adds nothing, so two quick sets could release one waiter and leave
    // another blocked forever at the join.
    ASSERT_EQ(WaitForSingleObject(woken, kInfinite), kWaitObject0);
  }
  for (std::thread& t : waiters) t.join();
  EXPECT_EQ(count, 4);
  CloseHandle(event);
  CloseHandle(woken);
}

TEST(WaitTest, BadHandlesAndCountsFail) {
  HANDLE event = CreateEvent(false, false);
  ASSERT_TRUE(CloseHandle(event));
  // Clears the error left by earlier calls, so the check below sees the one set by the failed
  // wait.
  SetLastError(0);
  EXPECT_EQ(WaitForSingleObject(event, kInfinite), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
  EXPECT_FALSE(SetEvent(event));
  EXPECT_FALSE(CloseHandle(event));
  EXPECT_EQ(WaitForSingleObject(nullptr, kInfinite), kWaitFailed);
  // One slot more than a wait accepts, all null. The oversized count can thus be passed without
  // pointing beyond the array.
  HANDLE handles[kMaximumWaitObjects + 1] = {};
  EXPECT_EQ(WaitForMultipleObjectsEx(0, handles, false, 0, false), kWaitFailed);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  EXPECT_EQ(WaitForMultipleObjectsEx(kMaximumWaitObjects + 1, handles, false, 0,
                                     false),
            kWaitFailed);
}

TEST(WaitTest, AnyReportsLowestSignalledAndAllNeedsEvery) {
  HANDLE events[3] = {CreateEvent(true, false), CreateEvent(true, true),
                      CreateEvent(true, true)};
  // Events 1 and 2 are signalled and event 0 is not, so the lowest signalled index is 1. All three
  // are manual-reset, so these waits leave their state as it was.
  EXPECT_EQ(WaitForMultipleObjectsEx(3, events, false, 0, false), kWaitObject0 + 1);
  EXPECT_EQ(WaitForMultipleObjectsEx(3, events, true, 0, false), kWaitTimeout);
  // Event 0 was the one holding back the wait for all; once it is set the same call succeeds.
  SetEvent(events[0]);
  EXPECT_EQ(WaitForMultipleObjectsEx(3, events, true, 0, false), kWaitObject0);
  for (HANDLE e : events) CloseHandle(e);
}

void CountCall(uintptr_t parameter) {
  InterlockedIncrement(reinterpret_cast<LONG*>(parameter));
}

// Queues two calls to a worker held at a gate, then lets it make three waits on an event that is
// never set. The plain wait times out with the calls still queued, the first alertable wait runs
// both, and the second finds none left.
TEST(WaitTest, AlertableWaitRunsQueuedCalls) {
  HANDLE event = CreateEvent(false, false);
  HANDLE queued = CreateEvent(false, false);
  HANDLE go = CreateEvent(false, false);
  LONG calls = 0;
  struct Shared {
    HANDLE event, queued, go;
    LONG* calls;
    DWORD first = 0, second = 0, third = 0;
  } shared{event, queued, go, &calls};
  HANDLE worker = BeginThreadEx(
      [](void* arg) -> unsigned {
        auto* s = static_cast<Shared*>(arg);
        // Holds the worker until both calls are queued; this wait is not alertable either, so it
        // does not run them.
        WaitForSingleObject(s->go, kInfinite);
        // Queued before a plain wait: the plain wait does not run it.
        s->first = WaitForMultipleObjectsEx(1, &s->event, false, 0, false);
        // The event stays unsignalled, so the queued calls are what ends this infinite wait.
        s->second = WaitForMultipleObjectsEx(1, &s->event, false, kInfinite, true);
        s->third = WaitForMultipleObjectsEx(1, &s->event, false, 0, true);
        return 0;
      },
      &shared, 0, nullptr);
  ASSERT_NE(worker, nullptr);
  ASSERT_TRUE(QueueUserAPC(CountCall, worker, reinterpret_cast<uintptr_t>(&calls)));
  ASSERT_TRUE(QueueUserAPC(CountCall, worker, reinterpret_cast<uintptr_t>(&calls)));
  SetEvent(go);
  // The worker has finished once this returns, so its results and the call count can be read
  // without a lock.
  ASSERT_EQ(WaitForSingleObject(worker, kInfinite), kWaitObject0);
  EXPECT_EQ(shared.first, kWaitTimeout);
  EXPECT_EQ(shared.second, kWaitIoCompletion);
  EXPECT_EQ(shared.third, kWaitTimeout);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(QueueUserAPC(CountCall, worker, 0)) << "the thread has ended";
  for (HANDLE h : {event, queued, go, worker}) CloseHandle(h);
}

TEST(CriticalSectionTest, ReentrantForOwnerExclusiveForOthers) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  EXPECT_TRUE(TryEnterCriticalSection(&section));
  bool other_got_it = true;
  // Tried from another thread because the owner's own attempt would succeed. The immediate join
  // makes the result ready to read.
  std::thread([&] { other_got_it = TryEnterCriticalSection(&section); }).join();
  EXPECT_FALSE(other_got_it);
  // Two leaves match the Enter and the successful TryEnter; after just one the section would still
  // be held.
  LeaveCriticalSection(&section);
  LeaveCriticalSection(&section);
  std::thread([&] {
    other_got_it = TryEnterCriticalSection(&section);
    if (other_got_it) LeaveCriticalSection(&section);
  }).join();
  EXPECT_TRUE(other_got_it);
  DeleteCriticalSection(&section);
}

TEST(InterlockedTest, CountsFromManyThreadsAndWraps) {
  LONG count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        InterlockedIncrement(&count);
        InterlockedIncrement(&count);
        InterlockedDecrement(&count);
      }
    });
  }
  for (std::thread& t : threads) t.join();
  // Each pass adds two and takes one away, a net 1, so 4 threads of 10000 passes give 40000.
  EXPECT_EQ(count, 40000);
  LONG top = 0x7FFFFFFF;
  EXPECT_EQ(InterlockedIncrement(&top), static_cast<LONG>(0x80000000u));
}

}  // namespace
}  // namespace platform
