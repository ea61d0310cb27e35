/*
 * Exercises the global memory functions from allocation to free: sizes, zeroed bytes, lock counts,
 * refused handles and requests, resizing, and blocks that cross threads. Each test frees the
 * blocks it makes. The block limit and the count of live blocks belong to the whole process, so
 * one test puts the limit back and another compares the count with its starting value.
 */
#include "platform/global_memory.h"

#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

struct AllocCase {
  uint32_t flags;
  size_t size;
};

class GlobalAllocTest : public ::testing::TestWithParam<AllocCase> {};

TEST_P(GlobalAllocTest, BlockHasItsSizeZeroBytesAndBalancedLocks) {
  const AllocCase& c = GetParam();
  HGLOBAL h = GlobalAlloc(c.flags, c.size);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), c.size);
  EXPECT_EQ(GlobalLockCount(h), 0u);
  auto* first = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(first, nullptr);
  // Zeros are expected even without kGmemZeroInit, as in the 17-byte fixed case. For size 0 the
  // loop does not run, so the pointer is never read.
  for (size_t i = 0; i < c.size; ++i) ASSERT_EQ(first[i], 0) << i;
  EXPECT_EQ(GlobalLock(h), first);  // the same bytes while it is not regrown
  EXPECT_EQ(GlobalLockCount(h), 2u);
  EXPECT_TRUE(GlobalUnlock(h));   // still locked once
  EXPECT_FALSE(GlobalUnlock(h));  // now unlocked
  // A false result alone is ambiguous: this unlock took the count from 1 to 0, while the next one
  // finds it already at 0.
  EXPECT_EQ(GetLastError(), kErrorSuccess);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), kErrorNotLocked);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Flags, GlobalAllocTest,
                         ::testing::Values(AllocCase{kGmemFixed, 0}, AllocCase{kGmemFixed, 17},
                                           AllocCase{kGmemMoveable, 1},
                                           AllocCase{kGHnd, 4096}, AllocCase{kGPtr, 100000}));

TEST(GlobalMemoryTest, NullAndFreedHandlesAnswerNothing) {
  // No global block is made after this free, so the checks do not depend on whether a handle value
  // can be reused.
  HGLOBAL freed = GlobalAlloc(kGmemMoveable, 8);
  ASSERT_EQ(GlobalFree(freed), nullptr);
  for (HGLOBAL h : {static_cast<HGLOBAL>(nullptr), freed}) {
    SCOPED_TRACE(h == nullptr ? "null" : "freed");
    EXPECT_EQ(GlobalSize(h), 0u);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GlobalReAlloc(h, 16, kGmemMoveable), nullptr);
    EXPECT_FALSE(IsGlobalHandle(h));
  }
  EXPECT_EQ(GlobalFree(nullptr), nullptr);
  // A second free is refused, not a double free.
  EXPECT_EQ(GlobalFree(freed), freed);
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST(GlobalMemoryTest, ReAllocKeepsHandleAndContentsAndZeroesGrowth) {
  HGLOBAL h = GlobalAlloc(kGmemFixed, 4);
  std::memcpy(GlobalLock(h), "abcd", 4);
  GlobalUnlock(h);
  struct Step {
    size_t size;
    const char* prefix;
    size_t prefix_size;
  };
  // The steps resize one block in turn, from 4 bytes to 100000, 2 and 6. Bytes 2 and 3 held "cd"
  // before the shrink and must come back as zero. The last prefix contains zero bytes, so its
  // length is given separately.
  const Step steps[] = {{100000, "abcd", 4}, {2, "ab", 2}, {6, "ab\0\0\0\0", 6}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.size);
    ASSERT_EQ(GlobalReAlloc(h, step.size, kGmemMoveable), h);
    EXPECT_EQ(GlobalSize(h), step.size);
    auto* bytes = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(bytes, step.prefix, step.prefix_size), 0);
    if (step.size == 100000) {
      for (size_t i = 4; i < step.size; ++i) ASSERT_EQ(bytes[i], 0) << i;
    }
    GlobalUnlock(h);
  }
  GlobalFree(h);
}

TEST(GlobalMemoryTest, FailedAllocationAndGrowthLeaveEverythingAsItWas) {
  SetGlobalBlockLimit(1000);
  EXPECT_EQ(GlobalAlloc(kGmemMoveable, 1001), nullptr);
  EXPECT_EQ(GetLastError(), kErrorNotEnoughMemory);
  HGLOBAL h = GlobalAlloc(kGmemMoveable, 10);
  ASSERT_NE(h, nullptr);
  std::memcpy(GlobalLock(h), "0123456789", 10);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalReAlloc(h, 5000, kGmemMoveable), nullptr);
  // Restored before the remaining checks: the last one relies on the default limit to refuse a
  // request one byte above it.
  SetGlobalBlockLimit(kMaxGlobalBlockSize);
  EXPECT_EQ(GlobalSize(h), 10u);
  EXPECT_EQ(std::memcmp(GlobalLock(h), "0123456789", 10), 0);
  GlobalUnlock(h);
  GlobalFree(h);
  EXPECT_EQ(GlobalAlloc(kGmemFixed, kMaxGlobalBlockSize + 1), nullptr);
}

TEST(GlobalMemoryTest, BlocksMadeOnOneThreadAreFreedOnAnother) {
  const size_t before = GlobalBlockCount();
  constexpr int kThreads = 8;
  constexpr int kBlocks = 200;
  // Sized before the threads start, so each thread appends only to its own inner vector and needs
  // no lock.
  std::vector<std::vector<HGLOBAL>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int i = 0; i < kBlocks; ++i) {
        HGLOBAL h = GlobalAlloc(kGHnd, static_cast<size_t>(i + 1));
        auto* p = static_cast<uint8_t*>(GlobalLock(h));
        p[0] = static_cast<uint8_t>(t);
        GlobalUnlock(h);
        // Sizes 1 to 200 become 10 to 209, and the first byte, which marks the maker, must survive
        // the growth.
        GlobalReAlloc(h, static_cast<size_t>(i + 10), kGmemMoveable);
        made[t].push_back(h);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    // Each thread frees another thread's blocks.
    threads.emplace_back([&made, t] {
      // Thread 7 takes the list of thread 0, so each list has exactly one reader.
      for (HGLOBAL h : made[(t + 1) % kThreads]) {
        auto* p = static_cast<uint8_t*>(GlobalLock(h));
        if (p[0] != static_cast<uint8_t>((t + 1) % kThreads)) std::abort();
        GlobalFree(h);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(GlobalBlockCount(), before);
}

}  // namespace
}  // namespace platform
