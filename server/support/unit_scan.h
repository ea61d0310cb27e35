// Scanning UTF-16 text four units at a time. A piece of a document runs to
// tens of thousands of units, nearly all of which a scan passes over; these
// tests look at four units (one 64-bit word, one unit per 16-bit lane) in a
// few operations, and the scan looks at single units only where a word holds
// one it wants.
//
// A lane mask holds bit 15 of a lane exactly where that lane passes the test
// and no other bit; masks combine with &, | and ~ (then & kLaneHighBits).
#ifndef SERVER_SUPPORT_UNIT_SCAN_H_
#define SERVER_SUPPORT_UNIT_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace maravel {

inline constexpr uint64_t kLaneLowBits = 0x0001000100010001ull;
inline constexpr uint64_t kLaneHighBits = 0x8000800080008000ull;

// The four units from `units` as one word, the first unit in the lowest lane.
inline uint64_t LoadUnitWord(const char16_t* units) {
  static_assert(std::endian::native == std::endian::little, "lanes follow the units' order");
  uint64_t word;
  std::memcpy(&word, units, sizeof word);
  return word;
}

// The lanes whose unit is `unit` or above; `unit` is at most 0x8000.
inline constexpr uint64_t LanesAtLeast(uint64_t word, uint16_t unit) {
  // With bit 15 set first, no lane borrows from the next one.
  return (((word | kLaneHighBits) - kLaneLowBits * unit) | word) & kLaneHighBits;
}

// The lanes whose unit is `unit`.
inline constexpr uint64_t LanesEqual(uint64_t word, uint16_t unit) {
  const uint64_t difference = word ^ (kLaneLowBits * unit);
  // Bits 0 to 14 of a lane are added up without a carry into the next lane.
  const uint64_t nonzero =
      ((difference & ~kLaneHighBits) + ~kLaneHighBits) | difference;
  return ~nonzero & kLaneHighBits;
}

// The index of the lowest lane of a nonzero mask.
inline size_t FirstLane(uint64_t mask) { return static_cast<size_t>(std::countr_zero(mask)) / 16; }

// The first index at or after `from` whose unit is `unit`; npos when none.
inline size_t FindUnit(std::u16string_view text, char16_t unit, size_t from) {
  size_t i = from;
  for (; i + 4 <= text.size(); i += 4) {
    const uint64_t hits = LanesEqual(LoadUnitWord(text.data() + i), unit);
    if (hits != 0) return i + FirstLane(hits);
  }
  for (; i < text.size(); ++i) {
    if (text[i] == unit) return i;
  }
  return std::u16string_view::npos;
}

}  // namespace maravel

#endif  // SERVER_SUPPORT_UNIT_SCAN_H_
