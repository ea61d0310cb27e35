#include "core/formats/unicode_text.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/format_test_support.h"
#include "core/formats/text_markup.h"
#include "core/frame/io/memory_stream.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/text_input.h"
#include "core/frame/translation_job.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

std::string Bytes(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

std::u16string Units(const std::string& bytes) {
  std::u16string out;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    out.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                        (static_cast<uint8_t>(bytes[i + 1]) << 8)));
  }
  return out;
}

// Runs the format over `input` (the raw bytes of a memory block) with the
// pass-through driver, which writes every word back unchanged, and returns
// the bytes written.
std::string RunFormat(const std::string& input, bool file_job = false, bool spans = false) {
  return format_testing::RunPassThrough(input, [&](Stream* in, Stream* out) {
    return SetupUnicodeText(in, out, file_job, spans, false);
  });
}

std::u16string RunText(const std::u16string& text) { return Units(RunFormat(Bytes(text) + '\0' + '\0')); }

TEST(UnicodeTextTest, TextRoundTripsUnchanged) {
  const std::u16string texts[] = {
      u"Hello, world.",
      u"Привет, мир! Как дела?",
      u"漢字と仮名、中文。",
      u"Emoji 😀 and 🎉 too.",
      u"Café déjà vu, Ångström, naïve Øre.",
      u"Symbols: № 5, €10, 50% off; a/b (x) [y] don't.",
      u"Dashes — and – stay.",
      u"Control \u0003 and \u007F and \u0098 survive.",
      u"Latin-1 ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõö÷øùúûüýþÿ.",
  };
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(Bytes(text));
    EXPECT_EQ(RunText(text), text);
  }
}

TEST(UnicodeTextTest, LineStructureBecomesParagraphMarkup) {
  struct Case {
    const char* name;
    std::u16string input;
    std::u16string output;
  };
  const Case cases[] = {
      {"hyphen at a line end joins the word", u"A line-\r\nbreak.", u"A linebreak."},
      {"hyphen before a blank line is dropped", u"Hyphen-\r\n\r\nNext.", u"Hyphen\r\n\r\nNext."},
      {"blank line", u"One.\r\n\r\nTwo.", u"One.\r\n\r\nTwo."},
      {"line continues the paragraph", u"a\r\nb", u"a b"},
      {"bare LF ends a line", u"a\nb", u"a b"},
      {"bare LF blank line stays LF", u"a\n\nb", u"a\n\nb"},
      {"the first line end sets the convention", u"a\n\nb\r\n\r\nc", u"a\n\nb\n\nc"},
      {"blank lines before the text are kept as they are", u"\n\nText", u"\n\nText"},
      {"indented first line", u"  Indented.", u"  Indented."},
      {"numbered line", u"1. First", u"1. First"},
      {"lettered line", u"a) First", u"a) First"},
      {"two bullet lines", u"* one\r\n* two", u"* one\r\n* two"},
      {"rule line", u"----\r\nText", u"----\r\nText"},
      {"typographic quotes come back as written", u"\u201CQuoted\u201D \u00ABtext\u00BB.", u"\u201CQuoted\u201D \u00ABtext\u00BB."},
      // The last line end is the text's end: the caller writes it back.
      {"trailing blank lines are kept", u"End.\r\n\r\n", u"End.\r\n"},
      {"trailing blank lines after LF lines", u"End.\n\n\n", u"End.\n\n"},
      {"numbered line inside a paragraph", u"Text\r\n2) next", u"Text\r\n2) next"},
      {"two-digit number", u"12. Twelve", u"12. Twelve"},
      {"tab indentation", u"\tTabbed", u"       Tabbed"},
      {"indented second line", u"First\r\n  second", u"First\r\n  second"},
      {"three blank lines", u"a\r\n\r\n\r\n\r\nb", u"a\r\n\r\n\r\n\r\nb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RunText(c.input), c.output);
  }
}

TEST(UnicodeTextTest, LongRunsAndIndentsDoNotOverflow) {
  // A rule longer than a paragraph item counts keeps every character; an
  // indentation comes out at most 100 blanks deep.
  std::u16string rule(40000, u'=');
  std::u16string out = RunText(rule + u"\r\nText");
  size_t count = 0;
  for (char16_t u : out) count += u == u'=';
  EXPECT_EQ(count, rule.size());
  EXPECT_NE(out.find(u"Text"), std::u16string::npos);
  std::u16string indented = std::u16string(40000, u' ') + u"Deep.";
  EXPECT_EQ(RunText(indented), std::u16string(100, u' ') + u"Deep.");
}

TEST(UnicodeTextTest, MoreBlankLinesThanABreakCountsAreAllKept) {
  auto lines = [](const std::u16string& line_end, size_t n) {
    std::u16string out;
    for (size_t i = 0; i < n; ++i) out += line_end;
    return out;
  };
  for (size_t blank : {32766u, 32767u, 32768u, 40000u, 70000u}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(RunText(u"a" + lines(u"\r\n", blank + 1) + u"b"),
              u"a" + lines(u"\r\n", blank + 1) + u"b");
    EXPECT_EQ(RunText(u"a" + lines(u"\n", blank + 1) + u"b"),
              u"a" + lines(u"\n", blank + 1) + u"b");
    // The last line end is the text's end, written back by the caller.
    EXPECT_EQ(RunText(u"a" + lines(u"\r\n", blank + 1)), u"a" + lines(u"\r\n", blank));
  }
}

TEST(UnicodeTextTest, OddTrailingByteIsIgnored) {
  EXPECT_EQ(Units(RunFormat(Bytes(u"odd") + "A")), u"odd");
}

// A file job has no caller to write the text's last line end back: the
// format writes it, in the text's convention.
TEST(UnicodeTextTest, AFileJobKeepsTheLastLineEnd) {
  const struct {
    std::u16string input;
    std::u16string output;
  } cases[] = {
      {u"Text.\r\n", u"Text.\r\n"},
      {u"Text.\n", u"Text.\n"},
      {u"One.\n\nTwo.\n\n", u"One.\n\nTwo.\n\n"},
      {u"\r\n", u"\r\n"},
      {u"Text.", u"Text."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input.begin(), c.input.end()));
    EXPECT_EQ(RunFormat(Bytes(c.input), true), Bytes(c.output));
  }
}

