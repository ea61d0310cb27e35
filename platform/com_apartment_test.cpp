/*
 * Checks that apartment membership belongs to the calling thread and that refused arguments leave
 * it outside. The calls run on threads joined before each test returns, so the runner's own thread
 * enters no apartment.
 */
#include "platform/com_apartment.h"

#include <thread>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ComApartmentThreadTest, MembershipBelongsToOneThread) {
  std::thread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, kCoinitMultithreaded), kSOk);
    std::thread([] {
      int type = -1;
      // The outer thread is still in the multithreaded apartment, but implicit membership is not
      // reported here.
      EXPECT_EQ(CoGetApartmentType(&type), kCoENotInitialized);
      EXPECT_EQ(CoInitializeEx(nullptr, kCoinitApartmentThreaded), kSOk)
          << "another thread may choose its own model";
      CoUninitialize();
    }).join();
    int type = -1;
    ASSERT_EQ(CoGetApartmentType(&type), kSOk);
    EXPECT_EQ(type, kAptTypeMta);
    CoUninitialize();
  }).join();
}

TEST(ComApartmentThreadTest, RefusesUnknownModelsAndReservedPointer) {
  std::thread([] {
    int reserved = 0;
    // Models are compared as whole values, not tested bit by bit.
    EXPECT_EQ(CoInitializeEx(nullptr, 0x7), kEInvalidArg);
    EXPECT_EQ(CoInitializeEx(&reserved, kCoinitMultithreaded), kEInvalidArg);
    int type = -1;
    EXPECT_EQ(CoGetApartmentType(&type), kCoENotInitialized);
  }).join();
}

}  // namespace
}  // namespace platform
