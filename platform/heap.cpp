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

}  // namespace platform
