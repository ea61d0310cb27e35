/*
 * Runs a local server on a second thread of the test process and checks what ends its message
 * loop. The server thread initializes the module, registers an echo class, reports its thread id
 * through a promise and then loops until a quit message arrives. The tests act as clients on their
 * own thread: they create and release objects, let the first-client wait expire, or post the quit
 * themselves. They share the process's one module, so each server run has to bring the lock count
 * and main thread id back to 0 for the tests after it.
 */
#include "platform/com_module.h"

#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "platform/class_table.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

namespace platform {
namespace {

class IEcho : public IUnknown {
 public:
  static constexpr IID kIid = MakeGuid("{6172839A-A5B6-4C7D-A8E9-FA0B1C2D3E4F}");
  using Base = IUnknown;
  virtual LONG Echo(LONG value) = 0;

 protected:
  ~IEcho() = default;
};

class EchoObject : public ComObjectRoot<IEcho> {
 public:
  LONG Echo(LONG value) override { return value; }
};

constexpr CLSID kEchoClass = MakeGuid("{72839AB6-B6C7-4D8E-B9FA-0B1C2D3E4F50}");

// What a local server's main thread does: serve until the last object is
// gone, then take its class object back.
struct ServerRun {
  // The starting values are ones a good run never leaves behind; -2 also differs from the -1 that
  // RunMessageLoop returns when reading fails.
  HRESULT registered = kEFail;
  int loop_result = -2;
  HRESULT revoked = kEFail;
};

// `first_client_ms`: how long it waits for its first client, 0 for ever.
ServerRun Serve(std::promise<DWORD>* ready, DWORD first_client_ms) {
  ServerRun run;
  CoInitializeEx(nullptr, kCoinitMultithreaded);
  // Comes before the thread id is published, because it gives this thread the queue that a test
  // may post to at once.
  GetComModule().Init();
  auto* factory = new ClassFactory<EchoObject>;
  factory->AddRef();
  DWORD cookie = 0;
  run.registered = CoRegisterClassObject(kEchoClass, factory, kClsCtxLocalServer,
                                         kRegClsMultipleUse, &cookie);
  // Starts the clock on this thread, since the wait's fields are not atomic and RunMessageLoop
  // reads them here as well.
  if (first_client_ms != 0) GetComModule().QuitUnlessLockedWithin(first_client_ms);
  // Published only after registration, so a client that waits for the id finds the class already
  // there.
  ready->set_value(GetCurrentThreadId());
  run.loop_result = RunMessageLoop();
  // Runs after the loop has ended, when the class object may already be suspended; the tests
  // expect kSOk even then.
  run.revoked = CoRevokeClassObject(cookie);
  factory->Release();
  // Sets the main thread id back to 0, so later unlocks in this process post nothing.
  GetComModule().Term();
  CoUninitialize();
  return run;
}

TEST(ComModuleTest, ReleasingTheLastObjectEndsTheServersLoop) {
  ASSERT_EQ(GetComModule().LockCount(), 0);
  std::promise<DWORD> ready;
  std::future<DWORD> server_thread = ready.get_future();
  std::future<ServerRun> server =
      std::async(std::launch::async, Serve, &ready, DWORD{0});
  const DWORD server_id = server_thread.get();
  // The id is already set, because the server thread calls Init before it fulfils the promise.
  EXPECT_EQ(GetComModule().MainThreadId(), server_id);

  // The host, on its own thread of the apartment.
  ASSERT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
  IEcho* first = nullptr;
  IEcho* second = nullptr;
  ASSERT_EQ(CoCreateInstance(kEchoClass, nullptr, kClsCtxAll, IEcho::kIid,
                             reinterpret_cast<void**>(&first)),
            kSOk);
  ASSERT_EQ(CoCreateInstance(kEchoClass, nullptr, kClsCtxAll, IEcho::kIid,
                             reinterpret_cast<void**>(&second)),
            kSOk);
  EXPECT_EQ(first->Echo(7), 7);
  // Two live objects hold one lock each; the class factory and its registration add none.
  EXPECT_EQ(GetComModule().LockCount(), 2);
  first->Release();
  // One object is still alive: the loop goes on.
  EXPECT_NE(server.wait_for(std::chrono::milliseconds(0)),
            std::future_status::ready);
  // The count falls from 1 to 0, so Unlock suspends the class objects and posts the quit message,
  // whose wparam of 0 becomes the loop's result.
  second->Release();

  // A safety net only: a loop that never ends fails the test instead of
  // hanging it.
  if (server.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    PostThreadMessage(server_id, kWmQuit, 0, 0);
    ADD_FAILURE() << "the server's message loop did not end";
  }
  // Waits for the server thread to finish, so the module checks below see the state after Term.
  const ServerRun run = server.get();
  EXPECT_EQ(run.registered, kSOk);
  EXPECT_EQ(run.loop_result, 0);
  EXPECT_EQ(run.revoked, kSOk);
  EXPECT_EQ(GetComModule().LockCount(), 0);
  EXPECT_EQ(GetComModule().MainThreadId(), 0u);

  // The suspended class was revoked; nothing answers for it any more.
  IEcho* late = nullptr;
  EXPECT_EQ(CoCreateInstance(kEchoClass, nullptr, kClsCtxAll, IEcho::kIid,
                             reinterpret_cast<void**>(&late)),
            kRegDbEClassNotReg);
  CoUninitialize();
}

TEST(ComModuleTest, ServerThatNoClientReachesGivesUp) {
  std::promise<DWORD> ready;
  std::future<DWORD> server_thread = ready.get_future();
  // Taken before the server starts, so the time measured covers the whole 200 ms wait.
  const auto start = std::chrono::steady_clock::now();
  std::future<ServerRun> server = std::async(std::launch::async, Serve, &ready, DWORD{200});
  const DWORD server_id = server_thread.get();
  if (server.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    PostThreadMessage(server_id, kWmQuit, 0, 0);
    ADD_FAILURE() << "the server waited for ever for a client";
  }
  // Fails if the server gave up early, before its deadline had passed.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  const ServerRun run = server.get();
  EXPECT_EQ(run.loop_result, 0);
  EXPECT_EQ(run.revoked, kSOk);
}

TEST(ComModuleTest, ClientInTimeKeepsTheServerUntilItsLastRelease) {
  std::promise<DWORD> ready;
  std::future<DWORD> server_thread = ready.get_future();
  std::future<ServerRun> server = std::async(std::launch::async, Serve, &ready, DWORD{300});
  const DWORD server_id = server_thread.get();
  ASSERT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
  IEcho* echo = nullptr;
  // Creating the object takes a lock, which changes the number of locks ever taken. The loop's
  // next look at the wait sees the change and cancels the deadline.
  ASSERT_EQ(CoCreateInstance(kEchoClass, nullptr, kClsCtxAll, IEcho::kIid,
                             reinterpret_cast<void**>(&echo)),
            kSOk);
  // Well past the wait for a first client, the server still serves.
  EXPECT_EQ(server.wait_for(std::chrono::milliseconds(600)), std::future_status::timeout);
  EXPECT_EQ(echo->Echo(5), 5);
  // From here the server ends by the ordinary route, through the unlock that brings the count to
  // 0.
  echo->Release();
  if (server.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    PostThreadMessage(server_id, kWmQuit, 0, 0);
    ADD_FAILURE() << "the server's message loop did not end";
  }
  EXPECT_EQ(server.get().loop_result, 0);
  CoUninitialize();
}

TEST(ComModuleTest, LoopReadsItsMessagesWhileWaitingForTheFirstClient) {
  std::promise<DWORD> ready;
  std::future<DWORD> server_thread = ready.get_future();
  // A wait far longer than the test: the quit below must not wait for it.
  std::future<ServerRun> server = std::async(std::launch::async, Serve, &ready, DWORD{600000});
  const DWORD server_id = server_thread.get();
  // The exit code 7 travels in wparam, so getting it back shows that this message ended the loop
  // and not the timeout, which would give 0.
  ASSERT_TRUE(PostThreadMessage(server_id, kWmQuit, 7, 0));
  if (server.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the loop read no message while it waited for a first client";
    PostThreadMessage(server_id, kWmQuit, 0, 0);
  }
  EXPECT_EQ(server.get().loop_result, 7);
}

TEST(ComModuleTest, FirstClientTimeoutSetting) {
  // "250" is used as it stands. "0" parses but is not positive, "soon" stops the parser at its
  // first letter, and the empty text is caught before parsing; these give 60000, as an unset
  // variable does.
  const struct {
    const char* value;
    DWORD milliseconds;
  } kCases[] = {{nullptr, 60000}, {"250", 250}, {"0", 60000}, {"soon", 60000}, {"", 60000}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
    if (c.value == nullptr) {
      unsetenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS");
    } else {
      // The last argument of 1 replaces the value left by the case before.
      setenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS", c.value, 1);
    }
    EXPECT_EQ(FirstClientTimeout(), c.milliseconds);
  }
  unsetenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS");
}

TEST(ComModuleTest, UnlockToZeroPostsNothingWhenNotServing) {
  // Holds only when earlier servers in this process have called Term.
  ASSERT_EQ(GetComModule().MainThreadId(), 0u);
  MSG message;
  PeekMessage(&message, nullptr, 0, 0, kPmNoRemove);  // give us a queue
  EXPECT_EQ(GetComModule().Lock(), 1);
  EXPECT_EQ(GetComModule().Unlock(), 0);
  // With a main thread id of 0, Unlock reaches a count of 0 but skips both the suspension and the
  // post, so the queue stays empty.
  EXPECT_FALSE(PeekMessage(&message, nullptr, 0, 0, kPmRemove));
}

TEST(ComModuleTest, MessageLoopDispatchesUntilQuit) {
  // Static because the window procedure is a lambda without captures, which cannot use an ordinary
  // local. It is reset below in case the test runs more than once in a process.
  static int dispatched = 0;
  dispatched = 0;
  HWND window = CreateMessageWindow(
      [](HWND, UINT message, WPARAM wparam, LPARAM) -> LRESULT {
        if (message == kWmUser) dispatched += static_cast<int>(wparam);
        return 0;
      });
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(PostMessage(window, kWmUser, 2, 0));
  ASSERT_TRUE(PostMessage(window, kWmUser, 3, 0));
  PostQuitMessage(9);
  // This thread is not the module's main thread, so the loop has no first-client wait. Both posted
  // messages are dispatched before the quit, giving 2 + 3 = 5.
  EXPECT_EQ(RunMessageLoop(), 9);
  EXPECT_EQ(dispatched, 5);
  DestroyWindow(window);
}

}  // namespace
}  // namespace platform
