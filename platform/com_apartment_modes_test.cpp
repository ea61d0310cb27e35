#include <thread>

#include <gtest/gtest.h>

#include "platform/com_apartment.h"

namespace platform {
namespace {

// Each case runs on a fresh thread, so no test leaves the runner's thread
// in an apartment.
template <typename Body>
void OnFreshThread(Body body) {
  std::thread thread(body);
  thread.join();
}

TEST(ComApartmentTest, ModeChangesAndNesting) {
  struct Case {
    DWORD first;
    DWORD second;
    HRESULT second_result;
    int expected_type;
  } const kCases[] = {
      {kCoinitMultithreaded, kCoinitMultithreaded, kSFalse, kAptTypeMta},
      {kCoinitApartmentThreaded, kCoinitApartmentThreaded, kSFalse, kAptTypeSta},
      {kCoinitMultithreaded, kCoinitApartmentThreaded, kRpcEChangedMode, kAptTypeMta},
      {kCoinitApartmentThreaded, kCoinitMultithreaded, kRpcEChangedMode, kAptTypeSta},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    OnFreshThread([&] {
      EXPECT_EQ(CoInitializeEx(nullptr, c.first), kSOk);
      EXPECT_EQ(CoInitializeEx(nullptr, c.second), c.second_result);
      int type = -1;
      EXPECT_EQ(CoGetApartmentType(&type), kSOk);
      EXPECT_EQ(type, c.expected_type);
      // One leave per successful entry; a refused entry needs none.
      const int entries = c.second_result == kSFalse ? 2 : 1;
      for (int i = 0; i < entries; ++i) {
        EXPECT_EQ(CoGetApartmentType(&type), kSOk) << i;
        CoUninitialize();
      }
      EXPECT_EQ(CoGetApartmentType(&type), kCoENotInitialized);
      CoUninitialize();  // one too many: ignored
      EXPECT_EQ(CoInitializeEx(nullptr, c.second), kSOk);
      CoUninitialize();
    });
  }
}

TEST(ComApartmentTest, BadArgumentsEnterNothing) {
  OnFreshThread([] {
    int dummy = 0;
    EXPECT_EQ(CoInitializeEx(&dummy, kCoinitMultithreaded), kEInvalidArg);
    EXPECT_EQ(CoInitializeEx(nullptr, 0x40), kEInvalidArg);
    int type = -1;
    EXPECT_EQ(CoGetApartmentType(&type), kCoENotInitialized);
  });
}

TEST(ComApartmentTest, MultithreadedApartmentIsSharedImplicitly) {
  ASSERT_FALSE(IsComUsable()) << "a thread was left in the MTA";
  // A single-threaded apartment makes only its own thread usable.
  std::thread sta([] {
    EXPECT_EQ(CoInitializeEx(nullptr, kCoinitApartmentThreaded), kSOk);
    EXPECT_TRUE(IsComUsable());
    bool other_usable = true;
    std::thread([&] { other_usable = IsComUsable(); }).join();
    EXPECT_FALSE(other_usable);
    CoUninitialize();
  });
  sta.join();

  // A thread in the MTA makes every thread usable until it leaves.
  EXPECT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
  bool other_usable = false;
  std::thread([&] { other_usable = IsComUsable(); }).join();
  EXPECT_TRUE(other_usable);
  CoUninitialize();
  EXPECT_FALSE(IsComUsable());
}

TEST(ComApartmentTest, ThreadEndingInsideTheApartmentLeavesIt) {
  ASSERT_FALSE(IsComUsable());
  OnFreshThread([] { EXPECT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk); });
  EXPECT_FALSE(IsComUsable());
}

}  // namespace
}  // namespace platform
