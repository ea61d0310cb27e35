/*
 * Tests code-page conversion in both directions, the ANSI code-page setting and the enumeration.
 * The single-byte tables are compared byte by byte with the C library's converter, apart from
 * listed exceptions, and then converted back. The multibyte pages are checked with fixed samples,
 * including characters they cannot hold and broken input. Most tests go through ToWide and
 * ToBytes, which make the usual pair of calls, one to measure and one to write; buffer and
 * argument errors are tested on the conversion functions directly.
 */
#include "platform/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace platform {
namespace {

// Measures with capacity 0, then converts into a buffer of exactly that size and expects the same
// count. A refused call measures 0 and so gives an empty string, as does empty input, since a
// count of 0 is refused.
std::u16string ToWide(uint32_t code_page, const std::string& bytes) {
  int needed = MultiByteToWideChar(code_page, 0, bytes.data(), static_cast<int>(bytes.size()),
                                   nullptr, 0);
  std::u16string out(static_cast<size_t>(needed), u'\0');
  if (needed > 0) {
    EXPECT_EQ(needed, MultiByteToWideChar(code_page, 0, bytes.data(),
                                          static_cast<int>(bytes.size()), out.data(), needed));
  }
  return out;
}

// The counterpart of ToWide, with the same two calls and the same empty result on failure.
std::string ToBytes(uint32_t code_page, const std::u16string& text) {
  int needed = WideCharToMultiByte(code_page, 0, text.data(), static_cast<int>(text.size()),
                                   nullptr, 0);
  std::string out(static_cast<size_t>(needed), '\0');
  if (needed > 0) {
    EXPECT_EQ(needed, WideCharToMultiByte(code_page, 0, text.data(),
                                          static_cast<int>(text.size()), out.data(), needed));
  }
  return out;
}

// The published mapping of one byte as the C library's converter carries
// it; -1 when the code page leaves the byte undefined.
int PublishedUnit(const char* name, unsigned char byte) {
  iconv_t cd = iconv_open("UTF-16LE", name);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << name;
  char in_byte = static_cast<char>(byte);
  char* in = &in_byte;
  // One byte is offered alone, so a byte without a mapping makes iconv fail instead of being
  // skipped.
  size_t in_left = 1;
  unsigned char out[8];
  char* dst = reinterpret_cast<char*>(out);
  size_t dst_left = sizeof(out);
  size_t result = iconv(cd, &in, &in_left, &dst, &dst_left);
  if (result != static_cast<size_t>(-1)) {
    // A converter may hold a character back because the next byte could combine with it, as in
    // CP1258. The call with null input makes it write that character out.
    iconv(cd, nullptr, nullptr, &dst, &dst_left);
  }
  iconv_close(cd);
  // The space used in `out` is the number of bytes written; exactly 2 means one UTF-16 unit.
  if (result == static_cast<size_t>(-1) || sizeof(out) - dst_left != 2) return -1;
  // The low byte comes first: 0xAC, 0x20 gives 0x20AC.
  return out[0] | (out[1] << 8);
}

// One single-byte code page, the converter name to compare it with, and the bytes where the two
// may differ, each with the unit our table must hold.
struct TableCase {
  uint32_t code_page;
  const char* published_name;
  // Bytes where our table deliberately holds something else than the C
  // library's mapping: the private-use characters Windows gives undefined
  // bytes, and the two Mac Roman bytes where the C library keeps Apple's
  // older mapping.
  std::map<int, int> expected_differences;
};

// Runs each test below once per code page in the list further down.
class SingleByteTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(SingleByteTableTest, EveryByteMatchesThePublishedMapping) {
  const TableCase& c = GetParam();
  const char16_t* table = SingleByteCodePageTable(c.code_page);
  ASSERT_NE(table, nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(testing::Message() << c.code_page << " byte 0x" << std::hex << byte);
    int expected = PublishedUnit(c.published_name, static_cast<unsigned char>(byte));
    auto difference = c.expected_differences.find(byte);
    // A listed difference is looked up first, so it wins both over the library's mapping and over
    // the rule for undefined bytes. Byte 0xAA of 1253 must give 0xF8F9, not 0x00AA.
    if (difference != c.expected_differences.end()) {
      expected = difference->second;
    } else if (expected < 0) {
      expected = byte;  // undefined: the code point of the same value
    }
    EXPECT_EQ(table[byte], expected);
    // The conversion itself uses the table.
    std::u16string wide = ToWide(c.code_page, std::string(1, static_cast<char>(byte)));
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0], table[byte]);
  }
}

