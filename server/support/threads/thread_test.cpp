/*
 * Drives real worker threads through their life cycle and checks states, reference counts, thread
 * reuse, message pumping and the small synchronization helpers. Test workers report into a Trace
 * that outlives them and park on its `proceed` event, so a test can observe a run halfway before
 * letting it end. The usual order is to start the worker, wait for `running`, look, set `proceed`,
 * wait for handle(), and read the results before the final Release. Manual-reset events let a
 * signal be given before anyone waits for it.
 */
#include "server/support/threads/thread.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com_apartment.h"
#include "platform/com_remote.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/threads/critical_section_lock.h"
#include "server/support/threads/event.h"
#include "server/support/threads/ole_call_thread.h"

namespace maravel {
namespace {

using platform::HANDLE;
using platform::kInfinite;
using platform::kWaitObject0;

// What a test worker did, kept outside the worker so that it can be read
// after the worker is gone.
struct Trace {
  HANDLE proceed = platform::CreateEvent(true, false);  // Run waits for it
  HANDLE running = platform::CreateEvent(true, false);  // set when Run starts
  // Set by TestThread's destructor, the one way to see the object's end without touching its
  // pointer.
  HANDLE destroyed = platform::CreateEvent(true, false);
  // A plain bool, so a test reads it only after a wait that follows the run, or when no run was
  // started.
  bool ended = false;
  // Stays -1 unless CoGetApartmentType stores a type, which tells a thread outside any apartment
  // from one inside.
  int apartment = -1;
  ~Trace() {
    for (HANDLE h : {proceed, running, destroyed}) platform::CloseHandle(h);
  }
};

// The three throwing endings cover a standard exception, one of the server's own and a plain int,
// since a worker must contain whatever its work throws.
enum class Ending { kNormal, kThrowStd, kThrowFamily, kThrowInt };

// A worker that records where it runs, reports that it has started, parks until `proceed` is set
// and then ends in the chosen way.
class TestThread : public Thread {
 public:
  TestThread(Trace* trace, Ending ending, Placement placement = Placement::kOwnThread)
      : Thread(placement), trace_(trace), ending_(ending) {}
  platform::DWORD thread_id = 0;  // the thread Run ran on
  uint64_t logical_thread = 0;    // the chain its calls would belong to
  // Runs before Thread's destructor, so `destroyed` can be signalled slightly before the thread
  // handle is closed. The Trace must still exist at this point.
  ~TestThread() override { platform::SetEvent(trace_->destroyed); }

 protected:
  void Run() override {
    // The identities are stored before `running` is set, so a test that has waited for that event
    // may read them while the work is still parked.
    thread_id = platform::GetCurrentThreadId();
    logical_thread = platform::CurrentLogicalThread();
    platform::CoGetApartmentType(&trace_->apartment);
    platform::SetEvent(trace_->running);
    platform::WaitForSingleObject(trace_->proceed, kInfinite);
    switch (ending_) {
      case Ending::kNormal:
        return;
      case Ending::kThrowStd:
        throw std::runtime_error("work failed");
      case Ending::kThrowFamily:
        throw StringException("work failed");
      case Ending::kThrowInt:
        throw 42;
    }
  }
  // Must pass the call on to Thread::OnEnd: that is what moves kRunning to kFinished.
  void OnEnd() override {
    trace_->ended = true;
    Thread::OnEnd();
  }

