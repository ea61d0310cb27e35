/*
 * Pins Japanese code-type detection and conversion to Shift-JIS by tables of exact bytes, from the
 * single-byte detector up to the streaming mapper. The convertor tables are run with several piece
 * sizes, because a lead byte or an escape sequence may end one call and be completed in the next.
 * The mapper tests then follow buffered text: plain bytes can be read at once, while undecided
 * bytes wait until later bytes, Settle or EndOfInput release them.
 */
#include "server/support/codepages/japanese_charset_mapper.h"

#include <string>

#include "gtest/gtest.h"

namespace maravel {
namespace {

// The pointer is good only while the string lives. A literal passed straight in makes a temporary
// that lasts to the end of the full expression, which is long enough for a call that takes it as
// an argument.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

struct DetectionCase {
  const char* name;
  std::string bytes;
  int32_t result;       // code type after the last byte
  size_t decided_at;    // bytes fed when it was decided; 0 when never
  CodeTypeState state;  // where an undecided detector stands
};

TEST(CodeTypeDetectorTest, Cases) {
  using S = CodeTypeState;
  // A4 A0 shows the undecided state: FD then decides type 3 and 85 decides type 4, a letter leaves
  // the state as it is, and a blank takes the detector back to kStart. The last row checks that a
  // decision is final: 82 gives type 4, and the F0 after it, which alone would give 3, changes
  // nothing.
  const DetectionCase cases[] = {
      {"ESC $ B", "\x1B$B", 5, 3, S::kStart},
      {"ESC $ @", "\x1B$@", 6, 3, S::kStart},
      {"ESC K", "\x1BK", 2, 2, S::kStart},
      {"ESC ( B", "\x1B(B", 0, 0, S::kStart},
      {"ESC $ x", "\x1B$x", 0, 0, S::kStart},
      {"Shift-JIS lead", "\x82\xA0", 4, 1, S::kStart},
      {"F0", "\xF0", 3, 1, S::kStart},
      {"EUC kana pairs", "\xA4\xA2\xA4\xA4", 0, 0, S::kStart},
      {"A4 F0", "\xA4\xF0", 3, 2, S::kStart},
      {"A4 41", "\xA4\x41", 4, 2, S::kStart},
      {"A4 A0", "\xA4\xA0", 0, 0, S::kUndecided},
      {"undecided then FD", "\xA4\xA0\xFD", 3, 3, S::kStart},
      {"undecided then 85", "\xA4\xFF\x85", 4, 3, S::kStart},
      {"undecided then a letter", "\xA4\xFF\x41", 0, 0, S::kUndecided},
      {"undecided then a blank", "\xA4\xFF\x20", 0, 0, S::kStart},
      {"E0 41", "\xE0\x41", 4, 2, S::kStart},
      {"E0 FD", "\xE0\xFD", 3, 2, S::kStart},
      {"E0 A1", "\xE0\xA1", 0, 0, S::kStart},
      {"8E 41", "\x8E\x41", 4, 2, S::kStart},
      {"8E B1", "\x8E\xB1", 0, 0, S::kStart},
      {"plain", "hello", 0, 0, S::kStart},
      {"decided once", "\x82\xF0", 4, 1, S::kStart},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.name);
    CodeTypeDetector detector;
    size_t decided_at = 0;
    for (size_t i = 0; i < c.bytes.size(); ++i) {
      detector.Feed(static_cast<uint8_t>(c.bytes[i]));
      // Only the first byte that decides is recorded; i + 1 turns its index into a count, leaving
      // 0 free to mean never.
      if (detector.done() && decided_at == 0) decided_at = i + 1;
    }
    EXPECT_EQ(detector.result(), c.result);
    EXPECT_EQ(decided_at, c.decided_at);
    EXPECT_EQ(detector.done(), c.decided_at != 0);
    // Rows that decide carry kStart merely to fill the field, so the state is compared for
    // undecided detectors alone.
    if (!detector.done()) {
      EXPECT_EQ(detector.state(), c.state);
    }
  }
}

TEST(CodeTypeDetectorTest, ResetAndCodePages) {
  CodeTypeDetector detector;
  detector.Feed(0xF0);
  ASSERT_TRUE(detector.done());
  detector.Reset();
  EXPECT_FALSE(detector.done());
  EXPECT_EQ(detector.result(), kCodeTypeUndecided);
  EXPECT_EQ(detector.state(), CodeTypeState::kStart);
  const std::string jis = "\x1B$B";
  const std::string euc = "\xA4\xF0";
  const std::string sjis = "\x82\xA0";
  const std::string kana = "\xA4\xA2";
  // The JIS escape is type 5 and the EUC bytes are type 3, yet both answer 51932; the code page
  // alone does not tell the two apart.
  EXPECT_EQ(DetectJapaneseCodeType(Bytes(jis), jis.size()), 51932);
  EXPECT_EQ(DetectJapaneseCodeType(Bytes(euc), euc.size()), 51932);
  EXPECT_EQ(DetectJapaneseCodeType(Bytes(sjis), sjis.size()), 932);
  EXPECT_EQ(DetectJapaneseCodeType(Bytes(kana), kana.size()), -1);
  EXPECT_EQ(DetectJapaneseCodeType(nullptr, 0), -1);
}

TEST(JapaneseConversionTest, JisToShiftJis) {
  // The rows sit on the edges of the mapping. An odd first byte adds 1F to the second, so 21
  // becomes 40, but 60 becomes 80 because 7F is skipped; an even first byte adds 7E, so 7E becomes
  // FC. First byte 5F must jump to E0, past the range of the half-width katakana.
  const struct {
    uint8_t first, second, sjis_first, sjis_second;
  } cases[] = {
      {0x30, 0x21, 0x88, 0x9F}, {0x24, 0x22, 0x82, 0xA0},
      {0x21, 0x21, 0x81, 0x40}, {0x7E, 0x7E, 0xEF, 0xFC},
      {0x5F, 0x21, 0xE0, 0x40}, {0x21, 0x60, 0x81, 0x80},
  };
  for (const auto& c : cases) {
    // JisToShiftJis overwrites both bytes in place, so copies keep the originals for the failure
    // message.
    uint8_t first = c.first;
    uint8_t second = c.second;
    JisToShiftJis(&first, &second);
    EXPECT_EQ(first, c.sjis_first) << std::hex << int{c.first} << " " << int{c.second};
    EXPECT_EQ(second, c.sjis_second) << std::hex << int{c.first} << " " << int{c.second};
  }
  // The literal is split so that the hex escape does not take in the letter c. Counting stops at
  // the escape byte, giving 2.
  const std::string text = "ab\x1B" "c\x80";
  EXPECT_EQ(CountPlainBytes(Bytes(text), text.size()), 2u);
  EXPECT_EQ(CountPlainBytes(Bytes(text), 1), 1u);
}

struct ConvertCase {
  const char* name;
  std::string in;
  std::string out;
};

// One convertor serves all pieces, so a byte held back by one call is joined with the next piece,
// and Finish puts out what is still held.
template <typename Convertor>
std::string ConvertInPieces(const std::string& in, size_t piece) {
  Convertor convertor;
  std::string out;
  for (size_t i = 0; i < in.size(); i += piece) {
    size_t n = std::min(piece, in.size() - i);
    // Output may grow to at most two bytes per input byte in each call, even when a byte held from
    // the call before comes out as well.
    EXPECT_LE(convertor.Convert(Bytes(in) + i, n, &out), 2 * n);
  }
  convertor.Finish(&out);
  return out;
}

TEST(JapaneseConversionTest, EucConvertor) {
  // Pairs that form no EUC character must come out unchanged: 8E 41 stays 8E 41, and a lone A4 at
  // the end is released by Finish.
  const ConvertCase cases[] = {
      {"kana", "\xA4\xA2", "\x82\xA0"},
      {"half-width katakana", "\x8E\xB1", "\xB1"},
      {"single shift then other", "\x8E\x41", "\x8E\x41"},
      {"lead then ASCII", "\xA4\x41", "\xA4\x41"},
      {"ASCII and 8F", "a\x8F" "b\xFF", "a\x8F" "b\xFF"},
      {"kanji", "\xC6\xFC\xCB\xDC", "\x93\xFA\x96\x7B"},
      {"held at the end", "a\xA4", "a\xA4"},
  };
  for (const ConvertCase& c : cases) {
    // Pieces of one byte split every pair between its lead and trail bytes.
    for (size_t piece : {1u, 2u, 100u}) {
      SCOPED_TRACE(testing::Message() << c.name << " in pieces of " << piece);
      EXPECT_EQ(ConvertInPieces<EUCToShiftJISConvertor>(c.in, piece), c.out);
    }
  }
}

TEST(JapaneseConversionTest, SevenBitConvertor) {
  // Inside two-byte mode 24 22 becomes 82 A0. A line end leaves that mode, so the A after it is
  // plain text and not half of a pair.
  const ConvertCase cases[] = {
      {"ESC $ B ... ESC ( B", "\x1B$B$\"\x1B(BA", "\x82\xA0" "A"},
      {"ESC $ @", "\x1B$@0!\x1B(J", "\x88\x9F"},
      {"CR ends two-byte mode", "\x1B$B$\"\rA", "\x82\xA0\rA"},
      {"LF ends two-byte mode", "\x1B$B\nA", "\nA"},
      {"ESC K and ESC H", "\x1BK0!\x1BHz", "\x88\x9F" "z"},
      {"unknown escape dropped", "a\x1Bzb", "ab"},
      {"held at the end", "\x1B$B$", "$"},
  };
  for (const ConvertCase& c : cases) {
    for (size_t piece : {1u, 3u, 100u}) {
      SCOPED_TRACE(testing::Message() << c.name << " in pieces of " << piece);
      EXPECT_EQ(ConvertInPieces<SevenToShiftJISConvertor>(c.in, piece), c.out);
    }
  }
}

TEST(JapaneseConversionTest, HolderSelectsOnce) {
  ConvertorHolder holder;
  std::string out;
  EXPECT_EQ(holder.Convert(Bytes("ab"), 2, &out), 0u);
  holder.Select(kCodeTypeShiftJis);
  EXPECT_FALSE(holder.has_convertor());
  // The first choice stands even though Shift-JIS needed no convertor, so a missing convertor does
  // not mean that nothing was selected.
  holder.Select(kCodeTypeEuc);  // already selected
  EXPECT_EQ(holder.code_type(), kCodeTypeShiftJis);
  EXPECT_FALSE(holder.has_convertor());
  for (int32_t code_type : {2, 3, 5, 6}) {
    ConvertorHolder h;
    h.Select(code_type);
    EXPECT_TRUE(h.has_convertor()) << code_type;
  }
}

// Takes just what can be read now: text still waiting for a decision is not counted by Available()
// and stays in the mapper.
std::string ReadAll(CharsetMapper2SJIS& mapper) {
  std::string out(mapper.Available(), '\0');
  size_t n = mapper.Read(reinterpret_cast<uint8_t*>(out.data()), out.size());
  out.resize(n);
  return out;
}

TEST(CharsetMapperTest, PlainAsciiIsAvailableAtOnce) {
  CharsetMapper2SJIS mapper;
  mapper.Write(Bytes("hello"), 5);
  EXPECT_EQ(mapper.Available(), 5u);
  EXPECT_EQ(ReadAll(mapper), "hello");
  // An emptied mapper is not done, since more may be written until EndOfInput.
  EXPECT_FALSE(mapper.IsDone());
  mapper.EndOfInput();
  EXPECT_TRUE(mapper.IsDone());
}

TEST(CharsetMapperTest, UndecidedTextWaitsBehindItsPlainPart) {
  CharsetMapper2SJIS mapper;
  const std::string text = "ab\xA4\xA2";
  mapper.Write(Bytes(text), text.size());
  EXPECT_EQ(mapper.code_type(), kCodeTypeUndecided);
  EXPECT_EQ(mapper.Available(), 2u);
  uint8_t two[2];
  EXPECT_EQ(mapper.Read(two, 1), 1u);  // Read takes no more than asked
  EXPECT_EQ(mapper.Available(), 1u);
  // A later piece decides EUC: everything buffered is converted.
  mapper.Write(Bytes("\xA4\xF0"), 2);
  // A4 F0 settles the type for the whole buffer, so A4 A2, held from the first write, is converted
  // too. The b was left by the one-byte read.
  EXPECT_EQ(mapper.code_type(), kCodeTypeEuc);
  EXPECT_EQ(ReadAll(mapper), "b\x82\xA0\x82\xEE");
}

TEST(CharsetMapperTest, EndOfInputReleasesAnUndecidedText) {
  CharsetMapper2SJIS mapper;
  mapper.Write(Bytes("\xA4\xA2"), 2);
  EXPECT_EQ(mapper.Available(), 0u);
  mapper.EndOfInput();
  // With no code type decided, the bytes pass through unconverted.
  EXPECT_EQ(ReadAll(mapper), "\xA4\xA2");
  EXPECT_TRUE(mapper.IsDone());
}

TEST(CharsetMapperTest, SettleDecidesOnlyWhenTheBytesDidNot) {
  CharsetMapper2SJIS undecided;
  undecided.Write(Bytes("\xA4\xA2"), 2);
  undecided.Settle(kCodeTypeEuc);
  EXPECT_EQ(ReadAll(undecided), "\x82\xA0");
  CharsetMapper2SJIS sjis;
  sjis.Write(Bytes("\x82\xA0"), 2);
  // The bytes already decided Shift-JIS, so this call must not turn them into EUC.
  sjis.Settle(kCodeTypeEuc);
  EXPECT_EQ(sjis.code_type(), kCodeTypeShiftJis);
  EXPECT_EQ(ReadAll(sjis), "\x82\xA0");
}

TEST(CharsetMapperTest, JisSplitAcrossWrites) {
  CharsetMapper2SJIS mapper;
  const std::string text = "x\x1B$B$\"$$\x1B(By";
  // Each escape sequence is spread over three writes and each character over two, so detection and
  // conversion must both keep their place between calls.
  for (char c : text) mapper.Write(reinterpret_cast<const uint8_t*>(&c), 1);
  mapper.EndOfInput();
  EXPECT_EQ(mapper.code_type(), kCodeTypeJisEscDollarB);
  EXPECT_EQ(ReadAll(mapper), "x\x82\xA0\x82\xA2y");
}

}  // namespace
}  // namespace maravel
