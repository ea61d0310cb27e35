// The letter class of the Unicode character classes as a table of code-point
// ranges. The table is generated (tools/gen_unicode_alpha_ranges.py) from the
// Unicode Character Database and committed; it is constant data, ready
// before the main function.
#ifndef SERVER_LANGTABLES_UNICODE_ALPHA_RANGES_H_
#define SERVER_LANGTABLES_UNICODE_ALPHA_RANGES_H_

#include <cstddef>

namespace maravel {

// The code points `first` to `last`, both included.
struct UnicodeRange {
  char16_t first;
  char16_t last;
};

// Sorted by code point; the ranges neither overlap nor touch.
extern const UnicodeRange kUnicodeAlphaRanges[];
extern const size_t kUnicodeAlphaRangeCount;

}  // namespace maravel

#endif  // SERVER_LANGTABLES_UNICODE_ALPHA_RANGES_H_
