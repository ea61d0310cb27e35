#include "platform/heap.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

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

// The flags the system lists for the mapping that holds `address`; empty
// when no mapping holds it.
std::string MappingFlags(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    uintptr_t from = 0;
    uintptr_t to = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + " ";
    }
  }
  return "";
}

// A large block takes every byte asked for and goes back whole. Outside
// builds checked by AddressSanitizer it is a mapping of its own, aligned to
// a huge page and marked for huge pages.
TEST(HeapTest, LargeBlockIsItsOwnMappingMarkedForHugePages) {
  for (size_t bytes : {kLargeBlockBytes, kLargeBlockBytes + 12345, size_t{5} << 20}) {
    SCOPED_TRACE(bytes);
    void* block = AllocateLargeBlock(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, bytes);
    EXPECT_EQ(static_cast<uint8_t*>(block)[bytes - 1], 0x5A);
    if (kLargeBlocksMapped) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (uintptr_t{2} << 20), 0u);
      EXPECT_NE(MappingFlags(block).find(" hg "), std::string::npos) << MappingFlags(block);
    }
    FreeLargeBlock(block, bytes);
    if (kLargeBlocksMapped) {
      EXPECT_EQ(MappingFlags(block), "") << "the block outlived its free";
    }
  }
  EXPECT_EQ(AllocateLargeBlock(std::numeric_limits<size_t>::max()), nullptr);
}

// A buffer that grows past the large-block size and shrinks below it again
// keeps its bytes at every step, whichever store holds them.
TEST(HeapTest, UninitializedBufferKeepsItsBytesAcrossLargeAndSmallStores) {
  std::vector<uint8_t, UninitializedAllocator<uint8_t>> buffer;
  std::vector<uint8_t> expected;
  for (size_t size : {size_t{1000}, kLargeBlockBytes - 1, kLargeBlockBytes + 7, size_t{3} << 20,
                      size_t{2000}}) {
    SCOPED_TRACE(size);
    const size_t old_size = buffer.size();
    buffer.resize(size);
    expected.resize(size);
    for (size_t i = old_size; i < size; ++i) {
      buffer[i] = static_cast<uint8_t>(i * 7);
      expected[i] = static_cast<uint8_t>(i * 7);
    }
    buffer.shrink_to_fit();
    ASSERT_TRUE(std::equal(buffer.begin(), buffer.end(), expected.begin(), expected.end()));
  }
}

TEST(HeapTest, ASizeTheHeapCannotTakeIsRefused) {
  EXPECT_FALSE(KeepFreedMemory(std::numeric_limits<size_t>::max()));
}

}  // namespace
}  // namespace platform
