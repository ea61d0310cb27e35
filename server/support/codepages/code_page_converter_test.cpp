/*
 * Pins down what the code-page conversions produce, byte for byte and unit for unit, so that a
 * changed table, codec or route to the platform shows up as a failed comparison. Many cases go
 * through two small string helpers, while the capacity, estimate and buffer cases call the
 * lower-level functions directly. Expected values are written out, built from a pattern or taken
 * from the platform's own conversion. Two pieces of state outlive a call: the platform's ANSI code
 * page, which one test changes and a guard sets back, and the list of installed code pages, which
 * grows when it is listed again.
 */
#include "server/support/codepages/code_page_converter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/code_page.h"

namespace maravel {
namespace {

// Passes the string's own size, so zero bytes inside it, as in the UTF-16 cases, reach the
// converter instead of ending the text.
std::u16string ToWide(const std::string& bytes, int32_t code_page, bool signature) {
  return MultiByteToUtf16(bytes.data(), bytes.size(), code_page, signature);
}

std::string ToBytes(const std::u16string& text, int32_t code_page, bool signature) {
  return Utf16ToMultiByte(text.data(), text.size(), code_page, signature);
}

TEST(CodePageConverterTest, Utf16AndItsSignatures) {
  // The literal is split because a hex escape takes in every hex digit after it: \xFEA would be
  // one escape. The length is given because the text holds a zero byte.
  EXPECT_EQ(ToWide(std::string("\xFF\xFE" "A\0", 4), 1200, true), u"A");
  // With the flag off the same two bytes are text: FF FE read low byte first is U+FEFF.
  EXPECT_EQ(ToWide(std::string("\xFF\xFE" "A\0", 4), 1200, false), u"\uFEFFA");
  // A signature of the other byte order stays in the text.
  EXPECT_EQ(ToWide(std::string("\xFE\xFF" "A\0", 4), 1200, true), u"\uFFFEA");
  EXPECT_EQ(ToWide(std::string("\xFE\xFF\0A", 4), 1201, true), u"A");
  EXPECT_EQ(ToWide(std::string("A\0B", 3), 1200, false), u"A");  // odd last byte ignored
  // U+0416 shows the byte order: 16 04 for 1200, low byte first, and 04 16 for 1201.
  EXPECT_EQ(ToBytes(u"A\u0416", 1200, true), std::string("\xFF\xFE" "A\0\x16\x04", 6));
  EXPECT_EQ(ToBytes(u"A\u0416", 1201, true), std::string("\xFE\xFF\0A\x04\x16", 6));
  EXPECT_EQ(ToBytes(u"A", 1200, false), std::string("A\0", 2));
}

TEST(CodePageConverterTest, Utf8Codec) {
  const struct {
    std::string bytes;
    std::u16string text;
  } decode[] = {
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\x41\xE2\x82", u"A"},                 // cut short: dropped
      {std::string("\xC0\x80z", 3), u""},     // overlong zero ends the string
      {"\x80\xBF", u"\u0080\u00BF"},          // lone continuation bytes
      {"\xC3\x41", u"\u0081"},                // trailing bytes are not checked
      {"\xF8\x88\x80\x80\x80", u"\uFFFD"},    // beyond U+10FFFF
      {"\xED\xA0\x80", u"\xD800"},            // a surrogate value stays
  };
  // The row \xC3\x41 fixes the arithmetic for an unchecked trailing byte: 3 * 64 + (0x41 - 0x80) =
  // 192 - 63 = 129, which is U+0081. Masking the byte to six bits would give U+00C1 instead.
  for (const auto& c : decode) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ToWide(c.bytes, 65001, false), c.text);
  }
  // A high surrogate without its partner is encoded as a three-byte value of its own, which the
  // table above decodes back to 0xD800.
  EXPECT_EQ(ToBytes(u"\xD800\x41", 65001, false), "\xED\xA0\x80\x41");
  EXPECT_EQ(ToBytes(u"\U0001F600\u00E9", 65001, false), "\xF0\x9F\x98\x80\xC3\xA9");
  EXPECT_EQ(ToBytes(u"a", 65001, true), "\xEF\xBB\xBF" "a");
  EXPECT_EQ(ToWide("\xEF\xBB\xBF" "a", 65001, true), u"a");
  EXPECT_EQ(ToWide("\xEF\xBB\xBF" "a", 65001, false), u"\uFEFFa");
}