// Several bytes of a page may share one unit, and the reverse table keeps the lowest of them. The
// test therefore expects the first byte with that unit, which need not be the byte it began with.
TEST_P(SingleByteTableTest, EveryUnitOfTheTableConvertsBackToItsFirstByte) {
  const TableCase& c = GetParam();
  const char16_t* table = SingleByteCodePageTable(c.code_page);
  ASSERT_NE(table, nullptr);
  for (int byte = 0; byte < 256; ++byte) {
    // The search needs no bound, because it stops at `byte` at the latest.
    int first = 0;
    while (table[first] != table[byte]) ++first;
    std::string back = ToBytes(c.code_page, std::u16string(1, table[byte]));
    ASSERT_EQ(back.size(), 1u) << std::hex << byte;
    EXPECT_EQ(static_cast<unsigned char>(back[0]), first) << c.code_page << " byte " << byte;
  }
}

std::map<int, int> Cp1255Differences() {
  std::map<int, int> d = {{0xCA, 0x05BA}, {0xFB, 0xF894}, {0xFC, 0xF895}, {0xFF, 0xF896}};
  // Seven bytes in a row take seven units in a row: 0xD9 gives 0xF88D, and 0xDF gives 0xF893.
  for (int i = 0; i < 7; ++i) d[0xD9 + i] = 0xF88D + i;
  return d;
}

INSTANTIATE_TEST_SUITE_P(
    PublishedCodePages, SingleByteTableTest,
    ::testing::Values(TableCase{437, "CP437", {}}, TableCase{850, "CP850", {}},
                      TableCase{852, "CP852", {}}, TableCase{855, "CP855", {}},
                      TableCase{866, "CP866", {}}, TableCase{1250, "CP1250", {}},
                      TableCase{1251, "CP1251", {}}, TableCase{1252, "CP1252", {}},
                      TableCase{1253, "CP1253", {{0xAA, 0xF8F9}, {0xD2, 0xF8FA}, {0xFF, 0xF8FB}}},
                      TableCase{1254, "CP1254", {}}, TableCase{1255, "CP1255", Cp1255Differences()},
                      TableCase{1256, "CP1256", {}}, TableCase{1257, "CP1257", {}},
                      TableCase{1258, "CP1258", {}},
                      TableCase{10000, "MACINTOSH", {{0xC6, 0x2206}, {0xF0, 0xF8FF}}},
                      TableCase{20866, "KOI8-R", {}}, TableCase{21866, "KOI8-U", {}},
                      TableCase{28592, "ISO-8859-2", {}}, TableCase{28595, "ISO-8859-5", {}},
                      TableCase{28605, "ISO-8859-15", {}}),
    [](const testing::TestParamInfo<TableCase>& info) {
      // GoogleTest wants unique names of letters and digits, so the number gets a prefix, as in
      // Cp1252.
      return "Cp" + std::to_string(info.param.code_page);
    });