 private:
  Trace* trace_;
  Ending ending_;
};

// Runs each of its tests once per placement, because both must show the same states and reference
// counts to the owner.
class PlacedThreadTest : public testing::TestWithParam<Thread::Placement> {};

INSTANTIATE_TEST_SUITE_P(BothPlacements, PlacedThreadTest,
                         testing::Values(Thread::Placement::kOwnThread,
                                         Thread::Placement::kKeptThread));

TEST_P(PlacedThreadTest, StatesFromCreationToTheEnd) {
  struct Case {
    Ending ending;
    int32_t final_state;
  } cases[] = {
      {Ending::kNormal, kThreadFinished},
      {Ending::kThrowStd, kThreadFailed},
      {Ending::kThrowFamily, kThreadFailed},
      {Ending::kThrowInt, kThreadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ending));
    Trace trace;
    auto* thread = new TestThread(&trace, c.ending, GetParam());
    EXPECT_EQ(thread->state(), kThreadCreated);
    thread->Start();
    ASSERT_EQ(platform::WaitForSingleObject(trace.running, kInfinite), kWaitObject0);
    // Certain at this point: the state changes to kRunning before Run is entered, and Run is what
    // set `running`.
    EXPECT_EQ(thread->state(), kThreadRunning);
    platform::SetEvent(trace.proceed);
    ASSERT_EQ(platform::WaitForSingleObject(thread->handle(), kInfinite), kWaitObject0);
    EXPECT_EQ(thread->state(), c.final_state);
    EXPECT_TRUE(trace.ended) << "OnEnd runs after a failure too";
    // The run drops its reference before handle() is signalled in either placement, so the
    // creator's is the last one: 2 after Start, 1 after the run, 0 here.
    EXPECT_EQ(thread->Release(), 0);
    EXPECT_EQ(platform::WaitForSingleObject(trace.destroyed, 0), kWaitObject0);
  }
}

TEST_P(PlacedThreadTest, AbortMarksFailedAndTheThreadRunsOn) {
  Trace trace;
  auto* thread = new TestThread(&trace, Ending::kNormal, GetParam());
  thread->Start();
  platform::WaitForSingleObject(trace.running, kInfinite);
  thread->Abort();
  EXPECT_EQ(thread->state(), kThreadFailed);
  // The worker is still parked on `proceed`, so a wait of zero must time out; an abort that ended
  // the thread would show here.
  EXPECT_EQ(platform::WaitForSingleObject(thread->handle(), 0), platform::kWaitTimeout);
  platform::SetEvent(trace.proceed);
  platform::WaitForSingleObject(thread->handle(), kInfinite);
  EXPECT_TRUE(trace.ended);
  // OnEnd only exchanges kRunning or kCreated for kFinished, so a stored kFailed matches neither
  // and remains.
  EXPECT_EQ(thread->state(), kThreadFailed) << "OnEnd keeps the failure";
  thread->Release();
}

TEST_P(PlacedThreadTest, LastReleaseOnTheWorkerDestroysTheObject) {
  Trace trace;
  auto* thread = new TestThread(&trace, Ending::kNormal, GetParam());
  thread->Start();
  // The count goes from 1 at construction to 2 in Start and back to 1 here. From now on the
  // pointer must not be used, as the worker may delete the object.
  EXPECT_EQ(thread->Release(), 1) << "the running thread still holds one";
  EXPECT_EQ(platform::WaitForSingleObject(trace.destroyed, 0), platform::kWaitTimeout);
  platform::SetEvent(trace.proceed);
  // Waits on the Trace's event and not on handle(), which belongs to an object that is about to
  // vanish. The wait also keeps the Trace alive until the destructor has signalled it.
  EXPECT_EQ(platform::WaitForSingleObject(trace.destroyed, kInfinite), kWaitObject0);
}

TEST_P(PlacedThreadTest, NeverStartedThreadIsDestroyedWithoutRunning) {
  Trace trace;
  auto* thread = new TestThread(&trace, Ending::kNormal, GetParam());
  // With a thread of its own, the suspended thread is resumed with a null target and returns
  // without calling Run; with kept placement no thread was ever asked for.
  EXPECT_EQ(thread->Release(), 0);
  EXPECT_EQ(platform::WaitForSingleObject(trace.destroyed, 0), kWaitObject0);
  EXPECT_EQ(platform::WaitForSingleObject(trace.running, 0), platform::kWaitTimeout);
  EXPECT_FALSE(trace.ended);
}

// Work of kept placement runs one after another on the same thread; work
// started while that thread is busy gets a thread of its own and is not held
// up behind the busy one.
TEST(ThreadTest, KeptPlacementReusesItsThreadAndNeverQueues) {
  // Left parked on `proceed`, this work occupies its thread while the second one is started.
  Trace first_trace;
  auto* first = new TestThread(&first_trace, Ending::kNormal, Thread::Placement::kKeptThread);
  first->Start();
  ASSERT_EQ(platform::WaitForSingleObject(first_trace.running, kInfinite), kWaitObject0);

  Trace second_trace;
  auto* second = new TestThread(&second_trace, Ending::kNormal, Thread::Placement::kKeptThread);
  second->Start();
  // Limited to ten seconds, so work queued behind the first fails the test instead of hanging it.
  ASSERT_EQ(platform::WaitForSingleObject(second_trace.running, 10000), kWaitObject0)
      << "the second work runs while the first still waits";
  EXPECT_NE(second->thread_id, first->thread_id);
  platform::SetEvent(second_trace.proceed);
  ASSERT_EQ(platform::WaitForSingleObject(second->handle(), kInfinite), kWaitObject0);
  EXPECT_EQ(second->state(), kThreadFinished);

  platform::SetEvent(first_trace.proceed);
  ASSERT_EQ(platform::WaitForSingleObject(first->handle(), kInfinite), kWaitObject0);
  first->Release();
  second->Release();

  // One work after another, each started once the one before has ended, all
  // run on one thread: a kept thread is free again before its work's end is
  // signalled.
  std::vector<platform::DWORD> ids;
  for (int i = 0; i < 5; ++i) {
    Trace trace;
    auto* next = new TestThread(&trace, Ending::kNormal, Thread::Placement::kKeptThread);
    // Set before the start, so the work runs straight through without parking.
    platform::SetEvent(trace.proceed);
    next->Start();
    ASSERT_EQ(platform::WaitForSingleObject(next->handle(), kInfinite), kWaitObject0);
    EXPECT_EQ(next->state(), kThreadFinished);
    // Read after the end has been signalled and before Release, which destroys the object.
    ids.push_back(next->thread_id);
    next->Release();
  }
  // Sorting brings equal ids together, so adjacent_find reports a repeat wherever it occurred
  // among the five runs. A single repeated id satisfies the check.
  std::sort(ids.begin(), ids.end());
  EXPECT_NE(std::adjacent_find(ids.begin(), ids.end()), ids.end())
      << "no two works ran on the same thread";
}

// However many works of kept placement are under way at once, each runs
// without waiting for another: the few kept threads take the first ones, the
// rest get threads of their own.
TEST(ThreadTest, KeptPlacementRunsEveryWorkAtOnce) {
  // More than the four kept threads: with all of those free, four works go to them and the other
  // three get threads of their own.
  constexpr int kWorks = 7;
  std::vector<std::unique_ptr<Trace>> traces;
  std::vector<TestThread*> works;
  for (int i = 0; i < kWorks; ++i) {
    traces.push_back(std::make_unique<Trace>());
    works.push_back(
        new TestThread(traces.back().get(), Ending::kNormal, Thread::Placement::kKeptThread));
    works.back()->Start();
  }
  // No `proceed` is set until every work has been waited for, so passing this loop means that all
  // seven were running at the same time.
  for (int i = 0; i < kWorks; ++i) {
    EXPECT_EQ(platform::WaitForSingleObject(traces[i]->running, 10000), kWaitObject0)
        << "work " << i << " waits for another";
  }
  std::vector<platform::DWORD> ids;
  for (int i = 0; i < kWorks; ++i) {
    platform::SetEvent(traces[i]->proceed);
    ASSERT_EQ(platform::WaitForSingleObject(works[i]->handle(), kInfinite), kWaitObject0);
    EXPECT_EQ(works[i]->state(), kThreadFinished);
    ids.push_back(works[i]->thread_id);
    works[i]->Release();
  }
  // The ids were taken while all seven works were parked together, so a repeat cannot come from an
  // id reused after a thread ended.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end())
      << "two works ran on one thread at once";
}


// Parks like TestThread, but inside the apartment that OLECallThread joins. Any ending other than
// kNormal throws the same SilentException.
class TestOleThread : public OLECallThread {
 public:
  TestOleThread(Trace* trace, Ending ending, platform::DWORD timeout,
                Placement placement = Placement::kOwnThread)
      : OLECallThread(timeout, placement), trace_(trace), ending_(ending) {}
  platform::DWORD thread_id = 0;  // the thread Run ran on

