#include "core/frame/io/cp1251_literal.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/frame/io/char_conversion.h"

namespace vesk {
namespace {

// The compiler's own answers: a wrong byte here fails the build.
static_assert(std::string_view("не "_cp1251) == "\xED\xE5 ");
static_assert(std::string_view("4а"_cp1251) == "4\xE0");
static_assert(std::string_view("ЁЖЯ ёжя"_cp1251) == "\xA8\xC6\xDF \xB8\xE6\xFF");
static_assert(sizeof("ничего не"_cp1251) == 10);  // nine bytes and the zero
static_assert(sizeof(""_cp1251) == 1);
static_assert(u'ё'_cp1251 == '\xB8' && u'а'_cp1251 == '\xE0' && u'я'_cp1251 == '\xFF');
static_assert(Cp1251ByteOf(U'é') == -1 && Cp1251ByteOf(0x0098) == -1);

TEST(Cp1251LiteralTest, TextsBecomeTheirCp1251Bytes) {
  struct Case {
    std::string_view converted;
    std::string_view bytes;
  };
  const Case cases[] = {
      {"abc 123"_cp1251, "abc 123"},
      {"Мама мыла раму."_cp1251, "\xCC\xE0\xEC\xE0 \xEC\xFB\xEB\xE0 \xF0\xE0\xEC\xF3."},
      // The symbols cp1251 holds above 0x7F.
      {"— № « » € ‰ ™"_cp1251, "\x97 \xB9 \xAB \xBB \x88 \x89 \x99"},
      // The other Cyrillic letters of the page.
      {"ЂЃЉЊЌЋЏђѓљњќћџЎўЈҐЄЇІіґєјЅѕї"_cp1251,
       "\x80\x81\x8A\x8C\x8D\x8E\x8F\x90\x83\x9A\x9C\x9D\x9E\x9F\xA1\xA2\xA3\xA5\xAA\xAF\xB2"
       "\xB3\xB4\xBA\xBC\xBD\xBE\xBF"},
      // An adjacent plain literal joins the converted text.
      {"не"_cp1251 " x", "\xED\xE5 x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bytes));
    EXPECT_EQ(c.converted, c.bytes);
  }
}

// Used as a plain literal is: a const char* with its terminating zero, a
// std::string, an element of a table of texts.
TEST(Cp1251LiteralTest, ReadsAsAPlainLiteral) {
  const char* pointer = "да"_cp1251;
  EXPECT_STREQ(pointer, "\xE4\xE0");
  std::string text = "нет"_cp1251;
  EXPECT_EQ(text, "\xED\xE5\xF2");
  constexpr std::string_view kTable[] = {"был"_cp1251, "была"_cp1251};
  EXPECT_EQ(kTable[1], "\xE1\xFB\xEB\xE0");
  // One literal written twice is one array.
  EXPECT_EQ(static_cast<const void*>("нет"_cp1251), static_cast<const void*>("нет"_cp1251));
}

// Every byte cp1251 assigns: its character, as the core's own conversion
// reads it, maps back to the byte.
TEST(Cp1251LiteralTest, EveryAssignedByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    char16_t unit = Cp1251ToUnicode(static_cast<uint8_t>(byte));
    EXPECT_EQ(Cp1251ByteOf(unit), byte == 0x98 ? -1 : byte);
  }
}

TEST(Cp1251LiteralTest, CharactersOutsideCp1251HaveNoByte) {
  const char32_t kOutside[] = {U'é', U'ä', U'ß', U'ә', U'中', U'€' + 1, 0x1F600, 0x0098, 0x0100};
  for (char32_t code : kOutside) {
    SCOPED_TRACE(static_cast<uint32_t>(code));
    EXPECT_EQ(Cp1251ByteOf(code), -1);
  }
}

}  // namespace
}  // namespace vesk
