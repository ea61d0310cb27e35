/*
 * Sorts tables of pointers to ints and compares the values they point to, since the sort moves the
 * pointers and leaves the ints in place.
 */
#include "core/frame/io/pointer_sort.h"

#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

// Equal values must answer true: the scans rely on it to stop at the pivot, and with ">" they
// would run past it.
bool NotBefore(const void* x, const void* y) {
  return *static_cast<const int*>(x) >= *static_cast<const int*>(y);
}

std::vector<int> Values(const std::vector<void*>& items) {
  std::vector<int> out;
  for (void* p : items) out.push_back(*static_cast<int*>(p));
  return out;
}

TEST(SortPointersTest, SortsTheRangeOnly) {
  struct Case {
    std::vector<int> values;
    int16_t low;
    int16_t high;
    std::vector<int> expected;
  };
  // In the second case only 3, 9, 1 are sorted, to 1, 3, 9; the 5 and the 7 outside the range keep
  // their places.
  const Case cases[] = {
      {{5, 3, 9, 1, 7}, 1, 5, {1, 3, 5, 7, 9}},
      {{5, 3, 9, 1, 7}, 2, 4, {5, 1, 3, 9, 7}},
      {{5}, 1, 1, {5}},                  // one element
      {{5, 3, 9}, 3, 1, {5, 3, 9}},      // low > high changes nothing
      {{2, 2, 1, 2, 1}, 1, 5, {1, 1, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    std::vector<int> values = c.values;
    std::vector<void*> items;
    // The pointers refer into `values`, which must not be resized while they are in use.
    for (int& v : values) items.push_back(&v);
    SortPointers(items, c.low, c.high, NotBefore);
    EXPECT_EQ(Values(items), c.expected);
  }
}

TEST(SortPointersTest, LargestTableAndSortedInput) {
  std::vector<int> values(kMaxPointerIndex);
  std::mt19937 random(7);
  // Only 1000 distinct values for 16379 entries, so the sort meets many duplicates. The fixed seed
  // makes each run the same.
  for (int& v : values) v = static_cast<int>(random() % 1000);
  for (bool presorted : {false, true}) {
    SCOPED_TRACE(presorted);
    // The second pass orders the ints first, so the fresh pointer table is already sorted when the
    // sort begins.
    if (presorted) std::sort(values.begin(), values.end());
    std::vector<void*> items;
    for (int& v : values) items.push_back(&v);
    SortPointers(items, 1, kMaxPointerIndex, NotBefore);
    std::vector<int> sorted = Values(items);
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
  }
}

TEST(SortPointersTest, IndexesOutsideTheTableAreRangeViolations) {
  std::vector<int> values(4, 0);
  std::vector<void*> items;
  for (int& v : values) items.push_back(&v);
  const std::pair<int16_t, int16_t> ranges[] = {{0, 3}, {1, 5}, {-2, 2}};
  for (auto [low, high] : ranges) {
    SCOPED_TRACE(low);
    try {
      SortPointers(items, low, high, NotBefore);
      ADD_FAILURE();
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code(), kRangeError);
    }
  }
  // A relation that is not an order cannot walk off the table.
  try {
    // The answer is false even for the pivot itself, so the upward scan goes on until index 5,
    // past the four entries, raises.
    SortPointers(items, 1, 4, [](const void*, const void*) { return false; });
    ADD_FAILURE();
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kRangeError);
  }
}

}  // namespace
}  // namespace vesk