TEST(UnicodeTextTest, OnlyFileJobsReadAndWriteTheByteOrderMark) {
  std::string marked = std::string("\xFF\xFE") + Bytes(u"Text.");
  EXPECT_EQ(RunFormat(marked, true), marked);
  EXPECT_EQ(RunFormat(Bytes(u"Text."), true), Bytes(u"Text."));
  // A memory job takes FF FE for a character (U+FEFF) and keeps it.
  EXPECT_EQ(RunFormat(marked, false), marked);
}

TEST(UnicodeTextTest, SpanJobEndsWithAZeroUnitAndBothTables) {
  std::string out = RunFormat(Bytes(u"Hi there.") + '\0' + '\0', false, true);
  std::string text = Bytes(u"Hi there.");
  ASSERT_GE(out.size(), text.size() + 2);
  EXPECT_EQ(out.substr(0, text.size()), text);
  std::string tail = out.substr(text.size());
  // Zero unit; source table {0,2,1} {3,5,2}; translation table, same spans.
  std::string table("\x02\x00"
                    "\x00\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00"
                    "\x03\x00\x00\x00\x05\x00\x00\x00\x02\x00\x00\x00",
                    26);
  EXPECT_EQ(tail, std::string("\x00\x00", 2) + table + table);
}

// The characters the reader hands the driver for `text` (a memory job),
// markup announcements and the end-of-text character left out.
std::string ReaderChars(const std::u16string& text) {
  format_testing::MemoryJob job(Bytes(text) + '\0' + '\0');
  std::string chars;
  if (SetupUnicodeText(g_text_input.input_stream.get(), job.out.get(), false, false, false) ==
      0) {
    for (int guard = 0; guard < 1 << 20 && !g_format_hooks.end_of_input_hook(); ++guard) {
      uint8_t c = g_format_hooks.token_source_hook();
      if (c == kItemPendingChar) {
        FreeItems(TakePendingItem());
      } else if (c != kEndOfTextChar) {
        chars.push_back(static_cast<char>(c));
      }
    }
    g_format_hooks.finish_hook(true, job.out.get());
    DestroyJobWriter(false);
  } else {
    ADD_FAILURE() << "set-up failed";
  }
  return chars;
}

// The escapes that carry `text`: 0x7F and four hex digits for each unit.
std::string Escapes(const std::u16string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char16_t unit : text) {
    out.push_back('\x7F');
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 0xF]);
  }
  return out;
}

