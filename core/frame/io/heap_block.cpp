#include "core/frame/io/heap_block.h"

#include <cstdlib>

#include "core/frame/run_time_error.h"

namespace vesk {

void* AllocBlockOrNil(uint16_t size) {
  // A block of 0 bytes is still a distinct block.
  return std::malloc(size == 0 ? 1 : size);
}

void* AllocBlock(uint16_t size) {
  void* block = AllocBlockOrNil(size);
  if (block == nullptr) RaiseRunTimeError(kHeapOverflowError);
  return block;
}

void FreeBlock(void* block) { std::free(block); }

}  // namespace vesk
