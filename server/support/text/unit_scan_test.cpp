/*
 * Compares the eight-lane operations with plain one-unit code. The first test sweeps unit values
 * through several ranges and checks each lane mask and the first clear lane; the second checks
 * FindUnit against a table and against the standard find.
 */
#include "server/support/text/unit_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace maravel {
namespace {

TEST(UnitScanTest, RangeLanesOfEightUnitsMatchTheTestOfEachUnit) {
  // The last two ranges end at 0xFFFF, so low + count would wrap to 0 in 16 bits; the subtracting
  // test never forms that sum.
  const struct {
    uint16_t low;
    uint16_t count;
  } kRanges[] = {{0x20, 0x5F}, {0xA0, 0x2028 - 0xA0}, {0, 1}, {0xFFFF, 1}, {0x8000, 0x8000}};
  for (const auto& range : kRanges) {
    for (uint32_t value = 0; value <= 0xFFFF; value += 7) {
      char16_t units[8];
      for (int lane = 0; lane < 8; ++lane) units[lane] = static_cast<char16_t>(value + 911 * lane);
      const LaneMasks masks = LanesInRange(LoadUnitVector(units), range.low, range.count);
      size_t first_clear = 8;
      for (int lane = 0; lane < 8; ++lane) {
        // The cast restores the 16-bit wrap: 0x10 - 0x20 is -16 as an int, which would pass as
        // below the count, but 0xFFF0 does not.
        const bool inside = static_cast<uint16_t>(units[lane] - range.low) < range.count;
        ASSERT_EQ(masks[lane], inside ? -1 : 0) << range.low << " " << value << " " << lane;
        if (!inside && first_clear == 8) first_clear = static_cast<size_t>(lane);
      }
      ASSERT_EQ(FirstClearLane(masks), first_clear);
      // The eight units all differ, so exactly one lane is clear here.
      ASSERT_EQ(FirstClearLane(LoadUnitVector(units) != SplatUnit(units[first_clear % 8])),
                first_clear % 8);
    }
  }
  const LaneMasks kAllSet = {-1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(FirstClearLane(kAllSet), 8u);
}

TEST(UnitScanTest, FindUnitFindsTheFirstFromWhereItStarts) {
  // Texts under eight units from the start are scanned singly; the 1001-unit ones take 125 vectors
  // and leave one unit over.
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
      {"second of two in one vector", u"ab&d&fghij", 3, 4},
      {"from past the end", u"abc&", 9, std::u16string::npos},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindUnit(c.text, u'&', c.from), c.expected);
    EXPECT_EQ(FindUnit(c.text, u'&', c.from), c.text.find(u'&', c.from));
  }
}

}  // namespace
}  // namespace maravel