TEST(UnicodeTextTest, CharactersAfterALetterAreHandedOverByKind) {
  // Operators travel as escapes wherever they stand; a quotation mark
  // becomes an apostrophe with its markup; other printable ASCII goes as
  // it is, right after a letter or digit as anywhere else. The text's
  // start reads as a blank.
  for (char16_t op : std::u16string(u"|*=+<>&^~")) {
    std::u16string text = std::u16string(u"ab") + op + u"cd";
    SCOPED_TRACE(Bytes(text));
    EXPECT_EQ(ReaderChars(text), " ab" + Escapes(std::u16string(1, op)) + "cd");
  }
  const struct {
    std::u16string text;
    std::string chars;
  } cases[] = {
      {u"ab\"cd", " ab'cd"},
      {u"Ab!c#d$e%f'g(h)i,j.k/l:m;n?o@p[q\\r]s`t{u}v x",
       " Ab!c#d$e%f'g(h)i,j.k/l:m;n?o@p[q\\r]s`t{u}v x"},
      {u"a1 Z9.", " a1 Z9."},
      {u"ab\u00E9c", " ab" + Escapes(u"\u00E9") + "c"},
      // A word after a blank: plain words go as they are; an identifier, a
      // URL or a path is carried whole as escapes.
      {u"go on, now. Then", " go on, now. Then"},
      {u"set GREP_COLOR now", " set " + Escapes(u"GREP_COLOR") + " now"},
      {u"see https://a.org/b now", " see " + Escapes(u"https://a.org/b") + " now"},
      {u"in /usr/bin now", " in " + Escapes(u"/usr/bin") + " now"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Bytes(c.text));
    EXPECT_EQ(ReaderChars(c.text), c.chars);
  }
  // Words that the input buffer's end cuts are read as any other.
  std::u16string text;
  std::string chars = " ";
  for (int i = 0; i < 2000; ++i) {
    text += u"ab GREP_COLOR x.y ";
    chars += "ab " + Escapes(u"GREP_COLOR") + " x.y ";
  }
  EXPECT_EQ(ReaderChars(text + u"end"), chars + "end");
}

// Writes a sequence of PutWord calls through a fresh writer.
std::u16string WriteWords(bool marks_on, uint8_t alternatives,
                          const std::vector<std::pair<std::string, uint16_t>>& calls) {
  g_job_flags = JobFlags();
  g_job_flags.alternatives = alternatives;
  InitEmptySpanTable(g_span_tables.translation);
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
  UnicodeTextWriter writer(out.get(), marks_on);
  for (const auto& [word, flags] : calls) writer.PutWord(word, nullptr, flags);
  writer.FlushWriter();
  return Units(std::string(reinterpret_cast<const char*>(out->data()), out->GetSize()));
}

TEST(UnicodeTextTest, AlternativesAreMarkedByPosition) {
  struct Case {
    const char* name;
    bool marks_on;
    uint8_t alternatives;
    std::vector<std::pair<std::string, uint16_t>> calls;
    std::u16string output;
  };
  const Case cases[] = {
      {"marks with the word's length",
       true, 1,
       {{"word", 4 | 16}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       u"word\u0003\u0004alt1|alt2\u0004"},
      {"a zero length unit is still a length",
       true, 1,
       {{"word", 4}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       std::u16string(u"word\u0003") + u'\0' + u"alt1|alt2\u0004"},
      {"brackets without the marks option",
       false, 1,
       {{"word", 4 | 16}, {"word", 6}, {"alt1", 4}, {"alt2", 12}},
       u"word[alt1|alt2]"},
      {"words around a group",
       true, 1,
       {{"a", 4}, {"word", 4 | 16}, {"word", 6}, {"x", 4}, {"y", 12}, {"b", 4}},
       u"a word\u0003\u0004x|y\u0004 b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteWords(c.marks_on, c.alternatives, c.calls), c.output);
  }
}

TEST(UnicodeTextTest, SpacingFollowsPunctuation) {
  struct Case {
    std::vector<std::pair<std::string, uint16_t>> calls;
    std::u16string output;
  };
  const Case cases[] = {
      {{{"(", 4}, {"a", 4}, {")", 4}, {".", 4}}, u"(a)."},
      {{{"a", 4}, {"-b", 4}}, u"a-b"},
      {{{"a", 4}, {"/", 4}, {"b", 4}}, u"a/b"},
      {{{"'q'", 4}}, u"'q'"},
      {{{"\x7F" "4E2D\x7F" "6587", 4}}, u"中文"},
      {{{"\xC0\xE0\xA8\xB8\x97\x85", 4}}, u"Аа\u0401\u0451\u2014\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(Bytes(c.output)));
    EXPECT_EQ(WriteWords(true, 0, c.calls), c.output);
  }
}

TEST(UnicodeTextTest, ItemsOfUnknownKindsAreDroppedAndFreed) {
  g_job_flags = JobFlags();
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
  UnicodeTextWriter writer(out.get(), true);
  MarkupItem* list = nullptr;
  MarkupItem* item_break = NewTextItem(kParagraphBreakItem);
  item_break->SetInt16At(kBreakBlankLines, 1);
  item_break->SetInt16At(kBreakIndentation, 3);
  AppendItem(list, item_break);
  AppendItem(list, NewItem(9, 4));  // a kind this writer does not know
  AppendItem(list, NewTextItem(kParagraphBreakItem));
  writer.PutItems(list);
  writer.PutWord("x", nullptr, 4);
  writer.FlushWriter();
  EXPECT_EQ(Units(std::string(reinterpret_cast<const char*>(out->data()), out->GetSize())),
            u"\r\n\r\n   x");
}

}  // namespace
}  // namespace vesk
