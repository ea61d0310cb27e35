/*
 * Checks the three-way comparisons and the minimum on small fixed inputs, with the cases chosen
 * around prefixes, letter case and bytes above 0x7F.
 */
#include "core/frame/io/compare.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(CompareTest, Strings) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case cases[] = {
      {"abc", "abd", kLess},   {"abc", "abc", kEqual}, {"abcd", "abc", kGreater},
      {"", "", kEqual},        {"", "a", kLess},       {"B", "a", kLess},  // case-sensitive
      {"\xE0", "z", kGreater},  // unsigned bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + "|" + c.b);
    EXPECT_EQ(CompareStrings3(c.a, c.b), c.result);
  }
}

TEST(CompareTest, Blocks) {
  const uint8_t a[] = {1, 2, 0x80, 4};
  // The third bytes decide: 0x80 is above 0x7F only as unsigned values. The last pair, 4 and 9,
  // points the other way, so the four-byte comparison also shows that the first difference wins.
  const uint8_t b[] = {1, 2, 0x7F, 9};
  EXPECT_EQ(CompareBlocks3(a, b, 0), kEqual);
  EXPECT_EQ(CompareBlocks3(a, b, 2), kEqual);
  EXPECT_EQ(CompareBlocks3(a, b, 3), kGreater);
  EXPECT_EQ(CompareBlocks3(b, a, 4), kLess);
}

TEST(CompareTest, Min16) {
  EXPECT_EQ(Min16(3, 5), 3);
  EXPECT_EQ(Min16(5, 3), 3);
  EXPECT_EQ(Min16(0xFFFF, 0x8000), 0x8000);
}

}  // namespace
}  // namespace vesk