 protected:
  void Run() override {
    thread_id = platform::GetCurrentThreadId();
    platform::CoGetApartmentType(&trace_->apartment);
    platform::SetEvent(trace_->running);
    platform::WaitForSingleObject(trace_->proceed, kInfinite);
    if (ending_ != Ending::kNormal) throw SilentException();
  }

 private:
  Trace* trace_;
  Ending ending_;
};

TEST(OLECallThreadTest, WorksInTheMultithreadedApartmentAndSignalsDone) {
  // The failing ending matters because OnEnd, which sets the done event, must also run after Run
  // has thrown; otherwise the pump would wait forever.
  for (Ending ending : {Ending::kNormal, Ending::kThrowFamily}) {
    SCOPED_TRACE(static_cast<int>(ending));
    Trace trace;
    auto* thread = new TestOleThread(&trace, ending, kInfinite);
    thread->Start();
    platform::SetEvent(trace.proceed);
    thread->PumpUntilDone();
    EXPECT_EQ(trace.apartment, platform::kAptTypeMta);
    // The done event comes before the final state is stored, so the pump's return alone does not
    // make state() final.
    platform::WaitForSingleObject(thread->handle(), kInfinite);
    EXPECT_EQ(thread->state(),
              ending == Ending::kNormal ? kThreadFinished : kThreadFailed);
    thread->Release();
  }
}

// A worker that needs the waiting thread to dispatch a message before it can
// finish: it posts to a window of the waiting thread and waits until the
// window's procedure has run.
HANDLE dispatched_event = nullptr;

// Runs on the thread that dispatches the message, here the one inside PumpUntilDone. It reaches
// the event through a global because its parameters carry no pointer to it.
platform::LRESULT SetDispatched(platform::HWND, platform::UINT, platform::WPARAM,
                                platform::LPARAM) {
  platform::SetEvent(dispatched_event);
  return 0;
}

class PostingThread : public OLECallThread {
 public:
  PostingThread(platform::HWND window, platform::DWORD timeout)
      : OLECallThread(timeout), window_(window) {}
  // The result of waiting for the window procedure; kWaitTimeout would mean that nobody dispatched
  // the message within ten seconds.
  platform::DWORD waited = 0;

