#include "platform/heap.h"

#include <malloc.h>

#include <climits>

namespace platform {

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
