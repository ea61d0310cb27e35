/*
 * Holds identifier parsing and printing to a sample with known fields, then to round trips through
 * narrow and UTF-16 text. Parsing takes either case while printing gives capitals, so lower-case
 * digits come back changed. The remaining cases cover refused text, null pointers and comparison.
 */
#include "platform/com_base.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr GUID kSample = MakeGuid("{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}");

TEST(GuidTest, CompileTimeTextGivesTheFields) {
  static_assert(kSample.data1 == 0x8E41D0B7u);
  EXPECT_EQ(kSample.data2, 0x2C5A);
  EXPECT_EQ(kSample.data3, 0x4F93);
  // The last two text groups fill data4 byte by byte in reading order: B6E8 gives 0xB6, 0xE8.
  const uint8_t expected[8] = {0xB6, 0xE8, 0x1D, 0x7F, 0x3C, 0x9A, 0x5B, 0x42};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(kSample.data4[i], expected[i]) << i;
}

TEST(GuidTest, TextRoundTrip) {
  const char* const kTexts[] = {
      "{00000000-0000-0000-0000-000000000000}",
      "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
      "{D49B2E07-3F8A-4C61-B2D5-7A1C6E9F4B35}",
      "{00020400-0000-0000-C000-000000000046}",
  };
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    const std::optional<GUID> guid = ParseGuid(text);
    ASSERT_TRUE(guid.has_value());
    EXPECT_EQ(GuidToText(*guid), text);
    const std::u16string wide = GuidToWideText(*guid);
    EXPECT_EQ(ParseGuid(wide.c_str()), guid);
  }
}

TEST(GuidTest, LowerCaseDigitsParseAndPrintInCapitals) {
  const std::optional<GUID> guid =
      ParseGuid(u"{8e41d0b7-2c5a-4f93-b6e8-1d7f3c9a5b42}");
  ASSERT_TRUE(guid.has_value());
  EXPECT_EQ(*guid, kSample);
  EXPECT_EQ(GuidToText(*guid), "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}");
}

TEST(GuidTest, MalformedTextIsRefused) {
  // The first four entries fail or pass on length and then on fixed characters: the misplaced dash
  // keeps the text at 38 characters but puts '2' at index 9. The 'G' and '+' entries pass both
  // checks and fail in ReadHex.
  const char* const kBad[] = {
      "",
      "8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42",      // no braces
      "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42",     // no closing brace
      "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42} ",   // trailing blank
      "{8E41D0B72C5A-4F93-B6E8-1D7F3C9A5B42-}",    // dash misplaced
      "{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B4G}",    // not a hex digit
      "{8E41D0B7-2C5A-4F93-B6E8_1D7F3C9A5B42}",    // wrong separator
      "{+E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}",    // sign
  };
  for (const char* text : kBad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ParseGuid(text).has_value());
  }
  // The casts pick the overload; a bare nullptr would be ambiguous.
  EXPECT_FALSE(ParseGuid(static_cast<const char*>(nullptr)).has_value());
  EXPECT_FALSE(ParseGuid(static_cast<const char16_t*>(nullptr)).has_value());
}

TEST(GuidTest, ComparesEveryField) {
  GUID other = kSample;
  EXPECT_EQ(other, kSample);
  // Flips the last byte from 0x42 to 0x43, the final field compared.
  other.data4[7] ^= 1;
  EXPECT_NE(other, kSample);
  EXPECT_TRUE(other < kSample || kSample < other);
  EXPECT_NE(IUnknown::kIid, kGuidNull);
}

}  // namespace
}  // namespace platform
