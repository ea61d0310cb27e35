/*
 * Sorts part of a pointer table in place, with the middle entry as pivot and the caller's relation
 * for each comparison. Table accesses go through PointerTable::At, which checks the index first,
 * so a relation that never stops a scan ends in a range error and not in a stray read.
 */
#include "core/frame/io/pointer_sort.h"

#include <utility>

#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

class PointerTable {
 public:
  explicit PointerTable(std::span<void*> items) : items_(items) {}

  void*& At(int32_t index) {
    CheckRange(index >= 1 && index <= kMaxPointerIndex &&
               static_cast<size_t>(index) <= items_.size());
    return items_[static_cast<size_t>(index - 1)];
  }

 private:
  std::span<void*> items_;
};

void QuickSortPointers(PointerTable& table, int32_t low, int32_t high, NotBeforeFn not_before) {
  // Recurse into the smaller part and loop over the larger, so the depth
  // stays logarithmic whatever the data.
  while (low < high) {
    // The pivot is kept as a pointer and not as an index, because the swaps below may move its
    // entry.
    void* pivot = table.At((low + high) / 2);
    int32_t i = low;
    int32_t j = high;
    do {
      while (!not_before(table.At(i), pivot)) ++i;
      while (!not_before(pivot, table.At(j))) --j;
      // When i equals j the entry is swapped with itself; both indexes still have to step past it
      // for the loop to end.
      if (i <= j) {
        std::swap(table.At(i), table.At(j));
        ++i;
        --j;
      }
    } while (i <= j);
    if (j - low < high - i) {
      if (low < j) QuickSortPointers(table, low, j, not_before);
      low = i;
    } else {
      if (i < high) QuickSortPointers(table, i, high, not_before);
      high = j;
    }
  }
}

}  // namespace

void SortPointers(std::span<void*> items, int16_t low, int16_t high, NotBeforeFn not_before) {
  if (low >= high) return;
  PointerTable table(items);
  // Touching both ends first makes a bad bound raise before any entry has moved.
  table.At(low);
  table.At(high);
  QuickSortPointers(table, low, high, not_before);
}

}  // namespace vesk
