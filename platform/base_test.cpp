/*
 * Checks that each thread has its own last error and that error numbers become failure HRESULTs,
 * while 0 becomes success.
 */
#include "platform/base.h"

#include <thread>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LastErrorTest, IsPerThread) {
  SetLastError(kErrorAccessDenied);
  // Starts at 99 so the check fails if the other thread never stores its reading.
  DWORD seen_on_other = 99;
  std::thread other([&] { seen_on_other = GetLastError(); });
  other.join();
  EXPECT_EQ(seen_on_other, kErrorSuccess);
  EXPECT_EQ(GetLastError(), kErrorAccessDenied);
}

TEST(HResultTest, FromError) {
  EXPECT_EQ(HResultFromError(0), kSOk);
  EXPECT_EQ(static_cast<uint32_t>(HResultFromError(kErrorAccessDenied)), 0x80070005u);
  EXPECT_TRUE(Failed(HResultFromError(kErrorFileNotFound)));
}

}  // namespace
}  // namespace platform
