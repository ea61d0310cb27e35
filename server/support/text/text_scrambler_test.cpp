/*
 * Checks the scrambler by exact results for single units, by round trips over random texts and by
 * tables for the separate steps. The step tables pin down index arithmetic that a round trip alone
 * would not, since a changed step can still be undone by its equally changed inverse.
 */
#include "server/support/text/text_scrambler.h"

#include <random>
#include <string>

#include "gtest/gtest.h"

namespace maravel {
namespace {

TEST(TextScramblerTest, OneUnit) {
  // With one unit no swap moves anything, so only the additions show. For 0xFFFF the checksum is
  // 0, as 65535 = 255 * 257, and the scrambled unit wraps to 61.
  for (char16_t c : {u'c', u'\0', u'\xFFFF', u'\x0101', u'\xFFC0'}) {
    SCOPED_TRACE(static_cast<int>(c));
    std::u16string text(1, c);
    ScrambleText(text);
    const uint16_t a = c % 257;
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(text[0], static_cast<char16_t>(c + a + 62));
    EXPECT_EQ(text[1], static_cast<char16_t>(a + 62));
    UnscrambleText(text);
    EXPECT_EQ(text, std::u16string(1, c));
  }
}

TEST(TextScramblerTest, ShortTextsLeftAlone) {
  std::u16string empty;
  ScrambleText(empty);
  EXPECT_TRUE(empty.empty());
  UnscrambleText(empty);
  EXPECT_TRUE(empty.empty());
  std::u16string one = u"x";
  UnscrambleText(one);
  EXPECT_EQ(one, u"x");
}

TEST(TextScramblerTest, ScrambledTextIsUnreadable) {
  std::u16string text = u"Hello, world";
  ScrambleText(text);
  EXPECT_EQ(text.size(), 13u);
  EXPECT_EQ(text.find(u"Hello"), std::u16string::npos);
  // The units sum to 1128, which leaves 100 modulo 257, so the last unit is 162.
  EXPECT_EQ(text.back(), static_cast<char16_t>(TextChecksum(u"Hello, world") + 62));
}

TEST(TextScramblerTest, RoundTripOverRandomTexts) {
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> unit(0, 0xFFFF);
  // Odd and even lengths take different bounds in the swapping steps, so every length up to 70 is
  // tried.
  for (size_t length = 1; length <= 70; ++length) {
    for (int sample = 0; sample < 20; ++sample) {
      std::u16string original;
      for (size_t i = 0; i < length; ++i) original.push_back(static_cast<char16_t>(unit(random)));
      std::u16string text = original;
      ScrambleText(text);
      ASSERT_EQ(text.size(), length + 1);
      UnscrambleText(text);
      ASSERT_EQ(text, original) << "length " << length;
    }
  }
}

TEST(TextScramblerTest, Steps) {
  const struct {
    std::u16string in, pairs, halves, interleaved;
  } cases[] = {
      {u"abcdefgh", u"badcefgh", u"efgdabch", u"bdfhecga"},
      {u"abcde", u"bacde", u"decab", u"bdcae"},
      {u"a", u"a", u"a", u"a"},
      {u"ab", u"ba", u"ab", u"ba"},
      {u"", u"", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    std::u16string text = c.in;
    SwapPairs(text);
    EXPECT_EQ(text, c.pairs);
    text = c.in;
    SwapHalves(text);
    EXPECT_EQ(text, c.halves);
    text = c.in;
    InterleaveSwap(text, true);
    EXPECT_EQ(text, c.interleaved);
    // Starts from the interleaved text, not from c.in, to show that the downward pass undoes the
    // upward one.
    InterleaveSwap(text, false);
    EXPECT_EQ(text, c.in);
  }
  EXPECT_EQ(TextChecksum(std::u16string(2, u'\xFFFF')), (2u * 0xFFFF) % 257);
}

TEST(TextScramblerTest, Rotations) {
  EXPECT_EQ(Rotate16(0x8001, true, 1), 0x0003);
  EXPECT_EQ(Rotate16(0x8001, false, 1), 0xC000);
  EXPECT_EQ(Rotate32(0x80000001u, true, 4), 0x00000018u);
  // 0x81 >> 4 is 0x08 and 0x81 << 4 is 0x810; the cast to eight bits drops the high part and
  // leaves 0x18.
  EXPECT_EQ(Rotate8(0x81, false, 4), 0x18);
  EXPECT_EQ(Rotate8(0x81, true, 8), 0x81);
  std::u16string text = u"abc";
  RotateUnits16(text);
  RotateUnits32(text);
  RotateUnits8(text);
  EXPECT_EQ(text, u"abc");
}

}  // namespace
}  // namespace maravel