// The capacity goes in as the room and comes out as the number of units or bytes written. A
// character that does not fit whole ends the conversion before it.
TEST(CodePageConverterTest, Utf8CodecStopsAtTheCapacity) {
  char16_t units[4];
  size_t capacity = 1;
  DecodeUtf8("A\xF0\x9F\x98\x80", 5, units, &capacity);
  EXPECT_EQ(capacity, 1u);
  capacity = 2;
  DecodeUtf8("A\xF0\x9F\x98\x80", 5, units, &capacity);
  EXPECT_EQ(capacity, 1u);  // no room for the whole pair
  char bytes[8];
  capacity = 3;
  EncodeUtf8(u"a\u20AC", 2, bytes, &capacity);
  EXPECT_EQ(capacity, 1u);  // the euro sign needs 3 bytes
  // One byte for the letter and three for the euro sign: an exact fit is enough, with no room set
  // aside for a terminator.
  capacity = 4;
  EncodeUtf8(u"a\u20AC", 2, bytes, &capacity);
  EXPECT_EQ(std::string(bytes, capacity), "a\xE2\x82\xAC");
}

TEST(CodePageConverterTest, Utf7GoesToThePlatformWithItsSignature) {
  std::string utf7 = ToBytes(u"\u65E5x", 65000, true);
  // The signature is U+FEFF in base64: the six-bit groups 63, 47 and 60 are the characters /, v
  // and 8, and the dash closes the run.
  EXPECT_EQ(utf7.substr(0, 5), "+/v8-");
  EXPECT_EQ(ToWide(utf7, 65000, true), u"\u65E5x");
  // J, j and o are 9, 35 and 40, whose first 16 bits give U+263A. The first dash after them closes
  // the run and the second is text.
  EXPECT_EQ(ToWide("Hi Mom -+Jjo--!", 65000, false), u"Hi Mom -\u263A-!");
}

// The bytes of the built-in tables that the conversions are defined by.
TEST(CodePageConverterTest, BuiltInTables) {
  // Bytes without an ordinary character still get a unit of their own: the control character of
  // the same value, such as 0x81 in 1252, or a private-use one, such as U+F8F9 for 0xAA in 1253.
  const struct {
    int32_t code_page;
    unsigned char byte;
    char16_t unit;
  } cases[] = {
      {2, 0xBD, 0x2126}, {2, 0xDB, 0x20AC}, {2, 0x80, 0x00C4}, {2, 0xF0, 0xF8FF},
      {437, 0xB0, 0x2591}, {437, 0x9E, 0x20A7}, {850, 0xD5, 0x0131}, {850, 0x9E, 0x00D7},
      {1252, 0x80, 0x20AC}, {1252, 0x81, 0x0081}, {1252, 0x8D, 0x008D}, {1252, 0x9F, 0x0178},
      {1253, 0xAA, 0xF8F9}, {1253, 0xD2, 0xF8FA}, {1253, 0xFF, 0xF8FB}, {1253, 0x88, 0x0088},
      {1253, 0xC1, 0x0391}, {1254, 0xD0, 0x011E}, {1254, 0x8E, 0x008E},
      {1255, 0xCA, 0x05BA}, {1255, 0xD9, 0xF88D}, {1255, 0xDF, 0xF893}, {1255, 0xFB, 0xF894},
      {1255, 0xFC, 0xF895}, {1255, 0xFF, 0xF896}, {1255, 0xE0, 0x05D0}, {1255, 0x9F, 0x009F},
      {1256, 0x81, 0x067E}, {1256, 0xFF, 0x06D2},
  };
  for (const auto& c : cases) {
    // The braces turn the byte into an int so that it prints as a number; hex is switched on after
    // the code page, which stays decimal.
    SCOPED_TRACE(testing::Message() << c.code_page << " 0x" << std::hex << int{c.byte});
    EXPECT_EQ(ToWide(std::string(1, static_cast<char>(c.byte)), c.code_page, false),
              std::u16string(1, c.unit));
  }
  // Mac Roman's omega byte is the ohm sign both ways.
  EXPECT_EQ(ToBytes(u"\u2126\u03A9", 2, false), "\xBD?");
}

