// The 8-bit text format's reader and writer with the pass-through driver,
// which writes every word back unchanged: what the format itself keeps,
// moves and fills.
#include "core/formats/ansi_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/format_test_support.h"
#include "core/formats/text_markup.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/span_table.h"
#include "core/frame/translation_job.h"

namespace vesk {
namespace {

// Runs the format over `input` (the raw bytes of a memory block) with the
// pass-through driver and returns the bytes written.
std::string RunFormat(const std::string& input, bool file_job = false, bool spans = false) {
  return format_testing::RunPassThrough(input, [&](Stream* in, Stream* out) {
    return SetupPlainText(in, out, file_job, spans, false);
  });
}

std::string RunText(const std::string& text) { return RunFormat(text + '\0'); }

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* name;
  std::string input;
  std::string output;
};

TEST(AnsiTextTest, ReaderKeepsTheTextAndItsLineStructure) {
  const Case cases[] = {
      {"plain sentence", "Hello, world.", "Hello, world."},
      {"cp1251 punctuation", "\x97 \x85 \xB9 5 \x80", "\x97 \x85 \xB9 5 \x80"},
      {"Cyrillic words", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!", "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!"},
      {"guillemets", "\xABword\xBB text", "\xABword\xBB text"},
      {"typographic quotes", "\x93quoted\x94 text", "\x93quoted\x94 text"},
      {"hyphen at a line end joins the word", "A line-\r\nbreak.", "A linebreak."},
      {"soft hyphen at a line end", "A line\xAD\r\nbreak.", "A linebreak."},
      {"blank line", "One.\r\n\r\nTwo.", "One.\r\n\r\nTwo."},
      {"bare LF ends a line", "a\nb", "a b"},
      {"bare LF blank line stays LF", "a\n\nb", "a\n\nb"},
      {"numbered line", "1. First", "1. First"},
      {"rule line", "====\r\nText", "====\r\nText"},
      {"a line of three De is a rule", "\xC4\xC4\xC4\r\nText", "\xC4\xC4\xC4\r\nText"},
      {"a line of En is a rule", "\xCD\xCD\xCD\xCD\nText", "\xCD\xCD\xCD\xCD\nText"},
      {"De starting a word is text", "Text\r\n\xC4\xE0 yes", "Text \xC4\xE0 yes"},
      {"En starting a word is text", "\xCD\xE5\xF2 no", "\xCD\xE5\xF2 no"},
      {"two De and a word is text", "\xC4\xC4 x", "\xC4\xC4 x"},
      {"three De and more is text", "\xC4\xC4\xC4x", "\xC4\xC4\xC4x"},
      {"a brace without a marker stays", "a {x} b", "a {x} b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunText(c.input), c.output);
  }
}

TEST(AnsiTextTest, MarkersSwitchTranslationAndTheContinuousMode) {
  const Case cases[] = {
      {"text between TROFF and TRON is copied, markers are not",
       "one {TROFF}two  three{TRON} four", "one two  three four"},
      {"lower-case marker", "one {troff}two,three", "one two,three"},
      {"copy to the end", "ab.{TrOff}  x\r\n  y", "ab.  x\r\n  y"},
      {"line end before the marker is kept", "a\r\n{TROFF}x{TRON}b", "a\r\nx b"},
      {"a blank line before the marker is kept once", "a\r\n\r\n{TROFF}x", "a\r\n\r\nx"},
      {"TRON outside a copy does nothing", "a {TRON}b", "a b"},
      {"a continuous-mode marker inside a copy is not copied", "a {TROFF}x{ContOn}y{TRON}",
       "a xy"},
      // In the continuous mode the first line is a paragraph of its own too.
      {"every line is a paragraph in the continuous mode", "{ContOn}\r\na\r\nb", "a\r\nb"},
      {"dots shrink to one", "{ContOn}a ..... b", "a. b"},
      {"the mode ends at the next numbered line",
       "{ContOn}a\r\n{ContOff}bb\r\nc\r\n1. d\r\ne", "a\r\nbb\r\nc\r\n1. d e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunText(c.input), c.output);
  }
}

TEST(AnsiTextTest, ADotAfterContOffDoesNotRestartTheContinuousMode) {
  // The mode switched off stays in force until the numbered line, and ends
  // there even after a dot.
  EXPECT_EQ(RunText("{ContOn}a\r\n{ContOff}bb.\r\nc\r\n1. d\r\ne\r\nf"),
            "a\r\nbb.\r\nc\r\n1. d e\r\nf");
}

TEST(AnsiTextTest, WriterFillsLinesAtSeventyColumns) {
  std::string words = Repeat("word ", 20);  // 100 columns
  std::string out = RunText(words);
  std::string expected = Repeat("word ", 13) + "word\r\n" + Repeat("word ", 6);
  expected.pop_back();
  EXPECT_EQ(out, expected);
  // The lines of an indented paragraph keep its margin when they wrap.
  out = RunText("Text\r\n\r\n    a\r\n    " + words);
  EXPECT_EQ(out, "Text\r\n\r\n    a" + Repeat(" word", 13) + "\r\n    word" + Repeat(" word", 6));
  // A word "-x" that wraps leaves its hyphen at the end of the old line.
  out = RunText(Repeat("x", 68) + " -\xFE\xE7");
  EXPECT_EQ(out, Repeat("x", 68) + "-\r\n\xFE\xE7");
  // An option name is carried whole: it wraps with its hyphen.
  out = RunText(Repeat("x", 68) + " -yz");
  EXPECT_EQ(out, Repeat("x", 68) + "\r\n-yz");
}

TEST(AnsiTextTest, ControlBytesOfAFileJobAreCarriedThrough) {
  const Case cases[] = {
      {"NUL between words", std::string("a\0b c", 5), std::string("a\0 b c", 6)},
      {"end-of-file mark at the end", "Text.\x1A", "Text.\x1A"},
      {"several", std::string("x\0\0\x1Ay", 5), std::string("x\0\0\x1A y", 6)},
      // No caller writes a file job's last line end back: the format does.
      {"last line end", "Text.\r\n", "Text.\r\n"},
      {"last LF and a blank line", "One.\n\nTwo.\n\n", "One.\n\nTwo.\n\n"},
      {"a text of one line end", "\n", "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunFormat(c.input, true), c.output);
  }
  // A memory block ends at its first zero.
  EXPECT_EQ(RunFormat(std::string("a\0b", 3), false), "a");
}

TEST(AnsiTextTest, LongRunsAndManyBlankLinesKeepEveryCharacter) {
  for (size_t blank : {40000u, 70000u}) {
    SCOPED_TRACE(blank);
    // Compared whole: a diff of so many lines would not be readable.
    EXPECT_TRUE(RunText("a" + Repeat("\r\n", blank + 1) + "b") == "a" + Repeat("\r\n", blank + 1) + "b");
    EXPECT_TRUE(RunText("a" + Repeat("\n", blank + 1) + "b") == "a" + Repeat("\n", blank + 1) + "b");
  }
  std::string out = RunText(std::string(80000, '=') + "\r\nText");
  size_t count = 0;
  for (char c : out) count += c == '=';
  EXPECT_EQ(count, 80000u);
  EXPECT_NE(out.find("Text"), std::string::npos);
  EXPECT_EQ(RunText(std::string(40000, ' ') + "Deep."), std::string(100, ' ') + "Deep.");
}

TEST(AnsiTextTest, SpanJobEndsWithAZeroByteAndBothTables) {
  std::string out = RunFormat(std::string("Hi there.") + '\0', false, true);
  std::string text = "Hi there.";
  ASSERT_GE(out.size(), text.size() + 1);
  EXPECT_EQ(out.substr(0, text.size()), text);
  std::string table("\x02\x00"
                    "\x00\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00"
                    "\x03\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00",
                    26);
  EXPECT_EQ(out.substr(text.size()), std::string("\x00", 1) + table + table);
}

std::string WriteWords(bool marks_on, const std::vector<std::pair<std::string, uint16_t>>& calls) {
  g_job_flags = JobFlags();
  g_job_flags.alternatives = 1;
  InitEmptySpanTable(g_span_tables.translation);
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
  PlainTextWriter writer(out.get(), marks_on);
  for (const auto& [word, flags] : calls) writer.PutWord(word, nullptr, flags);
  writer.FlushWriter();
  return std::string(reinterpret_cast<const char*>(out->data()), out->GetSize());
}

TEST(AnsiTextTest, AlternativesAreMarkedWithTwoLengthBytes) {
  struct AlternativesCase {
    const char* name;
    bool marks_on;
    std::vector<std::pair<std::string, uint16_t>> calls;
    std::string output;
  };
  const AlternativesCase cases[] = {
      {"length of the word, high byte 0", true,
       {{"word", 4 | 16}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       std::string("word\x03\x04\x00" "alt1|alt2\x04", 17)},
      {"zero length", true,
       {{"word", 4}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       std::string("word\x03\x00\x00" "alt1|alt2\x04", 17)},
      {"brackets without the option", false,
       {{"word", 4 | 16}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       "word[alt1|alt2]"},
      // A group is never broken across lines, however long the line is.
      {"the line breaks before the word, not inside the group", true,
       {{std::string(66, 'x'), 4}, {"word", 4 | 16}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       std::string(66, 'x') + "\r\nword" + std::string("\x03\x04\x00", 3) + "alt1|alt2\x04"},
  };
  for (const AlternativesCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteWords(c.marks_on, c.calls), c.output);
  }
}

}  // namespace
}  // namespace vesk
