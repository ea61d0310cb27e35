/*
 * Tests the Russian letter functions, the keys taken from words without their capitals and
 * apostrophes, and the way back, where a pattern is put on a translation. The model tests first
 * build a sentence from a line of text whose "@" number is the word's pattern, then overwrite the
 * source or translation of word 1 and compare the result. The key functions read the pattern from
 * the word table, so Build has to come before them. Cp turns the UTF-8 literals into the cp1251
 * bytes the functions work on, and Utf8 turns results back for comparison.
 */
#include "core/frame/model/case_pattern.h"

#include <string>
#include <utility>
#include <vector>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using CasePatternModelTest = ModelTest;

TEST(RussianCaseTest, ThirtyThreeLetterPairs) {
  const std::string upper = Cp("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  const std::string lower = Cp("абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
  // One byte a letter, so index i names the same letter in both strings. Ё, at index 6, lies
  // outside the run 0xC0..0xDF and tests the branch of its own that it has in each function.
  ASSERT_EQ(upper.size(), 33u);
  ASSERT_EQ(lower.size(), 33u);
  for (size_t i = 0; i < 33; ++i) {
    uint8_t u = static_cast<uint8_t>(upper[i]);
    uint8_t l = static_cast<uint8_t>(lower[i]);
    SCOPED_TRACE(i);
    EXPECT_TRUE(IsRussianUpper(u));
    EXPECT_FALSE(IsRussianLower(u));
    EXPECT_TRUE(IsRussianLower(l));
    EXPECT_FALSE(IsRussianUpper(l));
    EXPECT_EQ(RussianToLower(u), l);
    EXPECT_EQ(RussianToUpper(l), u);
    EXPECT_EQ(RussianToLower(l), l);
    EXPECT_EQ(RussianToUpper(u), u);
    uint8_t ch = u;
    // Neither 0 nor 1, so the test notices if the function leaves the flag unwritten.
    uint8_t changed = 9;
    LowerRussianInPlace(ch, changed);
    EXPECT_EQ(ch, l);
    EXPECT_EQ(changed, 1);
    // A second call finds a small letter: it has to keep it and set the flag back to 0.
    LowerRussianInPlace(ch, changed);
    EXPECT_EQ(ch, l);
    EXPECT_EQ(changed, 0);
  }
  // Latin letters, symbols and the other cp1251 letters are no Russian letters.
  for (uint8_t other : {uint8_t{'A'}, uint8_t{'z'}, uint8_t{0x97}, uint8_t{0xA3}, uint8_t{0xB3},
                        uint8_t{0xA5}, uint8_t{0x00}}) {
    SCOPED_TRACE(static_cast<int>(other));
    EXPECT_FALSE(IsRussianUpper(other));
    EXPECT_FALSE(IsRussianLower(other));
    EXPECT_EQ(RussianToLower(other), other);
    EXPECT_EQ(RussianToUpper(other), other);
  }
}

// A text as written under a pattern and the text expected once the pattern is undone; both are
// UTF-8.
struct KeyCase {
  int pattern;
  const char* written;  // UTF-8
  const char* key;
};

// Source words as the twelve patterns write them, and their keys.
const KeyCase kLatinKeys[] = {
    {0, "house", "house"},
    {0, "'hello'", "'hello'"},
    {0, "HoUsE", "house"},
    {1, "House", "house"},
    {1, "iPod", "iPod"},
    {1, "O'Brien", "o'Brien"},
    {2, "HOUSE", "house"},
    {3, "'house", "house"},
    {4, "'House", "house"},
    {4, "House", "house"},
    {5, "'HOUSE", "house"},
    {6, "house'", "house"},
    {7, "Jones'", "jones"},
    {8, "HOUSE'", "house"},
    {9, "'house'", "house"},
    {9, "'house", "'house"},
    {10, "'Hello'", "hello"},
    {11, "'HELLO'", "hello"},
    {11, "'iPOD'", "iPOD"},
    {10, "'", ""},
    {9, "'", ""},
    {2, "ДОМ", "ДОМ"},
};

// The key functions undo only what is there. Under 9, "'house" keeps its apostrophe because the
// closing one is missing, while under 4, "House" has none to lose and is still lowered. Under 11,
// "'iPOD'" loses its apostrophes but keeps its capitals, since its first letter is small. A lone
// "'" under 10 leaves an empty key.
TEST_F(CasePatternModelTest, ReadingKeysUndoThePattern) {
  for (const KeyCase& c : kLatinKeys) {
    SCOPED_TRACE(std::to_string(c.pattern) + " " + c.written);
    Build("@" + std::to_string(c.pattern) + " x base:x = y/33\n");
    Reading& r = *vesk::Words().MutableWord(1).first;
    // Source and base get the same text, so all three key functions must agree, though
    // FirstReadingKey has a short way of its own for pattern 0.
    r.source.Assign(Cp(c.written));
    r.base.Assign(Cp(c.written));
    EXPECT_EQ(Utf8(ReadingKey(1, r).view()), c.key);
    EXPECT_EQ(Utf8(ReadingBaseKey(1, r).view()), c.key);
    EXPECT_EQ(Utf8(FirstReadingKey(1).view()), c.key);
    // A key's first small letter a-z is always among those it may begin
    // with.
    const std::string key = Cp(c.key);
    // Keys that are empty or begin with an apostrophe or a Russian letter are passed over: the
    // question is only defined for a-z.
    if (!key.empty() && key[0] >= 'a' && key[0] <= 'z') {
      EXPECT_TRUE(FirstKeyMayBeginWith(1, key.substr(0, 1)));
    }
  }
}

// The check drops one leading apostrophe whatever the pattern, so "'no" under 0 may begin with n
// although its key keeps the apostrophe. True therefore means only that the key is worth taking. A
// lone "'" leaves nothing to compare and gives false.
TEST_F(CasePatternModelTest, KeysMayBeginOnlyWithTheirSourcesFirstLetter) {
  const struct {
    int pattern;
    const char* written;
    const char* letters;
    bool may;
  } cases[] = {
      {0, "never", "nw", true},  {1, "Whether", "nw", true}, {2, "NOT", "n", true},
      {4, "'Nobody", "n", true}, {0, "'no", "n", true},      {0, "house", "nw", false},
      {0, "'", "n", false},      {0, "", "n", false},        {0, "Mw", "w", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    Build("@" + std::to_string(c.pattern) + " x = y/33\n");
    vesk::Words().MutableWord(1).first->source.Assign(c.written);
    EXPECT_EQ(FirstKeyMayBeginWith(1, c.letters), c.may);
  }
}

// Pattern 0 lowers capitals A-Z wherever they stand in the source, and
// only those: the bytes next to them and the Russian capitals stay.
TEST_F(CasePatternModelTest, FirstReadingKeysLowerEveryLatinCapital) {
  // The search for capitals reads eight bytes at a time, so the cases put one at the edges of a
  // word: index 7 ends the first, index 8 begins the second, 15 ends the second and 39 the fifth.
  // "@", "[", "`" and "{" are the neighbours of A-Z and a-z.
  const std::string forty(40, 'a');
  std::vector<std::pair<std::string, std::string>> cases = {
      {"@[`{", "@[`{"}, {"abcdefgH", "abcdefgh"}, {"abcdefghI", "abcdefghi"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
      {forty.substr(0, 39) + "Z", forty.substr(0, 39) + "z"},
      {forty.substr(0, 15) + "Q", forty.substr(0, 15) + "q"},
      {Cp("домA"), Cp("дом") + "a"}, {Cp("ДОМ"), Cp("ДОМ")}, {"", ""}};
  for (const auto& [written, key] : cases) {
    SCOPED_TRACE(written);
    Build("@0 x = y/33\n");
    vesk::Words().MutableWord(1).first->source.Assign(written);
    EXPECT_EQ(FirstReadingKey(1).view(), key);
  }
  // A byte past the source's end is never read as part of it.
  Build("@0 x = y/33\n");
  SourceText& source = vesk::Words().MutableWord(1).first->source;
  // K and L stood at 10 and 11, inside the second eight-byte word. With 10 - 8 = 2 bytes left, the
  // mask keeps only the low 16 bits of that word.
  source.Assign("abcdefghijKL");
  source.Truncate(10);
  EXPECT_EQ(FirstReadingKey(1).view(), "abcdefghij");
}

// Indexed by pattern: p % 3 gives no capitals, a first capital or all capitals; p / 3 gives no
// apostrophe, a leading one, a trailing one or both.
const char* const kRussianForms[12] = {"дом",  "Дом",  "ДОМ",  "'дом",  "'Дом",  "'ДОМ",
                                       "дом'", "Дом'", "ДОМ'", "'дом'", "'Дом'", "'ДОМ'"};

// For p = 10, "дом" is stored as "'Дом'" in both readings, and VariantText gives "дом" again.
TEST_F(CasePatternModelTest, TranslationsTakeThePatternAndGiveItBack) {
  for (int p = 0; p <= 11; ++p) {
    SCOPED_TRACE(p);
    Build("@" + std::to_string(p) + " house = x/33 + y/11 | house = z/22\n");
    SetTranslation(1, 1, Cp("дом"));
    const Reading& first = *vesk::Words().Word(1).first;
    EXPECT_EQ(Utf8(first.variant(1).translation.view()), kRussianForms[p]);
    EXPECT_EQ(Utf8(first.next->variant(1).translation.view()), kRussianForms[p]);
    EXPECT_EQ(Utf8(VariantText(1, 1, first).view()), "дом");
    // Only readings with a variant 2 get one.
    SetTranslation(1, 2, Cp("в"));
    // The second reading must be skipped, not given a new variant.
    EXPECT_EQ(first.next->variants_allocated(), 1);
    EXPECT_EQ(Utf8(VariantText(1, 2, first).view()), "в");
    EXPECT_TRUE(VariantText(1, 2, *first.next).empty());
  }
}

// Translations that do not fit their pattern. Under 0 the text comes back unchanged, capitals
// included, unlike a source key. Under 11 a small first letter stops the lowering, so "'дОМ'"
// loses only its apostrophes. Latin "Dom" under 2 stays, as only Russian capitals are lowered
// here.
TEST_F(CasePatternModelTest, VariantTextOfWordsWrittenOtherwise) {
  const KeyCase cases[] = {
      {0, "Дом", "Дом"},    {1, "iPod", "iPod"}, {1, "Москва", "москва"}, {11, "'дОМ'", "дОМ"},
      {11, "'ДОМ'", "дом"}, {8, "ДОМ'", "дом"},  {5, "ДОМ", "дом"},       {2, "Dom", "Dom"},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.pattern) + " " + c.written);
    Build("@" + std::to_string(c.pattern) + " x = y/33\n");
    Reading& r = *vesk::Words().MutableWord(1).first;
    r.variant(1).translation.Assign(Cp(c.written));
    EXPECT_EQ(Utf8(VariantText(1, 1, r).view()), c.key);
  }
}

TEST_F(CasePatternModelTest, SetTranslationCutsToTheTranslationLimit) {
  Build("@10 x = y/33\n");
  std::string long_text(35, 'a');
  SetTranslation(1, 1, long_text);
  // The Latin "a" has no Russian capital, so pattern 10 adds just two apostrophes: 37 characters,
  // cut to 29. The leading apostrophe and 28 letters remain, and the closing one is lost.
  EXPECT_EQ(vesk::Words().Word(1).first->variant(1).translation.view(), "'" + std::string(28, 'a'));
  EXPECT_THROW(SetTranslation(2, 1, "x"), RunTimeError);
  EXPECT_THROW(SetTranslation(1, 0, "x"), RunTimeError);
}

TEST_F(CasePatternModelTest, SetReadingTranslationWritesOneReading) {
  Build("@4 x = y/33 | x = z/33\n");
  Reading& second = *vesk::Words().MutableWord(1).first->next;
  SetReadingTranslation(1, 1, second, Cp("кот"));
  // The dump shows the first reading still with y: only the reading passed in is written.
  EXPECT_EQ(DumpWord(1), "@4 x = y/33 | x = 'Кот/33");
  EXPECT_THROW(SetReadingTranslation(1, 2, second, "x"), RunTimeError);
}

TEST_F(CasePatternModelTest, ApplyCasePattern) {
  struct Case {
    bool english;
    int pattern;
    const char* text;
    std::string mark;
    bool sentence_started;
    const char* expected;
  };
  // The class mark that keeps "the" small. With it "the netherlands" becomes "the Netherlands";
  // with "o" the first letter is raised instead, giving "The netherlands". "new york" has the mark
  // but no "the ", so only its first letter changes.
  const std::string the_name = "\xA3";
  const Case cases[] = {
      {false, 0, "дом", " ", true, "дом"},
      {false, 1, "дом", " ", true, "Дом"},
      {false, 1, "ibm", " ", true, "Ibm"},
      {false, 2, "дом ibm", " ", true, "ДОМ IBM"},
      {false, 3, "дом", " ", true, "'дом"},
      {false, 4, "дом", " ", true, "'Дом"},
      {false, 5, "дом", " ", true, "'ДОМ"},
      {false, 6, "дом", " ", true, "дом'"},
      {false, 7, "дом", " ", true, "Дом'"},
      {false, 8, "дом", " ", true, "ДОМ'"},
      {false, 9, "дом", " ", true, "'дом'"},
      {false, 10, "дом", " ", true, "'Дом'"},
      {false, 11, "дом", " ", true, "'дом'"},
      {false, 3, "*", " ", true, "'"},
      {false, 6, "*", " ", true, "'"},
      {false, 9, "*", " ", true, "''"},
      {false, 1, "", " ", true, ""},
      {true, 1, "the netherlands", the_name, true, "the Netherlands"},
      {true, 1, "the netherlands", the_name, false, "The Netherlands"},
      {true, 1, "the netherlands", "o", true, "The netherlands"},
      {true, 4, "the hague", the_name, true, "'the Hague"},
      {true, 1, "new york", the_name, true, "New york"},
      {true, 1, "дом", " ", true, "дом"},
      {true, 2, "дом and house", " ", true, "дом AND HOUSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pattern) + " " + c.text);
    // ApplyCasePattern reads the word count: with no word built yet, the name opens the sentence
    // and "the" gets its capital too.
    Build(c.sentence_started ? "a = x/33\n" : "");
    EXPECT_EQ(
        Utf8(ApplyCasePattern(c.english, static_cast<CasePattern>(c.pattern), Cp(c.text), c.mark)),
        c.expected);
  }
  TranslationText text(Cp("дом"));
  // The overload for short strings rewrites the text in place.
  ApplyCasePattern(false, 10, text, " ");
  EXPECT_EQ(Utf8(text.view()), "'Дом'");
}

}  // namespace
}  // namespace vesk