TEST(CodePageConverterTest, EveryByteOfTheBuiltInPagesComesBack) {
  std::string all;
  // Starts at 1, so the string holds 255 bytes, the count handed to the platform below.
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (int32_t code_page : {2, 437, 850, 1252, 1253, 1254, 1255, 1256}) {
    SCOPED_TRACE(code_page);
    std::u16string wide = ToWide(all, code_page, false);
    ASSERT_EQ(wide.size(), all.size());
    // Each table maps every byte to its own character, and the way back
    // (tables or platform) finds it again.
    EXPECT_EQ(ToBytes(wide, code_page, false), all);
    // The table equals the platform's own conversion, except for Mac Roman's
    // ohm sign.
    if (code_page != 2) {
      // The platform serves as an independent reference: two swapped table entries would survive
      // the round trip above but fail here.
      char16_t platform_wide[256];
      int n = platform::MultiByteToWideChar(static_cast<uint32_t>(code_page), 0, all.data(),
                                            255, platform_wide, 256);
      EXPECT_EQ(std::u16string(platform_wide, static_cast<size_t>(n)), wide);
    }
  }
}

// Finds the expected bytes by a plain search through the decoded table and compares them with the
// converter's answer for 65536 units at once. The units ascend, so DBFF is followed directly by
// DC00, a valid surrogate pair; one byte per unit is still expected, here two question marks.
TEST(CodePageConverterTest, EveryUnitOfALongTextTakesTheFirstByteOfItsTableEntry) {
  std::u16string all;
  // The counter is an int because a char16_t would wrap to 0 after 0xFFFF and the loop would not
  // end.
  for (int unit = 0; unit < 0x10000; ++unit) all.push_back(static_cast<char16_t>(unit));
  for (int32_t code_page : {2, 437, 850, 1252}) {
    SCOPED_TRACE(code_page);
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
    char16_t entries[256];
    CodePageConverter converter(false, code_page);
    // Goes in as room for 256 units and must come back as 256, so that the search below reads no
    // unset entry.
    size_t room = 256;
    converter.ToUtf16(bytes.data(), bytes.size(), entries, &room);
    ASSERT_EQ(room, 256u);
    std::string expected;
    for (int unit = 0; unit < 0x10000; ++unit) {
      char byte = '?';
      // The scan runs upwards and stops at the first hit, so the lowest byte wins if two entries
      // are equal. For U+20AC in 1252 it stops at 0x80.
      for (int b = 0; b < 256; ++b) {
        if (entries[b] == unit) {
          byte = static_cast<char>(b);
          break;
        }
      }
      expected.push_back(byte);
    }
    EXPECT_EQ(ToBytes(all, code_page, false), expected);
  }
}

TEST(CodePageConverterTest, UnmappableCharactersBecomeQuestionMarks) {
  EXPECT_EQ(ToBytes(u"\u20AC\u0081\u0401", 1252, false), "\x80\x81?");
  EXPECT_EQ(ToBytes(u"\u0391\u0416", 1253, false), "\xC1?");
  // This page goes through the platform, so the question mark also shows that the accented letter
  // is not approximated by a plain e.
  EXPECT_EQ(ToBytes(u"\u0410\u00E9", 1251, false), "\xC0?");
  EXPECT_EQ(ToBytes(u"a\u0416", 437, false), "a?");
}