 protected:
  void Run() override {
    platform::PostMessage(window_, platform::kWmUser, 0, 0);
    waited = platform::WaitForSingleObject(dispatched_event, 10000);
    // Outlast several of the pump's periods before finishing.
    HANDLE never = platform::CreateEvent(true, false);
    // Nothing sets this event, so the wait is a plain pause of 30 ms, many times the pump's period
    // of 1 ms.
    platform::WaitForSingleObject(never, 30);
    platform::CloseHandle(never);
  }

 private:
  platform::HWND window_;
};

TEST(OLECallThreadTest, PumpDispatchesMessagesAndOutlastsItsTimeout) {
  dispatched_event = platform::CreateEvent(true, false);
  platform::HWND window = platform::CreateMessageWindow(SetDispatched);
  // With a timeout of 1 ms the pump's wait expires repeatedly during the worker's pause, and each
  // expiry must lead to another wait, not to a return.
  auto* thread = new PostingThread(window, 1);
  thread->Start();
  thread->PumpUntilDone();
  EXPECT_EQ(thread->waited, kWaitObject0) << "the message was dispatched";
  // The done event is auto-reset, so the wait that ended the pump also cleared it. A second
  // PumpUntilDone on this worker would find no signal.
  EXPECT_EQ(platform::WaitForSingleObject(thread->done_event(), 0),
            platform::kWaitTimeout)
      << "the pump consumed the done event";
  platform::WaitForSingleObject(thread->handle(), kInfinite);
  EXPECT_EQ(thread->state(), kThreadFinished);
  thread->Release();
  platform::DestroyWindow(window);
  platform::CloseHandle(dispatched_event);
}

TEST(OLECallThreadTest, PumpKeepsAQuitMessageForTheMessageLoop) {
  platform::MSG message;
  platform::PeekMessage(&message, nullptr, 0, 0, platform::kPmNoRemove);
  // The exit code 5 travels in the message's wparam, so finding it there later shows that the code
  // was preserved along with the message.
  platform::PostQuitMessage(5);
  Trace trace;
  platform::SetEvent(trace.proceed);
  auto* thread = new TestOleThread(&trace, Ending::kNormal, kInfinite);
  thread->Start();
  thread->PumpUntilDone();
  // Holds whichever the pump met first: a quit message it removed is posted again, and one it
  // never reached is still pending.
  ASSERT_TRUE(platform::PeekMessage(&message, nullptr, 0, 0, platform::kPmRemove));
  EXPECT_EQ(message.message, platform::kWmQuit);
  EXPECT_EQ(message.wparam, 5u);
  platform::WaitForSingleObject(thread->handle(), kInfinite);
  thread->Release();
}

TEST(OLECallThreadTest, FailedWaitEndsThePumpWithAnError) {
  Trace trace;
  // Never started, so no worker sets or uses the done event while its handle is invalid.
  auto* thread = new TestOleThread(&trace, Ending::kNormal, 1);
  platform::CloseHandle(thread->done_event());  // the wait can only fail now
  try {
    thread->PumpUntilDone();
    ADD_FAILURE() << "no exception";
  } catch (const SystemErrorException& e) {
    EXPECT_EQ(e.operation(), "MsgWaitForMultipleObjectsEx");
    EXPECT_EQ(e.error(), platform::kErrorInvalidHandle);
  }
  // Drops the only reference, since without Start there is no running thread's share.
  thread->Release();
}

TEST(EventTest, StartsUnsignalledAndResetsAfterOneWaiter) {
  Event event;
  EXPECT_EQ(platform::WaitForSingleObject(event.Handle(), 0), platform::kWaitTimeout);
  platform::SetEvent(event.Handle());
  // The successful wait takes the signal with it, which is why the same wait right after it times
  // out.
  EXPECT_EQ(platform::WaitForSingleObject(event.Handle(), 0), kWaitObject0);
  EXPECT_EQ(platform::WaitForSingleObject(event.Handle(), 0), platform::kWaitTimeout);
}

// Does nothing because only its delivery matters: it interrupts an alertable wait.
void Nothing(uintptr_t) {}

TEST(WaitAlertableTest, ResultsAndQueuedCalls) {
  Event event;
  EXPECT_EQ(WaitAlertable(event.Handle(), 20), platform::kWaitTimeout);
  platform::SetEvent(event.Handle());
  EXPECT_EQ(WaitAlertable(event.Handle(), kInfinite), kWaitObject0);

  // A queued call does not end the wait: it goes on until the handle is set.
  struct Shared {
    // Lives on this test's stack, so the waiter thread must have ended before the test returns.
    HANDLE event;
    HANDLE entered;
    platform::DWORD result = 0;
  } shared{event.Handle(), platform::CreateEvent(true, false)};
  HANDLE waiter = platform::BeginThreadEx(
      [](void* arg) -> unsigned {
        auto* s = static_cast<Shared*>(arg);
        platform::SetEvent(s->entered);
        s->result = WaitAlertable(s->event, kInfinite);
        return 0;
      },
      &shared, 0, nullptr);
  // The waiter may not have reached its wait yet when this returns. That is harmless: a queued
  // call stays pending until the thread waits alertably, and the event stays set until a waiter
  // takes it.
  platform::WaitForSingleObject(shared.entered, kInfinite);
  ASSERT_TRUE(platform::QueueUserAPC(Nothing, waiter, 0));
  ASSERT_TRUE(platform::QueueUserAPC(Nothing, waiter, 0));
  platform::SetEvent(event.Handle());
  platform::WaitForSingleObject(waiter, kInfinite);
  // Had a queued call ended the wait, the result would be kWaitIoCompletion instead.
  EXPECT_EQ(shared.result, kWaitObject0);
  platform::CloseHandle(waiter);
  platform::CloseHandle(shared.entered);

  HANDLE closed = platform::CreateEvent(false, false);
  platform::CloseHandle(closed);
  // Returns at once in spite of the infinite timeout, because only an interrupted wait is
  // repeated, not a failed one.
  EXPECT_EQ(WaitAlertable(closed, kInfinite), platform::kWaitFailed);
}

TEST(CriticalSectionLockTest, HoldsForItsScopeAndNests) {
  platform::CRITICAL_SECTION section;
  platform::InitializeCriticalSection(&section);
  // Probes from a second thread because a critical section lets its owner in again, so a try on
  // this thread would succeed even while the lock is held. The probe leaves the section at once
  // when it gets in and reports that through exit code 1.
  auto other_can_enter = [&] {
    bool entered = false;
    HANDLE t = platform::BeginThreadEx(
        [](void* arg) -> unsigned {
          auto* s = static_cast<platform::CRITICAL_SECTION*>(arg);
          if (!platform::TryEnterCriticalSection(s)) return 0;
          platform::LeaveCriticalSection(s);
          return 1;
        },
        &section, 0, nullptr);
    platform::WaitForSingleObject(t, kInfinite);
    platform::DWORD code = 0;
    platform::GetExitCodeThread(t, &code);
    platform::CloseHandle(t);
    entered = code == 1;
    return entered;
  };
  {
    CriticalSectionLock outer(&section);
    {
      // The same thread enters a second time without blocking, and each lock leaves once for its
      // own entry.
      CriticalSectionLock inner(&section);
      EXPECT_FALSE(other_can_enter());
    }
    // The inner lock has left once, but two entries less one leave keep the section held.
    EXPECT_FALSE(other_can_enter());
  }
  EXPECT_TRUE(other_can_enter());
  // Must neither enter nor leave anything, here or when it is destroyed after the section has been
  // deleted.
  CriticalSectionLock nothing(nullptr);
  platform::DeleteCriticalSection(&section);
}

// A kept thread hands nothing of one work on to the next: a job that joined
// the multithreaded apartment has left it, and each work's calls are a chain
// of their own.
TEST(ThreadTest, KeptThreadStartsEachWorkAfresh) {
  Trace ole_trace;
  auto* job = new TestOleThread(&ole_trace, Ending::kNormal, kInfinite,
                                Thread::Placement::kKeptThread);
  job->Start();
  platform::SetEvent(ole_trace.proceed);
  job->PumpUntilDone();
  // The pump may return before the kept thread is marked free. handle() is signalled after that,
  // so the next work is sure to find the thread available.
  ASSERT_EQ(platform::WaitForSingleObject(job->handle(), kInfinite), kWaitObject0);
  EXPECT_EQ(ole_trace.apartment, platform::kAptTypeMta);
  const platform::DWORD job_thread = job->thread_id;
  job->Release();

  std::vector<TestThread*> works;
  std::vector<std::unique_ptr<Trace>> traces;
  for (int i = 0; i < 2; ++i) {
    traces.push_back(std::make_unique<Trace>());
    auto* work =
        new TestThread(traces.back().get(), Ending::kNormal, Thread::Placement::kKeptThread);
    platform::SetEvent(traces.back()->proceed);
    work->Start();
    ASSERT_EQ(platform::WaitForSingleObject(work->handle(), kInfinite), kWaitObject0);
    // Released only at the end, so that the ids of both runs can still be read and compared.
    works.push_back(work);
  }
  // With nothing else under way, each work went to the first kept thread.
  EXPECT_EQ(works[0]->thread_id, job_thread);
  // The search for a free thread starts at the same first one each time, so works run in turn land
  // on it again.
  EXPECT_EQ(works[1]->thread_id, job_thread);
  // TestThread joins no apartment itself, so any type found here would be left over from the job.
  EXPECT_EQ(traces[0]->apartment, -1) << "the job's apartment outlived it";
  // The thread is the same but a new chain is begun before each work, so the two values must
  // differ.
  EXPECT_NE(works[0]->logical_thread, works[1]->logical_thread);
  for (TestThread* work : works) work->Release();
}

}  // namespace
}  // namespace maravel
