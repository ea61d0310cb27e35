// Three-way comparisons of texts and byte blocks, and the 16-bit minimum.
// Results: 0 less, 1 equal, 2 greater; bytes compare as unsigned values.
#ifndef CORE_FRAME_IO_COMPARE_H_
#define CORE_FRAME_IO_COMPARE_H_

#include <cstdint>

#include "core/frame/short_string.h"

namespace vesk {

constexpr int kLess = 0;
constexpr int kEqual = 1;
constexpr int kGreater = 2;

// Ordinal, case-sensitive; a proper prefix is less.
int CompareStrings3(const Text255& a, const Text255& b);

// The first `n` bytes of `a` and `b`; n = 0 gives kEqual.
// REQUIRES: both blocks hold at least `n` bytes.
int CompareBlocks3(const void* a, const void* b, uint16_t n);

// The smaller of two unsigned 16-bit values.
constexpr uint16_t Min16(uint16_t a, uint16_t b) { return b < a ? b : a; }

}  // namespace vesk

#endif  // CORE_FRAME_IO_COMPARE_H_
