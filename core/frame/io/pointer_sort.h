// SortPointers: an in-place quicksort of a table of pointers by a caller's
// relation, with the index limits of the core's pointer tables. No part of
// the core calls it at present.
#ifndef CORE_FRAME_IO_POINTER_SORT_H_
#define CORE_FRAME_IO_POINTER_SORT_H_

#include <cstdint>
#include <span>

namespace vesk {

// True when `x` does not come before `y`.
using NotBeforeFn = bool (*)(const void* x, const void* y);

// The largest 1-based index a pointer table may use.
constexpr int16_t kMaxPointerIndex = 16379;

// Sorts entries `low`..`high` (1-based: entry i is items[i - 1]) ascending
// by the relation `not_before`; equal entries may change places. Nothing
// happens when low >= high. An index outside 1..16379 or past the end of
// `items` is a range violation (RunTimeError 201), also when a relation that
// is not a strict order would walk off the table.
void SortPointers(std::span<void*> items, int16_t low, int16_t high, NotBeforeFn not_before);

}  // namespace vesk

#endif  // CORE_FRAME_IO_POINTER_SORT_H_
