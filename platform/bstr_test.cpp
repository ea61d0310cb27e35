/*
 * Checks the string calls against what their callers rely on: null counts as empty, the length
 * comes from the prefix and not from a search for zero, and a zero unit follows the text.
 * UniqueBstr frees each string made here, also when an ASSERT leaves the test early.
 */
#include "platform/bstr.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(BstrTest, NullIsTheEmptyString) {
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(BstrView(nullptr).empty());
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  SysFreeString(nullptr);  // accepted
}

TEST(BstrTest, LengthsAndTerminator) {
  struct Case {
    std::u16string text;
  };
  const Case kCases[] = {{u""}, {u"a"}, {u"Перевод"}, {std::u16string(5000, u'x')}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text.size());
    UniqueBstr b(SysAllocString(c.text.c_str()));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b.get()), c.text.size());
    EXPECT_EQ(BstrView(b.get()), c.text);
    EXPECT_EQ(b.get()[c.text.size()], u'\0');
  }
}

// Units read from bytes that start anywhere, as a text inside a message.
TEST(BstrTest, FromBytesAtAnyOffset) {
  const std::u16string texts[] = {u"", u"a\u0000b", u"Перевод", std::u16string(5000, u'я')};
  for (const std::u16string& text : texts) {
    for (size_t offset = 0; offset < 2; ++offset) {
      // One number names both loop values: 7 units at offset 1 give 15, and the lowest bit is the
      // offset.
      SCOPED_TRACE(text.size() * 2 + offset);
      // The spare last byte and the 0xEE filling make sure no zero follows the text, so the
      // terminator checked below must come from the allocation.
      std::vector<unsigned char> bytes(offset + text.size() * 2 + 1, 0xEE);
      std::memcpy(bytes.data() + offset, text.data(), text.size() * 2);
      UniqueBstr made(SysAllocStringFromBytes(bytes.data() + offset,
                                              static_cast<uint32_t>(text.size())));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(BstrView(made.get()), text);
      EXPECT_EQ(made.get()[text.size()], u'\0');
    }
  }
  // Unlike SysAllocStringLen, null with a non-zero length is refused here.
  EXPECT_EQ(SysAllocStringFromBytes(nullptr, 3), nullptr);
}

TEST(BstrTest, EmbeddedZerosAreKeptByLengthNotBySysAllocString) {
  const char16_t kText[] = {u'a', u'\0', u'b', u'\0', u'c'};
  UniqueBstr counted(SysAllocStringLen(kText, 5));
  ASSERT_NE(counted, nullptr);
  EXPECT_EQ(SysStringLen(counted.get()), 5u);
  EXPECT_EQ(BstrView(counted.get()), std::u16string_view(kText, 5));
  EXPECT_EQ(counted.get()[5], u'\0');

  // SysAllocString stops at the first zero.
  UniqueBstr cut(SysAllocString(kText));
  EXPECT_EQ(SysStringLen(cut.get()), 1u);
}

TEST(BstrTest, NullTextGivesZeroUnitsOfTheAskedLength) {
  UniqueBstr b(SysAllocStringLen(nullptr, 4));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SysStringLen(b.get()), 4u);
  // Runs to 4 inclusive, so the terminator is checked with the four units.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(b.get()[i], u'\0');
}

TEST(BstrTest, UnrepresentableLengthFailsCleanly) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  // 0x7FFFFFFF units are 0xFFFFFFFE bytes, which would fit the prefix but leave no room for the
  // prefix and terminator.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFFu), nullptr);
}

}  // namespace
}  // namespace platform
