// The line layout around the core's paragraphs: which breaks are kept,
// the empty lines added and taken out again, and the wrapping of a
// wrapped paragraph's translation at its own width and indentation.
#include "tools/translate/text_lines.h"

#include <string>

#include <gtest/gtest.h>

namespace translate_tool {
namespace {

const std::u16string kWrapped =
    u"  The old man was sitting by the window when his daughter came home\n"
    u"from work, and she told him that she had seen a new house near the\n"
    u"river.\n";

const std::u16string kWrappedOnOneLine =
    u"  The old man was sitting by the window when his daughter came home from work, and she told "
    u"him that she had seen a new house near the river.\n";

TEST(LineLayoutTest, DeliberateBreaksBecomeParagraphsAndWrapsStay) {
  const struct {
    const char* what;
    std::u16string text;
    std::u16string prepared;
  } cases[] = {
      {"a list of short lines", u"Item one\nItem two\nItem three\n", u"Item one\n\nItem two\n\nItem three\n"},
      {"a heading over its text", u"DESCRIPTION\n" + kWrapped, u"DESCRIPTION\n\n" + kWrappedOnOneLine},
      {"a wrapped paragraph goes on one line", kWrapped, kWrappedOnOneLine},
      {"a word hyphenated at the line end is joined", u"Read the ar-\nchive.\n", u"Read the archive.\n"},
      {"a word hyphenated as manual pages set it", u"Read the ar\u2010\n  chive now.\n",
       u"Read the archive now.\n"},
      {"justified blanks and tabs", u"    The old  man was sitting\tby the window when his daughter came\n    home.\n",
       u"    The old man was sitting by the window when his daughter came home.\n"},
      {"CR LF line ends", u"One\r\nTwo\r\n\r\nThree\r\n", u"One\r\n\r\nTwo\r\n\r\nThree\r\n"},
      {"no line end at the end", u"One\nTwo", u"One\n\nTwo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LineLayout layout;
    EXPECT_TRUE(layout.Prepare(c.text) == c.prepared);
    EXPECT_EQ(layout.changed(), c.text != c.prepared);
  }
}

TEST(LineLayoutTest, RestoreTakesTheAddedLinesOutAndWrapsAgain) {
  LineLayout layout;
  layout.Prepare(u"Heading\n" + kWrapped + u"\nOne\nTwo\n");
  // The core joined the wrapped paragraph into one line; the text's last
  // line end is the caller's.
  std::u16string out;
  ASSERT_TRUE(layout.Restore(
      u"Title\n\n  Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq "
      u"rrrr ssss tttt uuuu vvvv wwww xxxx yyyy zzzz.\n\nUno\n\nDos",
      &out));
  EXPECT_TRUE(out ==
              u"Title\n"
              u"  Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm\n"
              u"nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv wwww xxxx yyyy zzzz.\n"
              u"\nUno\nDos");
  for (size_t at = 0, end; at < out.size(); at = end + 1) {
    end = out.find(u'\n', at);
    if (end == std::u16string::npos) end = out.size();
    EXPECT_LE(ColumnWidth(std::u16string_view(out).substr(at, end - at)), 68u);
  }

  // A translation whose blank lines do not match is refused.
  EXPECT_FALSE(layout.Restore(u"Title Aaaa.\n\nUno\n\nDos", &out));
}

// A line standing alone in a text filled to a width (a paragraph's last
// line set apart, an option's description) is filled within the
// terminal's 80 columns when its translation grew past them, under its own
// indentation; short lines, and a text with no wrapped paragraph, stay as
// they are.
TEST(LineLayoutTest, ALoneLineThatGrewPastTheTerminalIsFilled) {
  const std::u16string lone =
      u"        Print the program's version and the copyright information, then exit.\n";
  LineLayout layout;
  const std::u16string long_translation_alone =
      u"        Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp "
      u"qqqq rrrr.\n";
  std::u16string alone;
  layout.Prepare(lone);
  ASSERT_TRUE(layout.Restore(long_translation_alone, &alone));
  EXPECT_TRUE(alone == long_translation_alone);

  layout.Prepare(kWrapped);  // the text is filled to a width
  ASSERT_TRUE(layout.Prepare(lone + u"\nShort line\n") == lone + u"\nShort line\n");
  const std::u16string long_translation =
      u"        Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp "
      u"qqqq rrrr.";
  const std::u16string short_translation =
      u"Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn oooo pppp qqqq rrrr";
  std::u16string out;
  ASSERT_TRUE(layout.Restore(long_translation + u"\n\n" + short_translation, &out));
  EXPECT_TRUE(out ==
              u"        Aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll mmmm nnnn\n"
              u"        oooo pppp qqqq rrrr.\n"
              u"\n" + short_translation);
}

TEST(LineLayoutTest, ColumnWidthCountsTabStopsAndSurrogatePairs) {
  const struct {
    const char* what;
    std::u16string text;
    size_t width;
  } cases[] = {
      {"empty", u"", 0},
      {"plain words", u"Read the file", 13},
      {"Cyrillic", u"\u0424\u0430\u0439\u043B", 4},
      {"a surrogate pair is one column", u"a\U0001F600b", 3},
      {"a tab goes on to the next stop", u"ab\tc", 9},
      {"a tab at a stop goes on a whole stop", u"abcdefgh\tc", 17},
      {"a tab after a surrogate pair", u"\U0001F600\tc", 9},
      {"a lone low half adds nothing", std::u16string(1, char16_t{0xDC00}) + u"ab", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ColumnWidth(c.text), c.width);
  }
}

// Line ends are found wherever they fall: lines of every length from one
// to nine units, with either kind of line end, each set apart.
TEST(LineLayoutTest, ShortLinesOfEveryLengthAreSetApart) {
  for (std::u16string end : {std::u16string(u"\n"), std::u16string(u"\r\n")}) {
    std::u16string text;
    std::u16string prepared;
    const char16_t* lines[] = {u"A", u"Be", u"Cat", u"Dogs", u"Eagle", u"Falcon", u"Gazelle", u"Hedgehog",
                               u"Ibex ibex"};
    for (const char16_t* line : lines) {
      text += line + end;
      prepared += line + end + (line == lines[8] ? u"" : end);
    }
    SCOPED_TRACE(end.size());
    LineLayout layout;
    EXPECT_TRUE(layout.Prepare(text) == prepared);
  }
}

}  // namespace
}  // namespace translate_tool
