// Heap blocks of the core: the small allocations of the data loaders and
// the new-word articles, sized by 16-bit counts.
#ifndef CORE_FRAME_IO_HEAP_BLOCK_H_
#define CORE_FRAME_IO_HEAP_BLOCK_H_

#include <cstdint>

#include "core/frame/short_string.h"

namespace vesk {

// The run-time error of an exhausted heap.
constexpr int kHeapOverflowError = 203;

// A block of `size` bytes, or null when memory is exhausted (nothing is
// raised). Free it with FreeBlock.
void* AllocBlockOrNil(uint16_t size);

// A block of `size` bytes; exhaustion raises RunTimeError 203.
void* AllocBlock(uint16_t size);

// Frees a block of AllocBlock / AllocBlockOrNil; null is ignored.
void FreeBlock(void* block);

// The text a heap string points to, or the empty text for null.
template <size_t N>
Text255 CopyHeapString(const ShortString<N>* text) {
  return text == nullptr ? Text255() : Text255(text->view());
}

}  // namespace vesk

#endif  // CORE_FRAME_IO_HEAP_BLOCK_H_
