/*
 * Checks ShortString at its limits: cutting to capacity, partial appends, unsigned byte order, and
 * range errors measured against the current length.
 */
#include "core/frame/short_string.h"

#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(ShortStringTest, CutsToCapacityAndKeepsBytes) {
  ShortString<4> s("abcdef");
  EXPECT_EQ(s.view(), "abcd");
  EXPECT_TRUE(s.full());
  EXPECT_FALSE(s.PushBack('x'));
  // Both bytes are above 0x7F, so a signed read would give negative values.
  ShortString<8> t("\xC0\xFF");
  EXPECT_EQ(t[0], 0xC0);
  EXPECT_EQ(t[1], 0xFF);
}

TEST(ShortStringTest, AppendReportsCut) {
  ShortString<5> s("ab");
  EXPECT_TRUE(s.Append("c"));
  // After "abc" two bytes of room remain, so "de" goes in and "f" is cut.
  EXPECT_FALSE(s.Append("def"));
  EXPECT_EQ(s.view(), "abcde");
}

TEST(ShortStringTest, OrderIsUnsignedBytesPrefixFirst) {
  struct Case { const char* a; const char* b; int expected; } cases[] = {
      {"abc", "abd", -1}, {"abc", "abc", 0}, {"abcd", "abc", 1},
      {"\x7F", "\x80", -1}, {"", "a", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    auto order = ShortString<10>(c.a) <=> ShortString<10>(c.b);
    int got = order < 0 ? -1 : (order > 0 ? 1 : 0);
    EXPECT_EQ(got, c.expected);
  }
}

TEST(ShortStringTest, OutOfRangeAccessIsRangeError) {
  // Two bytes in a capacity of three: index 2 and Truncate(3) fit the storage but pass the text's
  // length, so both throw.
  ShortString<3> s("ab");
  try {
    (void)s[2];
    FAIL() << "no range error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kRangeError);
  }
  EXPECT_THROW(s.Set(5, 'x'), RunTimeError);
  EXPECT_THROW(s.Truncate(3), RunTimeError);
  EXPECT_EQ(ShortString<3>().back(), 0);
}

}  // namespace
}  // namespace vesk
