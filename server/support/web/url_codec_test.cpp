#include "server/support/web/url_codec.h"

#include <string>

#include "gtest/gtest.h"
#include "platform/code_page.h"

namespace maravel {
namespace {

TEST(UrlCodecTest, Encode) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"a b", u"a%20b"},
      {u"x/y?z=1&w", u"x%2fy%3fz%3d1%26w"},
      {u"A-z_0!*'()", u"A-z_0!*'()"},
      {u"~.", u"%7e%2e"},
      {u"\u00E9", u"%e9"},  // its byte in code page 1252
      {u"+%", u"%2b%25"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.out.begin(), c.out.end()));
    EXPECT_EQ(UrlEncode(c.in), c.out);
    EXPECT_EQ(UrlDecode(c.out), c.in);
  }
  EXPECT_EQ(UrlEncodeBytes(std::string("\xFF\x00\x80", 3)), "%ff%00%80");
}

TEST(UrlCodecTest, DecodeBytes) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a%20b", "a b"},
      {"a%2Fb", "a/b"},
      {"a+b", "a+b"},
      {"%41%42", "AB"},
      {"%e9", "\xE9"},
      // Malformed escapes decode by the value rule: 'g' counts 16, '/' -1.
      {"%g1", "\x01"},
      {"%0/", "\xFF"},
      // A "%" without two characters after it stays as written.
      {"abc%", "abc%"},
      {"%4", "%4"},
      {"x%4", "x%4"},
      {"%", "%"},
      {"%%41", "T1"},  // (16 x -11 + 4) modulo 256
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(UrlDecodeBytes(c.in), c.out);
  }
  // A decoded zero byte keeps what follows it.
  EXPECT_EQ(UrlDecodeBytes("a%00b"), std::string("a\0b", 3));
  EXPECT_EQ(UrlDecode(u"a%00b%41"), std::u16string(u"a\0bA", 4));
  // A text cut short of a full escape never reads past its end.
  const std::string backing = "ab%41";
  EXPECT_EQ(UrlDecodeBytes(std::string_view(backing.data(), 4)), "ab%4");
}

TEST(UrlCodecTest, DecodeReadsTheAnsiCodePage) {
  ASSERT_TRUE(platform::SetAnsiCodePage(1251));
  EXPECT_EQ(UrlDecode(u"%e9"), u"\u0439");
  EXPECT_EQ(UrlEncode(u"\u0439"), u"%e9");
  ASSERT_TRUE(platform::SetAnsiCodePage(1252));
}

}  // namespace
}  // namespace maravel