TEST(CodePageTest, WindowsUndefinedBytesOf1252MapToTheSameValue) {
  EXPECT_EQ(ToWide(1252, "\x80\x81\x8D\x8F\x90\x9D\x9F"), u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178");
  // The same-value rule holds in reverse too: U+0081 goes back to byte 0x81 and does not become
  // '?'.
  EXPECT_EQ(ToBytes(1252, u"\u20AC\u0081"), "\x80\x81");
}

TEST(CodePageTest, UnmappableCharactersBecomeOneQuestionMarkEach) {
  struct Case {
    uint32_t code_page;
    std::u16string text;
    std::string bytes;
  };
  // The samples cover both routes, the own tables (1252, 1251) and the C library (936, 932). A
  // character that fits stands beside one that does not, to show that conversion carries on
  // correctly after or before a '?'.
  const Case cases[] = {
      {1252, u"a\u0401b", "a?b"},
      {1252, u"\U0001F600", "?"},  // a surrogate pair is one character
      {1252, u"\u0100", "?"},      // no best-fit mapping to 'A'
      {1251, u"\u00E9\u0416", "?\xC6"},
      {936, u"\u4E2D\U0001F600", "\xD6\xD0?"},
      {932, u"x\u0416\uAC00y", "x\x84\x47?y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(ToBytes(c.code_page, c.text), c.bytes);
  }
}

TEST(CodePageTest, DoubleByteCodePagesRoundTrip) {
  struct Case {
    uint32_t code_page;
    std::u16string text;
    std::string bytes;
  };
  // The euro sign in the 936 sample is the single byte 0x80 among two-byte characters, so lengths
  // are mixed within one string.
  const Case cases[] = {
      {932, u"\u65E5\u672C\u8A9E", "\x93\xFA\x96\x7B\x8C\xEA"},
      {936, u"\u4E2D\u6587\u20AC", "\xD6\xD0\xCE\xC4\x80"},
      {949, u"\uD55C\uAD6D\uC5B4", "\xC7\xD1\xB1\xB9\xBE\xEE"},
      {950, u"\u4E2D\u6587", "\xA4\xA4\xA4\xE5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code_page);
    EXPECT_EQ(ToBytes(c.code_page, c.text), c.bytes);
    EXPECT_EQ(ToWide(c.code_page, c.bytes), c.text);
  }
}

TEST(CodePageTest, InvalidMultibyteInputBecomesReplacementCharacters) {
  // The bad byte is replaced and skipped alone, and decoding resumes at 'b'. The literal is split
  // because "\xFFb" would be read as one longer hex escape.
  EXPECT_EQ(ToWide(kCpUtf8, "a\xFF" "b"), u"a\uFFFDb");
  // The two bytes left over form the start of a three-byte character, and together they give one
  // U+FFFD, not two.
  EXPECT_EQ(ToWide(kCpUtf8, "a\xE2\x82"), u"a\uFFFD");  // cut short at the end
  EXPECT_EQ(ToWide(932, "a\x81"), u"a\uFFFD");
}

TEST(CodePageTest, Utf8AndUtf7) {
  EXPECT_EQ(ToBytes(kCpUtf8, u"\u20AC\U0001F600"), "\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The unit after 0xD800 is 'b', not a low surrogate, so only one unit is replaced. The bytes EF
  // BF BD are U+FFFD in UTF-8.
  EXPECT_EQ(ToBytes(kCpUtf8, u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
  // "+Jjo-" is the base64 run for U+263A, and its '-' only ends the run. The second '-' is
  // ordinary text and stays.
  EXPECT_EQ(ToWide(kCpUtf7, "Hi Mom -+Jjo--!"), u"Hi Mom -\u263A-!");
  const std::u16string text = u"A\u2262\u0391. \u65E5\u672C\u8A9E x+y";
  // UTF-7 can write the same text in more than one way, so the test compares the round trip and
  // not the bytes. The '+' in the text must be escaped for it to survive.
  EXPECT_EQ(ToWide(kCpUtf7, ToBytes(kCpUtf7, text)), text);
  // The base64 run is closed at the end of the text.
  std::string utf7 = ToBytes(kCpUtf7, u"\u65E5");
  EXPECT_EQ(ToWide(kCpUtf7, utf7), u"\u65E5");
}

TEST(CodePageTest, BufferAndArgumentRules) {
  char16_t wide[4];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcde", 5, wide, 4), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  // Three letters and the terminator make 4, which is also exactly what the buffer holds in the
  // next call.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);  // terminator counted
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 4);
  EXPECT_EQ(std::u16string(wide), u"abc");
  EXPECT_EQ(MultiByteToWideChar(1252, 1, "abc", 3, wide, 4), 0);
  EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  const struct {
    uint32_t code_page;
    const char* bytes;
    int count;
    int capacity;
  } refused[] = {
      {12345, "abc", 3, 4}, {1252, "abc", 0, 4}, {1252, nullptr, 3, 4},
      {1252, "abc", -2, 4}, {1252, "abc", 3, -1},
  };
  // Each entry breaks one rule: an unknown code page, a zero count, a null input, a count below -1
  // and a negative capacity. The first passes the argument checks and is refused only when no
  // table or converter is found.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.code_page);
    // Resets the error, so that the value checked below cannot be left over from the entry before.
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(r.code_page, 0, r.bytes, r.count, wide, r.capacity), 0);
    EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  }
  char narrow[2];
  // This one character takes two bytes in 932, so a capacity of 1 is too small and no half
  // character is delivered.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5", 1, narrow, 1), 0);
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  // Two bytes for the character and one for the terminator.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u65E5", -1, nullptr, 0), 3);
}

// Puts the default ANSI code page back, also when a test stops early.
struct AnsiCodePageGuard {
  // The setting belongs to the process, so a changed value would otherwise reach later tests.
  ~AnsiCodePageGuard() { SetAnsiCodePage(1252); }
};

TEST(CodePageTest, AnsiCodePageIsASetting) {
  AnsiCodePageGuard guard;
  EXPECT_EQ(GetACP(), 1252u);
  // The same byte is read before and after the switch: 0xC0 is U+00C0 under 1252 and U+0410 under
  // 1251, which shows that kCpAcp is resolved at each call.
  EXPECT_EQ(ToWide(kCpAcp, "\xC0"), u"\u00C0");
  ASSERT_TRUE(SetAnsiCodePage(1251));
  EXPECT_EQ(GetACP(), 1251u);
  EXPECT_EQ(ToWide(kCpAcp, "\xC0"), u"\u0410");
  EXPECT_FALSE(SetAnsiCodePage(12345));
  // kCpAcp stands for the setting itself, so storing it would leave nothing to resolve to.
  EXPECT_FALSE(SetAnsiCodePage(kCpAcp));
  EXPECT_EQ(GetACP(), 1251u);
}

// The callback type is a plain function pointer with no context argument, so the callbacks reach
// the test's vector through this pointer. It must be set before enumerating with them.
std::vector<std::string>* listed = nullptr;

BOOL Collect(const char* code_page) {
  listed->push_back(code_page);
  return kTrue;
}

BOOL StopAtOnce(const char* code_page) {
  listed->push_back(code_page);
  return kFalse;
}

TEST(CodePageTest, EnumeratesEveryConvertibleCodePage) {
  std::vector<std::string> names;
  listed = &names;
  EXPECT_EQ(EnumSystemCodePagesA(Collect, kCpInstalled), kTrue);
  // Looks for a selection of pages and not the exact list, since pages served by the C library are
  // listed only when their converter opens.
  for (const char* expected : {"437", "1251", "1252", "932", "936", "949", "950", "65000", "65001"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
  for (const std::string& name : names) EXPECT_TRUE(IsValidCodePage(std::stoul(name))) << name;
  names.clear();
  // Stopping early still counts as success: the callback's kFalse ends the loop after one page,
  // and the function returns kTrue.
  EXPECT_EQ(EnumSystemCodePagesA(StopAtOnce, kCpSupported), kTrue);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(EnumSystemCodePagesA(Collect, 7), kFalse);
  EXPECT_EQ(GetLastError(), kErrorInvalidFlags);
  EXPECT_EQ(EnumSystemCodePagesA(nullptr, kCpInstalled), kFalse);
  // The vector is local to this test, so the pointer must not outlive it.
  listed = nullptr;
}

}  // namespace
}  // namespace platform
