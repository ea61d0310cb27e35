#include "server/support/codepages/text_conversion.h"

#include <climits>
#include <string>

#include "gtest/gtest.h"
#include "platform/code_page.h"

namespace maravel {
namespace {

TEST(TextConversionTest, ZeroCharactersInside) {
  // A narrow text ends at its first zero byte; a wide one keeps every unit.
  EXPECT_EQ(NarrowToWide(std::string("ab\0cd", 5), 1252), u"ab");
  EXPECT_EQ(WideToNarrow(std::u16string(u"ab\0cd", 5), 1252), std::string("ab\0cd", 5));
  EXPECT_EQ(NarrowToWide("", 1252), u"");
  EXPECT_EQ(WideToNarrow(u"", 1252), "");
}

// A zero unit is found wherever it stands in a long text, and units that
// only have a zero byte (U+0100, U+0041) are no zero unit.
TEST(TextConversionTest, TextBeforeZeroStopsAtTheFirstZeroUnit) {
  const std::u16string text = u"\u0100A\u4100\u0416bcdefghij";
  EXPECT_EQ(TextBeforeZero(text), text);
  EXPECT_EQ(TextBeforeZero(u""), u"");
  for (size_t at = 0; at <= text.size(); ++at) {
    SCOPED_TRACE(at);
    std::u16string with_zero = text;
    with_zero.insert(at, 1, u'\0');
    with_zero += std::u16string(1, u'\0') + u"tail";
    EXPECT_EQ(TextBeforeZero(with_zero), text.substr(0, at));
  }
}

TEST(TextConversionTest, NamedCodePages) {
  const struct {
    int32_t code_page;
    std::string narrow;
    std::u16string wide;
  } cases[] = {
      {1252, "Caf\xE9 \x80", u"Caf\u00E9 \u20AC"},
      {1251, "\xCC\xE8\xF0", u"\u041C\u0438\u0440"},
      {65001, "\xD0\x9C\xE2\x82\xAC", u"\u041C\u20AC"},
      {932, "\x93\xFA", u"\u65E5"},
      {936, "\xD6\xD0", u"\u4E2D"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(NarrowToWide(c.narrow, c.code_page), c.wide);
    EXPECT_EQ(WideToNarrow(c.wide, c.code_page), c.narrow);
  }
  // No signature either way.
  EXPECT_EQ(WideToNarrow(u"a", 65001), "a");
  EXPECT_EQ(NarrowToWide("\xEF\xBB\xBF" "a", 65001), u"\uFEFFa");
  EXPECT_EQ(WideToNarrow(u"\u0416", 1252), "?");
}

// Puts the default ANSI code page back, also when a test stops early.
struct AnsiCodePageGuard {
  ~AnsiCodePageGuard() { platform::SetAnsiCodePage(1252); }
};

TEST(TextConversionTest, AnsiFollowsTheProcessCodePage) {
  AnsiCodePageGuard guard;
  EXPECT_EQ(AnsiToWide("\xC0"), u"\u00C0");
  EXPECT_EQ(WideToAnsi(u"\u0410"), "?");
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  EXPECT_EQ(AnsiToWide("\xC0"), u"\u0410");
  EXPECT_EQ(WideToAnsi(u"\u0410"), "\xC0");
}

TEST(TextConversionTest, Utf16CodePages) {
  EXPECT_TRUE(IsUtf16CodePage(1200));
  EXPECT_TRUE(IsUtf16CodePage(1201));
  EXPECT_FALSE(IsUtf16CodePage(65001));
  EXPECT_FALSE(IsUtf16CodePage(1252));
}

TEST(TextConversionTest, WideToInt) {
  const std::pair<std::u16string, int32_t> cases[] = {
      {u"", 0},          {u" 42abc", 42},         {u"-7", -7},          {u"abc", 0},
      {u"+15", 15},      {u"\t\n 8", 8},          {u"- 1", 0},          {u"007", 7},
      {u"2147483647", INT_MAX},  {u"2147483648", INT_MAX},  {u"-2147483648", INT_MIN},
      {u"99999999999999999999", INT_MAX},  {u"-99999999999999999999", INT_MIN},
      {u"\u00A012", 0},  // only ASCII white space is skipped
  };
  for (const auto& [text, value] : cases) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    EXPECT_EQ(WideToInt(text), value);
  }
  EXPECT_EQ(NoOperation(), 0);
}

}  // namespace
}  // namespace maravel
