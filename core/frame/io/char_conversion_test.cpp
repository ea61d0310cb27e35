/*
 * Checks the conversions against tables of hand-written cases and, where the input is a single
 * byte, against all 256 values. The tables pin chosen characters and range ends, while the full
 * loops compare with expectations worked out in the test or with the original byte after a trip
 * through UTF-16. Expected losses are tested as firmly as exact results, so a change to a
 * substitute byte or to the folding has to be made here too.
 */
#include "core/frame/io/char_conversion.h"

#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

// Takes int values because a braced list of char would reject constants such as 0xC0 where char is
// signed. Appending one by one also keeps a zero byte as part of the string.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The third column differs from the first wherever the way to cp866 loses the character, as 0xB8
// does: it goes to 0xFE and returns as 0x89.
TEST(Cp866Test, To866AndBack) {
  struct Case {
    std::string cp1251;
    std::string cp866;
    std::string back;  // Cp866To1251 of cp866
  };
  const Case cases[] = {
      {"abc 123", "abc 123", "abc 123"},
      {Bytes({0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF}), Bytes({0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF}),
       Bytes({0xC0, 0xDF, 0xE0, 0xEF, 0xF0, 0xFF})},
      // Ё has no cp866 code here: 0xFE, which comes back as 0x89.
      {Bytes({0xA8, 0xEB, 0xEA, 0xE0}), Bytes({0xFE, 0xAB, 0xAA, 0xA0}),
       Bytes({0x89, 0xEB, 0xEA, 0xE0})},
      {Bytes({0x80, 0x97, 0xB8, 0xBF}), Bytes({0xFE, 0xFE, 0xFE, 0xFE}),
       Bytes({0x89, 0x89, 0x89, 0x89})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp1251);
    Text255 text(c.cp1251);
    Text255 converted = Cp1251To866(text);
    EXPECT_EQ(converted.str(), c.cp866);
    EXPECT_EQ(text.str(), c.cp1251);  // a copy
    // Continues from the converted text rather than from the table's second column, so the last
    // check covers both steps in sequence.
    Cp866To1251(converted);
    EXPECT_EQ(converted.str(), c.back);
  }
}

// Covers bytes that Cp1251To866 never produces as well, such as 0xB0-0xDF and 0xF0, which can be
// met only in text that came from elsewhere.
TEST(Cp866Test, EveryCp866ByteTo1251) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    int expected;
    if (b < 0x80) expected = b;
    else if (b <= 0xAF) expected = b + 0x40;
    else if (b <= 0xDF) expected = b - 0x20;
    else if (b <= 0xEF) expected = b + 0x10;
    else if (b == 0xF0) expected = 0xA8;
    else if (b == 0xF1) expected = 0xB8;
    else if (b == 0xFD) expected = 0x85;
    else if (b == 0xFE) expected = 0x89;
    else expected = '_';
    // A string of one byte, so each value is judged alone, zero included.
    Text255 text(Bytes({b}));
    Cp866To1251(text);
    EXPECT_EQ(text[0], expected);
  }
}

TEST(KeyFormTest, UpperCaseCp866Keys) {
  // The letters come in pairs that must share a key byte: 0xE0 and 0xC0 both give 0x80, 0xFF and
  // 0xDF both give 0x9F. 0xA8 and 0xB8 are kept, so these two stay different in a key.
  Text255 key = KeyForm(Text255(Bytes({'a', 'Z', 0xE0, 0xFF, 0xC0, 0xDF, 0xA8, 0xB8, '1'})));
  EXPECT_EQ(key.str(), Bytes({'A', 'Z', 0x80, 0x9F, 0x80, 0x9F, 0xA8, 0xB8, '1'}));
}

// Samples both ends of the letter run, 0xC0 and 0xFF, and single entries of the symbol table
// between 0x80 and 0xBF.
TEST(UnicodeTest, EveryCp1251ByteHasItsRealCharacter) {
  struct Case {
    int byte;
    char16_t unit;
  };
  const Case cases[] = {
      {0x41, u'A'},      {0x7F, 0x7F},      {0xC0, u'А'},     {0xFF, u'я'},
      {0xA8, u'Ё'},      {0xB8, u'ё'},      {0x97, u'—'},     {0x96, u'–'},
      {0xB9, u'№'},      {0x88, u'€'},      {0x85, u'…'},     {0x80, u'Ђ'},
      {0xA5, u'Ґ'},      {0xB4, u'ґ'},      {0xA0, 0x00A0},   {0xA9, u'©'},
      {0x99, u'™'},      {0x98, 0x0098},  // unassigned in cp1251
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(Cp1251ToUnicode(static_cast<uint8_t>(c.byte)), c.unit);
  }
}

