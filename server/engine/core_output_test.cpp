/*
 * Builds core output blocks byte by byte and checks what ReadCoreOutput makes of them: where the
 * text ends, how span records are decoded, and when both span tables are dropped. The helpers
 * Record and Read serve the tests: one lays out a span record, the other passes a finished block
 * to the reader. In these blocks Count(0) right after the text is the zero unit that ends it; the
 * counts after that open the source table and then the translation table.
 */
#include "server/engine/core_output.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/testdata/fake_core_script.h"

namespace maravel {
namespace {

using fake_core::Count;
using fake_core::Int;
using fake_core::Utf16Bytes;

// The arguments are unsigned so that a test can give bit patterns such as 0x80000000, which the
// reader takes as a negative int.
std::string Record(uint32_t position, uint32_t length, uint32_t id) {
  return Int(position) + Int(length) + Int(id);
}

CoreOutput Read(const std::string& bytes, bool want_spans) {
  // An odd offset makes sure nothing depends on alignment.
  std::string padded = "x" + bytes;
  // The size is that of `bytes`, not `padded`, so the block starts after the pad byte and still
  // ends where the caller's bytes end.
  return ReadCoreOutput(reinterpret_cast<const uint8_t*>(padded.data()) + 1, bytes.size(),
                        want_spans);
}

TEST(CoreOutputTest, TextEndsAtItsZeroOrTheBlockEnd) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } kCases[] = {
      {"zero ends the text", Utf16Bytes(u"Hi there") + Utf16Bytes(std::u16string(1, u'\0')) + "garbage!",
       u"Hi there"},
      {"no zero: the whole block", Utf16Bytes(u"Hi"), u"Hi"},
      {"odd last byte is left alone", Utf16Bytes(u"Hi") + "x", u"Hi"},
      {"empty block", "", u""},
      {"a zero length unit after the mark is part of the text",
       Utf16Bytes(std::u16string(u"a\u0003") + u'\0' + u"b|c\u0004 d") + Utf16Bytes(std::u16string(1, u'\0')),
       std::u16string(u"a\u0003") + u'\0' + u"b|c\u0004 d"},
      {"a mark at the very end", Utf16Bytes(u"a\u0003"), u"a\u0003"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.bytes, false).text, c.text);
  }
}

// Long texts are searched several units at a time: a mark with a zero
// length, a mark at the very end and the ending zero land at every place
// within such a step, and the spans after the zero are still found.
TEST(CoreOutputTest, MarksAndTheEndAreFoundAnywhereInALongText) {
  // Built by count, because a string made from the literal u"\0" would stop at the zero and be
  // empty.
  const std::u16string zero(1, u'\0');
  // The reader steps eight units at a time. The first mark sits at unit at + 6, so it runs from 6
  // to 17 and meets all eight places of a step; the ending zero, at unit at + 24, does too.
  for (size_t at = 0; at < 12; ++at) {
    SCOPED_TRACE(at);
    const std::u16string before = std::u16string(at, u'\u0416') + u"words ";
    const std::u16string marked = before + u"\u0003" + zero + u"x\u0004 and more text";
    CoreOutput read = Read(Utf16Bytes(marked + zero) + Count(1) + Record(1, 2, 3) + Count(0), true);
    EXPECT_EQ(read.text, marked);
    ASSERT_EQ(read.source_spans.size(), 1u);
    EXPECT_EQ(read.source_spans[0].length, 2);
    EXPECT_EQ(Read(Utf16Bytes(before + u"\u0003"), false).text, before + u"\u0003");
    EXPECT_EQ(Read(Utf16Bytes(before + zero + u"after"), false).text, before);
  }
}

TEST(CoreOutputTest, ReadsSpanTablesWithFullFields) {
  // 70000 needs more than 16 bits and 0x7FFFFFFF is the largest length; neither is checked against
  // the three units of text. The last Count(0) lies after both tables and is not read.
  std::string block = Utf16Bytes(u"Abc") + Count(0) + Count(2) + Record(0, 3, 1) +
                      Record(70000, 0x7FFFFFFF, 2) + Count(1) + Record(0, 6, 1) + Count(0);
  CoreOutput output = Read(block, true);
  EXPECT_EQ(output.text, u"Abc");
  EXPECT_EQ(output.source_spans,
            (std::vector<SpanRecord>{{0, 3, 0}, {70000, 0x7FFFFFFF, 1}}));
  EXPECT_EQ(output.translation_spans, (std::vector<SpanRecord>{{0, 6, 0}}));
  // Without asking, no span is read.
  EXPECT_TRUE(Read(block, false).source_spans.empty());
}

TEST(CoreOutputTest, IdsOfZeroOrBelowMarkNoCorrespondence) {
  // The closing Count(0) is an empty translation table. Without it the second table would be
  // missing and the source spans would be dropped as well.
  std::string block = Utf16Bytes(u"A") + Count(0) + Count(2) + Record(0, 1, 0) +
                      Record(0, 1, 0x80000000u) + Count(0);
  CoreOutput output = Read(block, true);
  ASSERT_EQ(output.source_spans.size(), 2u);
  EXPECT_EQ(output.source_spans[0].index, -1);
  EXPECT_EQ(output.source_spans[1].index, -1);
}

TEST(CoreOutputTest, TablesThatDoNotFitAreNotRead) {
  // A count is compared with the bytes left before anything is reserved: with 0xFFFF only one
  // record of 12 bytes remains, so the table is refused. In the last two cases the first table is
  // whole, yet its span must not come through.
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"no zero after the text", Utf16Bytes(u"Abc")},
      {"no room for the first count", Utf16Bytes(u"Abc") + Count(0) + "\x01"},
      {"first table runs past the block", Utf16Bytes(u"Abc") + Count(0) + Count(3) + Record(0, 1, 1)},
      {"huge count", Utf16Bytes(u"Abc") + Count(0) + Count(0xFFFF) + Record(0, 1, 1)},
      {"second count missing", Utf16Bytes(u"Abc") + Count(0) + Count(1) + Record(0, 1, 1)},
      {"second table cut short",
       Utf16Bytes(u"Abc") + Count(0) + Count(1) + Record(0, 1, 1) + Count(1) + Int(0) + Int(1)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CoreOutput output = Read(c.bytes, true);
    EXPECT_EQ(output.text, u"Abc");
    EXPECT_TRUE(output.source_spans.empty());
    EXPECT_TRUE(output.translation_spans.empty());
  }
}

}  // namespace
}  // namespace maravel
