// Scanning UTF-16 text eight units at a time. A piece of a document runs to
// tens of thousands of units, nearly all of which a scan passes over; a test
// of eight units at once (one vector, one unit per 16-bit lane) takes a few
// operations, and the scan looks at single units only where a vector holds
// one it wants.
#ifndef SERVER_SUPPORT_TEXT_UNIT_SCAN_H_
#define SERVER_SUPPORT_TEXT_UNIT_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace maravel {

// Eight units in one vector, the first unit in lane 0. Operators work lane
// by lane; a comparison gives LaneMasks with all bits of a lane set where it
// holds. Subtraction wraps, so a range is tested as `units - low < count`.
typedef uint16_t UnitVector __attribute__((vector_size(16)));
typedef int16_t LaneMasks __attribute__((vector_size(16)));

// `unit` in every lane. Operands of the operators below are whole vectors
// made with it, never single values.
inline UnitVector SplatUnit(uint16_t unit) {
  return UnitVector{unit, unit, unit, unit, unit, unit, unit, unit};
}

// The eight units from `units`, which need not be aligned.
inline UnitVector LoadUnitVector(const char16_t* units) {
  static_assert(std::endian::native == std::endian::little, "lanes follow the units' order");
  UnitVector vector;
  std::memcpy(&vector, units, sizeof vector);
  return vector;
}

// The lanes whose unit is at least `low` and below `low + count`.
inline LaneMasks LanesInRange(UnitVector units, uint16_t low, uint16_t count) {
  return (units - SplatUnit(low)) < SplatUnit(count);
}

// The first lane of `masks` that is clear, or 8 when all are set.
inline size_t FirstClearLane(LaneMasks masks) {
#if defined(__SSE2__)
  // One bit per byte of the vector, two per lane.
  typedef char ByteVector __attribute__((vector_size(16)));
  const unsigned bits = static_cast<unsigned>(__builtin_ia32_pmovmskb128((ByteVector)masks));
  if (bits == 0xFFFF) return 8;
  return static_cast<size_t>(std::countr_zero(~bits)) / 2;
#else
  uint64_t halves[2];
  std::memcpy(halves, &masks, sizeof halves);
  if (~halves[0] != 0) return static_cast<size_t>(std::countr_zero(~halves[0])) / 16;
  if (~halves[1] != 0) return 4 + static_cast<size_t>(std::countr_zero(~halves[1])) / 16;
  return 8;
#endif
}

// The first index at or after `from` whose unit is not plain, or the text's
// size when there is none: `plain_lanes` tests eight units at once (the
// lanes of plain units set), `plain` a single unit (the last few).
template <typename PlainLanes, typename Plain>
size_t SkipPlainUnits(std::u16string_view text, size_t from, PlainLanes plain_lanes, Plain plain) {
  size_t i = from;
  for (; i < text.size() && text.size() - i >= 8; i += 8) {
    const size_t lane = FirstClearLane(plain_lanes(LoadUnitVector(text.data() + i)));
    if (lane < 8) return i + lane;
  }
  while (i < text.size() && plain(text[i])) ++i;
  return i;
}

// The first index at or after `from` whose unit is `unit`; npos when none.
inline size_t FindUnit(std::u16string_view text, char16_t unit, size_t from) {
  const size_t at = SkipPlainUnits(
      text, from, [unit](UnitVector units) { return units != SplatUnit(unit); },
      [unit](char16_t other) { return other != unit; });
  return at < text.size() ? at : std::u16string_view::npos;
}

}  // namespace maravel

#endif  // SERVER_SUPPORT_TEXT_UNIT_SCAN_H_
