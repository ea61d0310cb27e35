/*
 * Checks the four-lane word tests, and the scan built on them, against plain one-unit-at-a-time
 * answers. The lane masks are compared with the mask ExpectedMask builds from a simple predicate,
 * for each unit value in each lane. The scan is compared with fixed indexes and with the standard
 * string search.
 */
#include "server/support/unit_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace maravel {
namespace {

uint64_t WordOf(char16_t a, char16_t b, char16_t c, char16_t d) {
  const char16_t units[4] = {a, b, c, d};
  return LoadUnitWord(units);
}

// The mask a lane-by-lane test gives for `word`.
template <typename Test>
uint64_t ExpectedMask(uint64_t word, Test test) {
  uint64_t mask = 0;
  for (int lane = 0; lane < 4; ++lane) {
    if (test(static_cast<uint16_t>(word >> (16 * lane)))) mask |= uint64_t{0x8000} << (16 * lane);
  }
  return mask;
}

// Every unit value in every lane, beside neighbours that would borrow or
// carry into it if the lanes were not kept apart.
TEST(UnitScanTest, LaneMasksMatchTheTestOfEachUnit) {
  // The bounds stop at 0x8000, the highest that LanesAtLeast accepts; equality has no such limit,
  // so its list goes on to 0xFFFF.
  const uint16_t kBounds[] = {0x0000, 0x0001, 0x0020, 0x007F, 0x00A0, 0x2028, 0x8000};
  const uint16_t kEqual[] = {0x0000, 0x0026, 0x003C, 0x00A0, 0x2026, 0x7FFF, 0x8000, 0xFFFF};
  const char16_t kNeighbours[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0xFFFF};
  for (char16_t neighbour : kNeighbours) {
    for (int lane = 0; lane < 4; ++lane) {
      // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the loop
      // would not end.
      for (uint32_t value = 0; value <= 0xFFFF; ++value) {
        char16_t units[4] = {neighbour, neighbour, neighbour, neighbour};
        units[lane] = static_cast<char16_t>(value);
        const uint64_t word = LoadUnitWord(units);
        for (uint16_t bound : kBounds) {
          ASSERT_EQ(LanesAtLeast(word, bound),
                    ExpectedMask(word, [bound](uint16_t u) { return u >= bound; }))
              << "at least " << bound << ", value " << value << ", lane " << lane;
        }
        for (uint16_t unit : kEqual) {
          ASSERT_EQ(LanesEqual(word, unit),
                    ExpectedMask(word, [unit](uint16_t u) { return u == unit; }))
              << "equal " << unit << ", value " << value << ", lane " << lane;
        }
      }
    }
  }
  // Lanes 2 and 3 both match, so bits 47 and 63 are set; the lowest is 47, and 47 / 16 gives 2.
  EXPECT_EQ(FirstLane(LanesEqual(WordOf(u'a', u'b', u'&', u'&'), u'&')), 2u);
}

TEST(UnitScanTest, FindUnitFindsTheFirstFromWhereItStarts) {
  // In "abcdef&gh&" the first word has no hit and the second, from index 4, has one in lane 2,
  // giving 4 + 2 = 6. With 1001 units, 250 words cover indexes 0 to 999 and index 1000 is left to
  // the single-unit loop.
  const struct {
    const char* name;
    std::u16string text;
    size_t from;
    size_t expected;
  } kCases[] = {
      {"empty", u"", 0, std::u16string::npos},
      {"in the tail", u"abc&", 0, 3},
      {"in a word", u"abcdef&gh&", 0, 6},
      {"after the start", u"&bcdef&gh&", 1, 6},
      {"at the start", u"&bcdef&gh&", 6, 6},
      {"last of many", std::u16string(1000, u'x') + u"&", 0, 1000},
      {"none", std::u16string(1001, u'x'), 0, std::u16string::npos},
      {"from the end", u"abc&", 4, std::u16string::npos},
      {"a unit whose low byte matches is no hit", u"\u0126\u2600&", 0, 2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUnit(c.text, u'&', c.from), c.expected);
    EXPECT_EQ(FindUnit(c.text, u'&', c.from), c.text.find(u'&', c.from));
  }
}

}  // namespace
}  // namespace maravel