TEST(CodePageConverterTest, OtherCodePagesGoToThePlatform) {
  EXPECT_EQ(ToWide("\xC0\xFF", 1251, false), u"\u0410\u044F");
  EXPECT_EQ(ToBytes(u"\u4E2D\u6587", 936, false), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(ToWide("\x93\xFA\x96\x7B", 932, false), u"\u65E5\u672C");
  // A code page nobody converts: empty, no error.
  EXPECT_EQ(ToWide("abc", 12345, false), u"");
  // The result equals that of empty input, so a caller cannot tell an unknown page from an empty
  // text by the result alone.
  EXPECT_EQ(ToBytes(u"abc", 12345, false), "");
}

TEST(CodePageConverterTest, EmptyInputGivesEmptyOutput) {
  for (int32_t code_page : {2, 437, 1200, 1201, 1251, 1252, 1255, 932, 51932, 65000, 65001}) {
    SCOPED_TRACE(code_page);
    EXPECT_EQ(MultiByteToUtf16("", 0, code_page, true), u"");
    // A null pointer is accepted together with a count of zero.
    EXPECT_EQ(MultiByteToUtf16(nullptr, 0, code_page, false), u"");
    EXPECT_EQ(Utf16ToMultiByte(u"", 0, code_page, false), "");
  }
}

TEST(CodePageConverterTest, LongTextsUseTheHeap) {
  std::string bytes;
  std::u16string expected;
  for (int i = 0; i < 10000; ++i) {
    // Bytes 0xC0 to 0xDF have the same values as their 1252 characters, so the expected text is
    // built from the same numbers. In 1251 they are Cyrillic letters, so that page is checked by
    // size and round trip.
    bytes.push_back(static_cast<char>(0xC0 + i % 32));
    bytes.push_back('x');
    expected.push_back(static_cast<char16_t>(0xC0 + i % 32));
    expected.push_back(u'x');
  }
  for (int32_t code_page : {1252, 1251}) {
    std::u16string wide = ToWide(bytes, code_page, false);
    ASSERT_EQ(wide.size(), bytes.size());
    EXPECT_EQ(ToBytes(wide, code_page, false), bytes);
  }
  EXPECT_EQ(ToWide(bytes, 1252, false), expected);
  std::string utf8 = ToBytes(expected, 65001, false);
  EXPECT_EQ(ToWide(utf8, 65001, false), expected);
}

// Puts the default ANSI code page back, also when a test stops early.
struct AnsiCodePageGuard {
  // Sets 1252 outright rather than a value saved at construction.
  ~AnsiCodePageGuard() { platform::SetAnsiCodePage(1252); }
};

TEST(CodePageConverterTest, SignatureDetection) {
  // The guard changes nothing on entry, so the 1252 rows count on that page being the ANSI one
  // already.
  AnsiCodePageGuard guard;
  // A signature cut short, such as +/v8 without its dash or EF BB without BF, counts as none: the
  // answer falls back to the ANSI code page with length 0.
  const struct {
    std::string bytes;
    int32_t code_page;
    size_t length;
  } cases[] = {
      {"\xFF\xFE", 1200, 2}, {"\xFE\xFF" "ab", 1201, 2}, {"\xEF\xBB\xBF", 65001, 3},
      {"+/v8-x", 65000, 5},  {"+/v8", 1252, 0},          {"\xEF\xBB", 1252, 0},
      {"\xFF", 1252, 0},     {"", 1252, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Both outputs start with values no row expects, so a call that leaves one unset fails.
    int32_t confidence = -1;
    size_t length = 99;
    EXPECT_EQ(DetectSignatureCodePage(c.bytes.data(), c.bytes.size(), &confidence, &length),
              c.code_page);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(confidence, c.length > 0 ? 100 : 0);
  }
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  EXPECT_EQ(DetectSignatureCodePage("ab", 2), 1251);
}

TEST(CodePageConverterTest, SizeEstimatesNeverOverflow) {
  // The sizes are bytes per unit times the count, plus the signature. For 10 units 65000 gives 10
  // * 6 + 5 = 65, 65001 gives 10 * 8 + 3 = 83 and 1200 gives 10 * 8 + 2 = 82. Where the product
  // does not fit, as with SIZE_MAX / 4 times 8, the estimate stays at SIZE_MAX.
  const struct {
    int32_t code_page;
    bool signature;
    size_t count;
    size_t size;
  } cases[] = {
      {1252, false, 10, 10},  {2, true, 10, 10},       {437, false, 10, 10},
      {850, false, 10, 10},   {932, false, 10, 20},    {65000, false, 10, 60},
      {65000, true, 10, 65},  {65001, true, 10, 83},   {65001, false, 10, 80},
      {1200, true, 10, 82},   {1201, true, 10, 82},    {1251, true, 10, 80},
      {1251, false, SIZE_MAX / 4, SIZE_MAX},           {65001, true, SIZE_MAX / 4, SIZE_MAX},
      {1252, true, SIZE_MAX, SIZE_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(EstimateMultiByteSize(CodePageConverter(c.signature, c.code_page), c.count), c.size);
  }
}

TEST(CodePageConverterTest, BufferGrowsAndKeepsItsContents) {
  WideBuffer buffer;
  EXPECT_EQ(buffer.capacity(), 2049u);
  // Fills the buffer to its last unit, so that a copy one unit short shows up after growing.
  for (size_t i = 0; i < 2049; ++i) buffer.data()[i] = static_cast<char16_t>(i);
  buffer.Reserve(2049);
  EXPECT_EQ(buffer.capacity(), 2049u);
  buffer.Reserve(2050);
  EXPECT_EQ(buffer.capacity(), 4098u);  // twice the old room
  // Asks for data() afresh, since growing may move the storage, and stops at the first wrong unit
  // instead of reporting thousands.
  for (size_t i = 0; i < 2049; ++i) ASSERT_EQ(buffer.data()[i], static_cast<char16_t>(i));
  // Doubling 4098 gives 8196, still too small, so the capacity becomes the requested size.
  buffer.Reserve(100000);
  EXPECT_EQ(buffer.capacity(), 100000u);
  EXPECT_EQ(buffer.data()[2048], 2048);
  // An impossible size fails cleanly and keeps the old storage.
  EXPECT_THROW(buffer.Reserve(SIZE_MAX), std::bad_alloc);
  EXPECT_EQ(buffer.capacity(), 100000u);
  EXPECT_EQ(buffer.data()[2048], 2048);
  ByteBuffer bytes;
  EXPECT_EQ(bytes.capacity(), 4097u);
}

TEST(CodePageConverterTest, EucJpIsConvertedWhole) {
  // In the first row C6 leaves the detector waiting and FC decides for EUC. In the undecided row
  // A4 A2 leads back to the start state, and so does A4 A4. The lone A4 stays a single byte, which
  // Shift-JIS reads as U+FF64.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"EUC decided", "\xC6\xFC\xCB\xDC", u"\u65E5\u672C"},
      // Kana pairs alone never decide the encoding; they are still read
      // as EUC-JP, the code page asked for, and nothing is cut off.
      {"EUC undecided", "abc\xA4\xA2\xA4\xA4", u"abc\u3042\u3044"},
      {"half-width katakana", "\x8E\xB1z", u"\uFF71z"},
      {"JIS", "\x1B$B$\"\x1B(BA", u"\u3042A"},
      {"Shift-JIS passes", "\x82\xA0", u"\u3042"},
      {"plain", "plain text", u"plain text"},
      // A lead byte whose partner never came is passed on, not dropped.
      {"lone lead byte at the end", "ab\xA4", u"ab\uFF64"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Code page 51932 and the direct call must agree, also for JIS and Shift-JIS input.
    EXPECT_EQ(ToWide(c.bytes, 51932, false), c.text);
    EXPECT_EQ(EucJpToUtf16(c.bytes.data(), c.bytes.size()), c.text);
  }
}

TEST(CodePageConverterTest, CodePageNames) {
  EXPECT_EQ(CodePageName(1251), "Cyrilic (1251)");
  EXPECT_EQ(CodePageName(851), "Latin II - MS-DOS Slavic (851)");
  EXPECT_EQ(CodePageName(936), "Chinese {Simplfied} (936)");
  EXPECT_EQ(CodePageName(2), "MAC (2)");
  // A code page without a name of its own gives just its number, without parentheses.
  EXPECT_EQ(CodePageName(852), "852");
  EXPECT_EQ(CodePageName(-1), "-1");
  CodePageNameRecord record;
  BuildCodePageNames(&record);
  // Fatal, because front() and back() need rows to exist.
  ASSERT_EQ(record.rows.size(), 19u);
  EXPECT_EQ(record.rows.front().code_page, 1200);
  EXPECT_EQ(record.rows.back().name, "Japanese JIS (50220)");
}

TEST(CodePageConverterTest, InstalledCodePages) {
  ListInstalledCodePages();
  // Keeps a copy, because the later calls are measured against the size of this first listing.
  std::vector<int32_t> first = InstalledCodePages();
  EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
  for (int32_t expected : {437, 1200, 1201, 1251, 1252, 932, 65000, 65001}) {
    EXPECT_NE(std::find(first.begin(), first.end(), expected), first.end()) << expected;
  }
  AddCodePageIfMissing(1200);
  EXPECT_EQ(InstalledCodePages().size(), first.size());
  // The list is not emptied: a second listing adds the platform's pages again.
  ListInstalledCodePages();
  EXPECT_GT(InstalledCodePages().size(), first.size());
  // Page 1200 stays single although the list grew. Both calls must yield the same container, since
  // iterators from two copies do not form a range.
  EXPECT_EQ(std::count(InstalledCodePages().begin(), InstalledCodePages().end(), 1200), 1);
}

}  // namespace
}  // namespace maravel
