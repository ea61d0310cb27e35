// Where a text document is cut into pieces, what each piece needs before
// it, how the pieces' span tables join, and how input blocks decode.
#include "tools/translate/document_pieces.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/input_decoding.h"
#include "tools/translate/progress_line.h"

namespace {

using translate_tool::JoinedSpanTables;
using translate_tool::PieceCutter;
using translate_tool::TextDecoder;

constexpr size_t kNone = std::u16string_view::npos;

TEST(PieceCutterTest, CutsOnlyInsideARunOfBlankLinesBeforeText) {
  struct {
    std::u16string text;
    size_t min_units;
    size_t end;
  } cases[] = {
      {u"A.\n\nB.\n", 1, 4},
      {u"A.\r\n\r\nB.", 1, 6},
      {u"A.\r\rB.", 1, 4},
      {u"A.\n  \t\n\nB.", 1, 7},       // the first blank line goes with the piece
      {u"A.\n\nB.\n\nC.", 5, 8},       // the first cut at or after the minimum
      {u"A.\n\n   B.", 1, 4},          // an indented line is text
      {u"A.\n\n* B.\n\nC.", 1, 10},     // never before a bullet line
      {u"A.\n\n  -----\n\nC.", 1, 13},
      {u"A.\nB.\n", 1, kNone},         // no blank line
      {u"A.\n\n", 1, kNone},           // blank lines that may end the text
      {u"A.\n\n \t", 1, kNone},
      {u"A.\r", 1, kNone},             // a CR whose LF may follow
      {u"\n\nA.", 1, kNone},           // no text before the blank lines
      {u"A.\n \n\n", 1, kNone},
      {u"A\x1A.\n\nB.", 1, kNone},     // the core's text ends at U+001A
      {u"A.\n\n\x1A B.", 1, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    PieceCutter cutter;
    EXPECT_EQ(cutter.FindEnd(c.text, c.min_units), c.end);
    // The text arriving unit by unit gives the same end.
    PieceCutter growing;
    size_t end = kNone;
    for (size_t n = 0; n <= c.text.size() && end == kNone; ++n) {
      end = growing.FindEnd(std::u16string_view(c.text).substr(0, n), c.min_units);
    }
    EXPECT_EQ(end, c.end);
  }
}

// A paragraph longer than the bound is cut within it: at a sentence end in
// the bound's second half, else at a word start, else inside the word.
TEST(PieceCutterTest, CutsALongParagraphAtASentenceEndOrAWordStart) {
  struct {
    std::u16string text;
    size_t max_units;
    size_t end;
  } cases[] = {
      {u"One two. Three four five six", 12, 9},     // after "two. "
      {u"One. Two three four five six", 14, 9},     // "One." is in the first half: a word start
      {u"One two.\u201D Four five six", 14, 10},    // a closing quote after the mark
      {u"One two.\nThree four five", 12, 9},        // a line end after the mark
      {u"Onetwothreefourfive", 8, 8},               // one long word
      {u"One two\nthree four", 10, 8},              // a line start in a paragraph
      {u"One two-\nthree four", 10, 4},             // never inside a hyphenated word
      {u"Short. Text", 20, kNone},                  // under the bound: no cut yet
      {u"Ab\U0001F600cd", 3, 2},                    // never inside a surrogate pair
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    PieceCutter cutter;
    cutter.set_max_units(c.max_units);
    EXPECT_EQ(cutter.FindEnd(c.text, 1), c.end);
  }
  // A blank line within the bound is cut at as before.
  PieceCutter cutter;
  cutter.set_max_units(8);
  EXPECT_EQ(cutter.FindEnd(u"A.\n\nB. C. D. E. F.", 1), 4u);
}

TEST(PieceCutterTest, NeverCutsAgainAfterTheEndOfText) {
  PieceCutter cutter;
  EXPECT_EQ(cutter.FindEnd(u"A\x1A.\n\nB.", 1), kNone);
  EXPECT_EQ(cutter.FindEnd(u"C.\n\nD.", 1), kNone);
}

TEST(PieceCutterTest, LongRunsOfBlankLinesAreNotCut) {
  PieceCutter cutter;
  std::u16string text = u"A.\n" + std::u16string(2000, u'\n') + u"B.\n\nC.";
  EXPECT_EQ(cutter.FindEnd(text, 1), text.size() - 2);
}

TEST(PieceCutterTest, LaterPiecesStartWithTheDocumentsLineEnd) {
  struct {
    std::vector<std::u16string> pieces;  // the pieces before the next one
    std::u16string prefix;
    std::u16string output_prefix;
  } cases[] = {
      {{}, u"", u""},
      {{u"A.\n\n"}, u"\n", u""},
      {{u"A.\r\n\r\n"}, u"\r\n", u""},
      {{u"A.\r\n\n", u"B.\n\n"}, u"\r\n", u""},  // the first line end decides
      // A line end after a word's hyphen does not count.
      {{u"co-\r\nop.\n\n"}, u"\n", u""},
      {{u"A --\r\nB.\n\n"}, u"\r\n", u""},
      // After a bullet or rule line the core reads line starts otherwise.
      {{u"* A.\n\n"}, u"\n*\n\n", u"\n*\n"},
      {{u"A.\n\n", u"B.\r\n   \u2022 C.\n\n"}, u"\n*\n\n", u"\n*\n"},
      {{u"A.\n-----\n\n"}, u"\n*\n\n", u"\n*\n"},
      {{u"A - B.\n\n"}, u"\n", u""},
  };
  for (const auto& c : cases) {
    PieceCutter cutter;
    for (const std::u16string& piece : c.pieces) cutter.NotePiece(piece);
    SCOPED_TRACE(c.pieces.size());
    EXPECT_EQ(cutter.Prefix(), c.prefix);
    EXPECT_EQ(cutter.OutputPrefix(), c.output_prefix);
  }
}

// An 8-bit text: its own bullet and rule lines, a hyphen's line end, and
// the margin its writer keeps from one paragraph to the next.
TEST(PieceCutterTest, LaterPiecesOfAnEightBitTextStartWithItsLineState) {
  struct {
    std::vector<std::u16string> pieces;
    std::u16string prefix;
    std::u16string output_prefix;
  } cases[] = {
      {{u"A.\n\n"}, u"\n", u""},
      {{u"co-\r\nop.\n\n"}, u"\r\n", u""},  // a hyphen's line end counts
      {{u"\u00C4\u00C4\u00C4\n\n"}, u"\n*\n\n", u"\n*\n"},  // a rule of Д
      {{u"\u00C4\u00E0, A.\n\n"}, u"\n", u""},  // Да starts a word
      {{u"\u00C4\u00C4 A.\n\n"}, u"\n", u""},
      {{u"\u00B7 A.\n\n"}, u"\n", u""},  // no bullet in 8-bit text
      // A line that goes on a paragraph under another indentation sets
      // the margin, which outlives the paragraph.
      // (A line such as "A." is a numbered one.)
      {{u"One.\n\nTwo\n    three.\n\n"}, u"\n.\n    .\n\n", u"\n. .\n"},
      {{u"One.\r\n\r\nTwo\r\n    three.\r\n\r\n", u"Four.\r\n\r\n"},
       u"\r\n.\r\n    .\r\n\r\n", u"\r\n. .\r\n"},
      {{u"   One\n   two.\n\n"}, u"\n.\n   .\n\n", u"\n. .\n"},  // after an indented first line
      {{u"One.\n\nTwo\n\tthree.\n\n"}, u"\n.\n       .\n\n", u"\n. .\n"},
      {{u"One.\n1. Two\n  three.\n\n"}, u"\n.\n  .\n\n", u"\n. .\n"},
      {{u"One\n    two.\n\n"}, u"\n", u""},  // the text's second line: a new paragraph
      {{u"One.\n\nTwo\nthree\n    four.\n\n"}, u"\n", u""},
      {{u"* One\n  two.\n\n"}, u"\n*\n  .\n\n", u"\n* .\n"},
      {{u"One.\n\nTwo\n    three.\n\n", u"* Four\nfive.\n\n"}, u"\n*\n\n", u"\n*\n"},  // margin 0 again
      {{u"One.\n\nTwo\n" + std::u16string(150, u' ') + u"three.\n\n"},
       u"\n.\n" + std::u16string(100, u' ') + u".\n\n", u"\n. .\n"},
  };
  for (const auto& c : cases) {
    PieceCutter cutter;
    cutter.set_eight_bit();
    for (const std::u16string& piece : c.pieces) cutter.NotePiece(piece);
    SCOPED_TRACE(testing::PrintToString(c.pieces));
    EXPECT_EQ(cutter.Prefix(), c.prefix);
    EXPECT_EQ(cutter.OutputPrefix(), c.output_prefix);
  }
}

// An 8-bit text is not cut before a line of Д or Н, inside a paragraph,
// nor anywhere after one of its markers.
TEST(PieceCutterTest, EightBitTextIsCutOnlyWhereItsStateCarries) {
  struct {
    std::u16string text;
    size_t end;
  } cases[] = {
      {u"A.\n\n\u00C4\u00E0 B.\n\nC.", 11},
      {u"A.\n\n{ContOn}B.\n\nC.", 4},  // before the marker
      {u"{tron}A.\n\nB.", kNone},
      {u"A{TROFF}.\n\nB.", kNone},
      {u"A{CONTOFF}.\n\nB.", kNone},
      {u"A{other}.\n\nB.", 11},
      {u"A. B. C. D. E. F. G.", kNone},  // however low the bound
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    PieceCutter cutter;
    cutter.set_eight_bit();
    cutter.set_max_units(4);
    EXPECT_EQ(cutter.FindEnd(c.text, 1), c.end);
  }
  PieceCutter cutter;
  cutter.set_eight_bit();
  const std::u16string text = u"A.\n\n{ContOn}B.\n\nC.\n\nD.";
  ASSERT_EQ(cutter.FindEnd(text, 1), 4u);
  cutter.NotePiece(std::u16string_view(text).substr(0, 4));
  EXPECT_EQ(cutter.FindEnd(std::u16string_view(text).substr(4), 1), kNone);
}

// Span tables as the core writes them after a piece's text.
std::vector<uint8_t> Tables(const std::vector<translate_tool::SpanRecord>& source,
                            const std::vector<translate_tool::SpanRecord>& translation) {
  std::vector<uint8_t> bytes;
  auto put32 = [&](int32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
  };
  for (const auto* table : {&source, &translation}) {
    bytes.push_back(static_cast<uint8_t>(table->size() & 0xFF));
    bytes.push_back(static_cast<uint8_t>(table->size() >> 8));
    for (const auto& r : *table) {
      put32(r.position);
      put32(r.length);
      put32(r.id);
    }
  }
  return bytes;
}

TEST(JoinedSpanTablesTest, ShiftsPositionsAndIds) {
  JoinedSpanTables tables;
  std::vector<uint8_t> first = Tables({{0, 4, 1}, {5, 3, 2}}, {{0, 5, 1}, {6, 2, 0}, {9, 3, 2}});
  ASSERT_TRUE(tables.AddPiece(first.data(), first.size(), 0, 0));
  // The second piece read one unit of prefix; its output lost three.
  std::vector<uint8_t> second = Tables({{2, 4, 1}}, {{4, 5, 1}});
  ASSERT_TRUE(tables.AddPiece(second.data(), second.size(), 10 - 1, 20 - 3));
  EXPECT_EQ(tables.Report(),
            "source spans (position length id):\n0 4 1\n5 3 2\n11 4 3\n"
            "translation spans (position length id):\n0 5 1\n6 2 0\n9 3 2\n21 5 3\n");
  std::vector<uint8_t> cut = first;
  cut.pop_back();
  EXPECT_FALSE(tables.AddPiece(cut.data(), cut.size(), 0, 0));
}

TEST(JoinedSpanTablesTest, StopsAtTheWholeDocumentsLimit) {
  JoinedSpanTables tables;
  std::vector<translate_tool::SpanRecord> many;
  for (int32_t i = 0; i < 65534; ++i) many.push_back({i, 1, i + 1});
  std::vector<uint8_t> first = Tables(many, many);
  ASSERT_TRUE(tables.AddPiece(first.data(), first.size(), 0, 0));
  std::vector<uint8_t> second = Tables({{0, 1, 1}, {2, 1, 2}}, {{0, 1, 2}, {2, 1, 1}, {4, 1, 0}});
  ASSERT_TRUE(tables.AddPiece(second.data(), second.size(), 70000, 70000));
  ASSERT_EQ(tables.source().size(), 65535u);
  EXPECT_EQ(tables.source().back().id, 65535);
  EXPECT_EQ(tables.source().back().position, 70000);
  ASSERT_EQ(tables.translation().size(), 65535u);
  // The span the full table could not hold has id 0 in the translation.
  EXPECT_EQ(tables.translation().back().id, 0);
  EXPECT_EQ(tables.translation().back().position, 70000);
}

TEST(ProgressLineTest, Text) {
  EXPECT_EQ(translate_tool::ProgressText(0, 0), "translate: 0.0 MB read");
  EXPECT_EQ(translate_tool::ProgressText(5u << 20, 0), "translate: 5.0 MB read");
  EXPECT_EQ(translate_tool::ProgressText(3u << 19, 3u << 20), "translate: 50% (1.5 of 3.0 MB)");
  EXPECT_EQ(translate_tool::ProgressText(9u << 20, 8u << 20), "translate: 100% (8.0 of 8.0 MB)");
}

TEST(ProgressLineTest, ShownOnlyForLongInputsOnATerminalAndErased) {
  constexpr uint64_t kBig = 10u << 20;
  {
    std::ostringstream out;
    translate_tool::ProgressLine line(out, false, kBig);
    line.Update(kBig / 2);
    line.End();
    EXPECT_EQ(out.str(), "");
  }
  {
    std::ostringstream out;
    translate_tool::ProgressLine line(out, true, 1u << 20);
    line.Update(1u << 19);
    line.End();
    EXPECT_EQ(out.str(), "");
  }
  std::ostringstream out;
  {
    translate_tool::ProgressLine line(out, true, kBig);
    line.Update(kBig / 2);
    line.Update(kBig / 2);  // the same text is not written again
    line.Update(kBig);
  }  // ends with the object
  const std::string half = "translate: 50% (5.0 of 10.0 MB)";
  const std::string full = "translate: 100% (10.0 of 10.0 MB)";
  EXPECT_EQ(out.str(), "\r" + half + "\r" + full + "\r" + std::string(full.size(), ' ') + "\r");
}

// Decoding block by block gives the units, the shape and the messages of
// decoding the whole at once, wherever the blocks are cut.
TEST(TextDecoderTest, BlocksOfAnySizeDecodeAsTheWhole) {
  struct {
    TextDecoder::Encoding encoding;
    std::string input;
  } cases[] = {
      {TextDecoder::Encoding::kUtf8, "\xEF\xBB\xBFOne \xD0\x94\xE2\x80\x94\xF0\x9F\x98\x80 two.\r\n"},
      {TextDecoder::Encoding::kUtf8, "\xD0\x94\xD0\x94 caf\xE9 \xD0\x94"},     // invalid byte
      {TextDecoder::Encoding::kUtf8, "ab\xE2\x80"},                            // cut at the end
      {TextDecoder::Encoding::kUtf8, std::string("ab\xD0\x94\0c", 6)},        // NUL
      {TextDecoder::Encoding::kUtf8, "\xEF\xBB"},
      {TextDecoder::Encoding::kUtf16, std::string("\xFE\xFF\x04\x14\0a\0\n", 8)},
      {TextDecoder::Encoding::kUtf16, std::string("\xFF\xFE\x14\x04\0\0", 6)},
      {TextDecoder::Encoding::kUtf16, std::string("a\0b\0c", 5)},              // odd length
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    TextDecoder whole(c.encoding);
    std::u16string whole_units;
    std::string whole_error;
    bool whole_ok = whole.Decode(c.input, true, &whole_units, &whole_error);
    for (size_t block = 1; block <= 4; ++block) {
      SCOPED_TRACE(block);
      TextDecoder decoder(c.encoding);
      std::u16string units;
      std::string error;
      bool ok = true;
      for (size_t at = 0; ok && at < c.input.size(); at += block) {
        ok = decoder.Decode(std::string_view(c.input).substr(at, block), false, &units, &error);
      }
      if (ok) ok = decoder.Decode("", true, &units, &error);
      EXPECT_EQ(ok, whole_ok);
      EXPECT_EQ(error, whole_error);
      if (whole_ok) {
        EXPECT_EQ(units, whole_units);
        EXPECT_EQ(decoder.shape().byte_order_mark, whole.shape().byte_order_mark);
        EXPECT_EQ(decoder.shape().final_line_end, whole.shape().final_line_end);
        EXPECT_EQ(decoder.big_endian(), whole.big_endian());
      }
    }
  }
}

TEST(TextDecoderTest, WholeDocuments) {
  std::u16string units;
  translate_tool::InputShape shape;
  std::string error;
  ASSERT_TRUE(translate_tool::DecodeUtf8Text("\xEF\xBB\xBF\xD0\x94.\r\n", &units, &shape, &error));
  EXPECT_EQ(units, u"\u0414.\r\n");
  EXPECT_TRUE(shape.byte_order_mark);
  EXPECT_EQ(shape.final_line_end, "\r\n");
  EXPECT_FALSE(translate_tool::DecodeUtf8Text("ok \xC0\x80", &units, &shape, &error));
  EXPECT_NE(error.find("invalid byte 0xC0 at byte offset 3"), std::string::npos) << error;
  bool big_endian = false;
  ASSERT_TRUE(translate_tool::DecodeUtf16Text(std::string("\xFE\xFF\0A\0\n", 6), &units, &shape,
                                              &big_endian, &error));
  EXPECT_EQ(units, u"A\n");
  EXPECT_TRUE(big_endian);
  EXPECT_EQ(shape.final_line_end, "\n");
}

// The checks of a document translated as a file, block by block, answer as
// the whole-document checks do: the same refusal and message (a NUL before
// an end-of-file byte, either after it; the RTF start after any blanks),
// the final line end of 8-bit text, and whether a page holds text.
TEST(DocumentCheckTest, BlocksOfAnySizeCheckAsTheWhole) {
  using Kind = translate_tool::DocumentCheck::Kind;
  const struct {
    Kind kind;
    std::string input;
    bool page_text;
  } cases[] = {
      {Kind::kAnsi, "One.\r\nTwo.\r\n", false},
      {Kind::kAnsi, "One.\n", false},
      {Kind::kAnsi, "No line end", false},
      {Kind::kAnsi, "\n", false},
      {Kind::kAnsi, "", false},
      {Kind::kAnsi, std::string("a\x1A b\0c", 7), false},  // both: the NUL is reported
      {Kind::kAnsi, "a\x1A b", false},
      {Kind::kRtf, " \r\n\t{\\rtf1 Here.\\par}", false},
      {Kind::kRtf, "{\\rt", false},
      {Kind::kRtf, "Here.", false},
      {Kind::kRtf, std::string("{\\rtf1 a\0}", 10), false},
      {Kind::kHtml, "<p class=\"x\">Here.</p>", true},
      {Kind::kHtml, "<p>\xD0\x94</p>", true},
      {Kind::kHtml, "<p> <br> </p>\n", false},
      {Kind::kHtml, "\n{\\rtf1 Here.}", true},
      {Kind::kHtml, std::string("<p>a</p>\0", 9), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::string whole_error;
    translate_tool::InputShape whole_shape;
    bool whole_ok = c.kind == Kind::kAnsi  ? translate_tool::CheckAnsiText(c.input, &whole_shape, &whole_error)
                    : c.kind == Kind::kRtf ? translate_tool::CheckRtfDocument(c.input, &whole_error)
                                           : translate_tool::CheckHtmlDocument(c.input, &whole_error);
    for (size_t block : {1u, 2u, 3u, 5u, 1000u}) {
      SCOPED_TRACE(block);
      translate_tool::DocumentCheck check(c.kind);
      for (size_t at = 0; at < c.input.size(); at += block) {
        check.Add(std::string_view(c.input).substr(at, block));
      }
      std::string error;
      EXPECT_EQ(check.Finish(&error), whole_ok);
      EXPECT_EQ(error, whole_error);
      if (c.kind == Kind::kAnsi && whole_ok) {
        EXPECT_EQ(check.shape().final_line_end, whole_shape.final_line_end);
      }
      if (c.kind == Kind::kHtml) {
        EXPECT_EQ(check.has_page_text(), c.page_text);
      }
    }
  }
}

}  // namespace