// Bytes 0x96 and 0x97 are not in the folded list: they widen to U+2013 and U+2014, which keep
// their own bytes. Only the units U+0096 and U+0097 fold to a hyphen.
TEST(UnicodeTest, BytesComeBackUnlessTheyAreFoldedPunctuation) {
  // The quotes, dashes and soft hyphen that the designed folding turns to
  // ASCII on input; every other byte makes the round trip unchanged.
  const std::string folded = Bytes({0x82, 0x84, 0x8B, 0x91, 0x92, 0x93, 0x94, 0x9B, 0xAB, 0xAD, 0xBB});
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    uint8_t back = UnicodeTo1251(Cp1251ToUnicode(static_cast<uint8_t>(b)));
    if (folded.find(static_cast<char>(b)) != std::string::npos) {
      // Accepts whichever ASCII mark comes back; the exact mark for each unit is pinned in the
      // table of the next test.
      EXPECT_TRUE(back == '\'' || back == '"' || back == '-') << int(back);
    } else {
      EXPECT_EQ(back, b);
    }
  }
}

// 0xD800 stands for half of a surrogate pair: units are converted singly, so a half has no cp1251
// byte and becomes '_'.
TEST(UnicodeTest, UnicodeTo1251) {
  struct Case {
    char16_t unit;
    int byte;
  };
  const Case cases[] = {
      {u'a', 'a'},       {0x7E, 0x7E},      {0x0000, 0},
      // the designed folding of quotes and dashes
      {0x201C, '"'},     {0x201D, '"'},     {0x201E, '"'},    {0x00AB, '"'},
      {0x00BB, '"'},     {0x0084, '"'},     {0x0093, '"'},    {0x2033, '"'},
      {0x2018, '\''},    {0x2019, '\''},    {0x201B, '\''},   {0x00B4, '\''},
      {0x0082, '\''},    {0x2039, '\''},    {0x203A, '\''},   {0x2032, '\''},
      {0x0096, '-'},     {0x0097, '-'},     {0x00AD, '-'},
      // every other character cp1251 holds is its own byte
      {0x2014, 0x97},    {0x2013, 0x96},    {0x2026, 0x85},   {0x2116, 0xB9},
      {0x20AC, 0x88},    {0x00A9, 0xA9},    {0x00A0, 0xA0},   {0x00B0, 0xB0},
      {u'Ё', 0xA8},      {u'ё', 0xB8},      {u'А', 0xC0},     {u'я', 0xFF},
      {u'Ђ', 0x80},      {u'ї', 0xBF},
      // what cp1251 cannot hold is "_": no Latin letter turns Cyrillic
      {0x00E9, '_'},     {0x00C0, '_'},     {0x00FF, '_'},    {0x00D7, '_'},
      {0x00A3, '_'},     {0x0085, '_'},     {0x0080, '_'},    {0x0100, '_'},
      {0x4E2D, '_'},     {0xFFFF, '_'},     {0xD800, '_'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    EXPECT_EQ(UnicodeTo1251(c.unit), c.byte);
  }
}

// The input holds the edges of the rule: 0xDF is the last letter to move and becomes 0xFF, 0xE0 is
// already lower case and stays, and '[' comes right after 'Z' and must not move.
TEST(CaseTest, LowerCase1251) {
  Text255 text(Bytes({'A', 'z', 0xC0, 0xDF, 0xE0, 0xA8, 0xB8, 0x97, '['}));
  LowerCase1251(text);
  EXPECT_EQ(text.str(), Bytes({'a', 'z', 0xE0, 0xFF, 0xE0, 0xE5, 0xE5, 0x97, '['}));
}

// Running over all bytes also proves that Cyrillic letters and the ASCII marks next to the Latin
// ranges pass through both functions unchanged.
TEST(CaseTest, LatinOnly) {
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    bool upper = b >= 'A' && b <= 'Z';
    bool lower = b >= 'a' && b <= 'z';
    EXPECT_EQ(LowerLatin(static_cast<uint8_t>(b)), upper ? b + 32 : b);
    EXPECT_EQ(UpperLatin(static_cast<uint8_t>(b)), lower ? b - 32 : b);
  }
}

}  // namespace
}  // namespace vesk
