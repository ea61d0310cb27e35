#include "platform/heap.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "platform/global_memory.h"

namespace platform {
namespace {

// Memory the heap keeps is handed out again: a block asked for zeroed must
// still come zeroed when it reuses what an earlier block left behind.
TEST(HeapTest, KeptMemoryStillComesZeroedWhereAsked) {
  KeepFreedMemory(size_t{4} << 20);
  const size_t sizes[] = {size_t{1} << 20, (size_t{1} << 20) + 4096, 300000};
  for (size_t size : sizes) {
    SCOPED_TRACE(size);
    for (int round = 0; round < 3; ++round) {
      HGLOBAL h = GlobalAlloc(kGmemMoveable | kGmemZeroInit, size);
      ASSERT_NE(h, nullptr);
      auto* bytes = static_cast<uint8_t*>(GlobalLock(h));
      ASSERT_NE(bytes, nullptr);
      for (size_t i = 0; i < size; ++i) ASSERT_EQ(bytes[i], 0) << i;
      std::memset(bytes, 0xAB, size);
      GlobalUnlock(h);
      // The bytes a block grows by are zero too.
      HGLOBAL grown = GlobalReAlloc(h, 2 * size, kGmemMoveable);
      ASSERT_NE(grown, nullptr);
      bytes = static_cast<uint8_t*>(GlobalLock(grown));
      EXPECT_EQ(bytes[size - 1], 0xAB);
      for (size_t i = size; i < 2 * size; ++i) ASSERT_EQ(bytes[i], 0) << i;
      std::memset(bytes, 0xCD, 2 * size);
      GlobalUnlock(grown);
      EXPECT_EQ(GlobalFree(grown), nullptr);
    }
  }
}

TEST(HeapTest, ASizeTheHeapCannotTakeIsRefused) {
  EXPECT_FALSE(KeepFreedMemory(std::numeric_limits<size_t>::max()));
}

}  // namespace
}  // namespace platform
