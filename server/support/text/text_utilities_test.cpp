/*
 * Table-driven checks of the text helpers, with the edge cases as rows: blank pieces, broken
 * placeholders, letters outside ASCII. The search tests run the narrow and the wide form on the
 * same data. One further test uses texts on both sides of the length at which the search changes
 * its method.
 */
#include "server/support/text/text_utilities.h"

#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace maravel {
namespace {

// The row with an embedded NUL gives its length, 4, because a string built from the bare literal
// would end at the NUL.
TEST(TextUtilitiesTest, NormalizeLineBreaks) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"a\rb", u"a\nb"},          {u"a\r\nb", u"a\nb"},   {u"a\n\rb", u"a\n\nb"},
      {u"\r\r\n\n", u"\n\n\n"},    {u"", u""},             {u"x\r", u"x\n"},
      {std::u16string(u"a\0\rb", 4), std::u16string(u"a\0\nb", 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.in.begin(), c.in.end()));
    EXPECT_EQ(NormalizeLineBreaks(c.in), c.out);
  }
}

TEST(TextUtilitiesTest, FormatPlaceholders) {
  const struct {
    std::string format;
    std::vector<std::string_view> arguments;
    std::string out;
  } cases[] = {
      {"<1> to <2>", {"en", "ru"}, "en to ru"},
      {"<2> von <1>", {"en", "ru"}, "ru von en"},
      {"<1>", {"x<2>y<1>"}, "x<2>y<1>"},  // argument text is never searched
      {"", {}, ""},
      {"plain", {"a"}, "plain"},
      {"<1><2><3><4><5><6><7><8><9>", {"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "abcdefghi"},
      {"<1>-<1>", {"q"}, "q-q"},
      {"a<1>", {"long argument text"}, "along argument text"},
      // A '<' that begins no placeholder, or one with no argument, stays.
      {"<0> <1>", {"a"}, "<0> a"},
      {"<a> <1>", {"a"}, "<a> a"},
      {"<1x <1>", {"a"}, "<1x a"},
      {"x<", {"a"}, "x<"},
      {"x<1", {"a"}, "x<1"},
      {"<", {}, "<"},
      {"<1> <2> <3>", {"a"}, "a <2> <3>"},
      {"<1> to <2>", {}, "<1> to <2>"},
      // After each '<' the search goes on two characters further.
      {"<<1>", {"a"}, "<<1>"},
      {"a < b <1>", {"z"}, "a < b z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(FormatPlaceholders(c.format, c.arguments), c.out);
  }
  // A braced list picks the initializer_list overload; the vectors in the table go to the span
  // overload.
  EXPECT_EQ(FormatPlaceholders("<1> to <2>", {"en", "ru"}), "en to ru");
  // A format cut short of its end never reads the bytes after it.
  const std::string backing = "ab<1>";
  // The view ends just before the '>' in the backing string. With '<' at 2, at + 2 equals the size
  // 4 and the search stops there.
  EXPECT_EQ(FormatPlaceholders(std::string_view(backing.data(), 4), {"X"}), "ab<1");
}

TEST(TextUtilitiesTest, AddTrimmedPiece) {
  std::vector<std::u16string> list;
  AddTrimmedPiece(list, u"");
  AddTrimmedPiece(list, u"   ");
  EXPECT_TRUE(list.empty());
  AddTrimmedPiece(list, u"  a b  ");
  AddTrimmedPiece(list, u"\tc\t");
  EXPECT_EQ(list, (std::vector<std::u16string>{u"a b", u"\tc\t"}));
}

TEST(TextUtilitiesTest, SplitAtCharacter) {
  using List = std::vector<std::u16string>;
  // In " , ,x" both pieces before the last separator are blank, so the list is still empty after
  // the loop and the whole text comes back. In "a,,b" the empty middle piece is just dropped.
  const struct {
    std::u16string text;
    List out;
  } cases[] = {
      {u"a,b", {u"a", u"b"}},
      {u" a , b ,c", {u"a", u"b", u"c"}},
      {u"  lone  ", {u"  lone  "}},
      {u",word", {u",word"}},
      {u" , ,x", {u" , ,x"}},
      {u"a,", {u"a"}},
      {u"a,,b", {u"a", u"b"}},
      {u"", {u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(SplitAtCharacter(c.text, u','), c.out);
  }
}

TEST(TextUtilitiesTest, FindNoCase) {
  // '[' and '{' differ by 0x20, as a capital and its small letter do, and so do the bytes C9 and
  // E9. These rows fail if the folding reaches beyond A to Z.
  const struct {
    std::string text, pattern;
    int32_t at;
  } cases[] = {
      {"hello", "LO", 3}, {"hello", "", -1},     {"", "a", -1},      {"HeLLo", "ello", 1},
      {"abc", "abcd", -1}, {"a[b", "{", -1},     {"\xC9t\xE9", "\xE9", 2},
      {"\xC9t\xE9", "\xC9T", 0},                 {"xyz", "Q", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.pattern);
    EXPECT_EQ(FindNoCase(c.text, c.pattern), c.at);
    // Where char is signed, bytes from 0x80 up widen to 0xFF80 and above. Text and pattern widen
    // alike, so the expected positions hold for both forms.
    EXPECT_EQ(FindNoCaseW(std::u16string(c.text.begin(), c.text.end()),
                          std::u16string(c.pattern.begin(), c.pattern.end())),
              c.at);
  }
  EXPECT_EQ(FindNoCaseW(u"\u0416abc", u"\u0436"), -1);
}

// Long texts take the in-place search; it must agree with the copying one.
TEST(TextUtilitiesTest, FindNoCaseLongTextsAgree) {
  std::string text(2500, 'x');
  text.replace(2200, 5, "NeEdL");
  EXPECT_EQ(FindNoCase(text, "needl"), 2200);
  EXPECT_EQ(FindNoCase(text, "NEEDLE"), -1);
  // The remaining 1000 characters are few enough for the lower-cased copy, and the match moves
  // from 2200 to 700.
  EXPECT_EQ(FindNoCase(text.substr(1500), "needl"), 700);
  std::u16string wide(text.begin(), text.end());
  EXPECT_EQ(FindNoCaseW(wide, u"nEEdl"), 2200);
  EXPECT_EQ(FindNoCaseW(wide.substr(1500), u"nEEdl"), 700);
  EXPECT_EQ(FindNoCase(text, "xXx"), 0);
  EXPECT_EQ(FindNoCase(text, "l" + std::string(4, 'X')), 2204);
}

}  // namespace
}  // namespace maravel
