#include "platform/heap.h"

#include <malloc.h>
#include <sys/mman.h>

#include <climits>
#include <cstdint>
#include <new>

namespace platform {

namespace {

// The huge page of x86-64.
constexpr uintptr_t kHugePageBytes = uintptr_t{2} << 20;

size_t RoundedToHugePages(size_t bytes) {
  return (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

void* AllocateLargeBlock(size_t bytes) {
  if (bytes > SIZE_MAX - 2 * kHugePageBytes) return nullptr;
  if (!kLargeBlocksMapped) return ::operator new(bytes, std::nothrow);
  const size_t size = RoundedToHugePages(bytes);
  // Mapped with a huge page to spare, then cut to the aligned block.
  void* mapped = mmap(nullptr, size + kHugePageBytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t block = (start + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
  const uintptr_t end = start + size + kHugePageBytes;
  if (block > start) munmap(mapped, block - start);
  if (end > block + size) munmap(reinterpret_cast<void*>(block + size), end - (block + size));
  // Advice only: where huge pages are not offered, small ones serve.
  madvise(reinterpret_cast<void*>(block), size, MADV_HUGEPAGE);
  return reinterpret_cast<void*>(block);
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (!kLargeBlocksMapped) {
    ::operator delete(block);
    return;
  }
  munmap(block, RoundedToHugePages(bytes));
}

bool KeepFreedMemory(size_t bytes) {
  if (bytes > INT_MAX) return false;
  const int value = static_cast<int>(bytes);
  // Either setting alone would not do: blocks above the first are mapped
  // apart and unmapped when freed, and free memory above the second is
  // trimmed off the heap's end.
  const bool mapped = mallopt(M_MMAP_THRESHOLD, value) != 0;
  const bool trimmed = mallopt(M_TRIM_THRESHOLD, value) != 0;
  return mapped && trimmed;
}

void ShareOneHeapAcrossThreads() {
  mallopt(M_ARENA_MAX, 1);
  // The heap keeps what it has grown to instead of handing the top back to
  // the system after each job's buffers are freed, only to fault it in again
  // for the next piece; only blocks of several megabytes get pages of their
  // own and give them back when freed.
  mallopt(M_TRIM_THRESHOLD, 32 << 20);
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
}

}  // namespace platform
