/*
 * Checks the language name look-ups against a second, readable copy of the whole table. A test
 * picks a column by storing a number in UiLanguage, which the look-ups read on each call, so it
 * has to be set before a name is asked for. Stored names are widened to UTF-16, compared with the
 * copy and looked up backwards to their code; a smaller set is compared byte for byte. Further
 * tests cover texts that match no row and codes given as wide text.
 */
#include "server/langtables/language_names.h"

#include <cstdint>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/code_page.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

// Every row of the name table as it reads: the code, then the names in
// English, Chinese, Dutch, French, German, Italian, Portuguese and Spanish.
// A row with one name has that name in every column.
struct NameRow {
  std::string code;
  // Either one name or one for each entry of kColumnLanguages, in that order. NameIn indexes
  // without a bounds check, so no other size may be used.
  std::vector<std::u16string> names;
};

// The spellings have to equal the stored ones letter for letter, braces included, because whole
// texts are compared: the row "hr" holds "Croation", and "Croatian" is expected to find nothing.
const NameRow kRows[] = {
    {"ar",
     {u"Arabic",
      u"阿拉伯语",
      u"Arabisch",
      u"Arabe",
      u"Arabisch",
      u"Arabo",
      u"Árabe",
      u"Árabe"}},
    {"zh",
     {u"Chinese",
      u"中文",
      u"Chineese",
      u"Chinois",
      u"Chinesisch",
      u"Cinese",
      u"Chinês",
      u"Chino"}},
    {"zh_s",
     {u"Chinese (Simplified)",
      u"中文(简体)",
      u"Chineese (Versimpeld)",
      u"Chinois {Simplifié}",
      u"Chinesisch {vereinfacht}",
      u"Cinese {semplificato}",
      u"Chinês (simplificado)",
      u"Chino {simplificado}"}},
    {"zh_t",
     {u"Chinese (Traditional)",
      u"中文(繁体)",
      u"Chinese (Traditioneel)",
      u"Chinois {Traditionnel}",
      u"Chinesisch {traditionell}",
      u"Cinese {tradizionale}",
      u"Chinês (tradicional)",
      u"Chino {tradicional}"}},
    {"nl",
     {u"Dutch",
      u"荷兰语",
      u"Nederlands",
      u"Néerlandais",
      u"Niederländisch",
      u"Olandese",
      u"Holandês",
      u"Holandés"}},
    {"en",
     {u"English",
      u"英语",
      u"Engels",
      u"Anglais",
      u"Englisch",
      u"Inglese",
      u"Inglês",
      u"Inglés"}},
    {"fa",
     {u"Persian",
      u"波斯语",
      u"Persisch",
      u"Persan",
      u"Persisch",
      u"Persico",
      u"Pérsico",
      u"Persa"}},
    {"fr",
     {u"French",
      u"法语",
      u"Frans",
      u"Français",
      u"Französisch",
      u"Francese",
      u"Francês",
      u"Francés"}},
    {"de",
     {u"German",
      u"德语",
      u"Duits",
      u"Allemand",
      u"Deutsch",
      u"Tedesco",
      u"Alemão",
      u"Alemán"}},
    {"he",
     {u"Hebrew",
      u"希伯来语",
      u"Hebreeuws",
      u"Hébreu",
      u"Hebräisch",
      u"Ebraico",
      u"Hebraico",
      u"Hebreo"}},
    {"id",
     {u"Indonesian",
      u"印度尼西亚语",
      u"Indonesisch",
      u"Indonésien",
      u"Indonesisch",
      u"Indonesiano",
      u"Indonésio",
      u"Indonesio"}},
    {"it",
     {u"Italian",
      u"意大利语",
      u"Italiaans",
      u"Italien",
      u"Italienisch",
      u"Italiano",
      u"Italiano",
      u"Italiano"}},
    {"ja",
     {u"Japanese",
      u"日语",
      u"Japans",
      u"Japonais",
      u"Japanisch",
      u"Giapponese",
      u"Japonês",
      u"Japonés"}},
    {"ko",
     {u"Korean",
      u"韩语",
      u"Koreaans",
      u"Coréen",
      u"Koreanisch",
      u"Coreano",
      u"Coreano",
      u"Coreano"}},
    {"ps",
     {u"Pashto",
      u"普什图语",
      u"Pashto",
      u"Pachto",
      u"Pashto (Afghanisch)",
      u"Pashto",
      u"Pashto",
      u"Pashto"}},
    {"pl",
     {u"Polish",
      u"波兰语",
      u"Pools",
      u"Polonais",
      u"Polnisch",
      u"Polacco",
      u"Polonês",
      u"Polaco"}},
    {"pt",
     {u"Portuguese",
      u"葡萄牙语",
      u"Portugees",
      u"Portugais",
      u"Portugiesisch",
      u"Portoghese",
      u"Português",
      u"Portugués"}},
    {"ru",
     {u"Russian",
      u"俄语",
      u"Russisch",
      u"Russe",
      u"Russisch",
      u"Russo",
      u"Russo",
      u"Ruso"}},
    {"es",
     {u"Spanish",
      u"西班牙语",
      u"Spaans",
      u"Espagnol",
      u"Spanisch",
      u"Spagnolo",
      u"Espanhol",
      u"Español"}},
    {"tl",
     {u"Tagalog",
      u"塔加路语",
      u"Tagalog",
      u"Tagalog",
      u"Tagalog",
      u"Tagalog",
      u"Arquivo Tag",
      u"Tagalo"}},
    {"tr",
     {u"Turkish",
      u"土耳其语",
      u"Turks",
      u"Turc",
      u"Türkisch",
      u"Turco",
      u"Turco",
      u"Turco"}},
    {"ur",
     {u"Urdu",
      u"Urdu",
      u"Urdu",
      u"Urdu",
      u"Urdu",
      u"Urdu",
      u"Urdu",
      u"Urdu"}},
    {"uk",
     {u"Ukrainian",
      u"乌克兰语",
      u"Oekraiens",
      u"Ukrainien",
      u"Ukrainisch",
      u"Ucraino",
      u"Ucraniano",
      u"Ucraniano"}},
    {"af", {u"Afrikaans"}},
    {"sq", {u"Albanian"}},
    {"be", {u"Belarus"}},
    {"bg", {u"Bulgarian"}},
    {"ca", {u"Catalan"}},
    {"hr", {u"Croation"}},
    {"cs", {u"Czech"}},
    {"da", {u"Danish"}},
    {"et", {u"Estonian"}},
    {"fi", {u"Finnish"}},
    {"gl", {u"Galician"}},
    {"el", {u"Greek"}},
    {"ht", {u"Haitian Creole"}},
    {"hi", {u"Hindi"}},
    {"hu", {u"Hungarian"}},
    {"is", {u"Icelandic"}},
    {"ga", {u"Irish"}},
    {"lv", {u"Latvian"}},
    {"lt", {u"Lithuanian"}},
    {"mk", {u"Macedonian"}},
    {"ms", {u"Malay"}},
    {"ml", {u"Malayam"}},
    {"mt", {u"Maltese"}},
    {"no", {u"Norwegian"}},
    {"ro", {u"Romanian"}},
    {"sr", {u"Serbian"}},
    {"sk", {u"Slovakian"}},
    {"sl", {u"Slovenian"}},
    {"sw", {u"Swahili"}},
    {"sv", {u"Swedish"}},
    {"th", {u"Thai"}},
    {"vi", {u"Vietnamese"}},
    {"cy", {u"Welsh"}},
    {"yi", {u"Yiddish"}},
};

// The message languages of the eight columns, in column order, and the
// numbers that read the English column.
const int32_t kColumnLanguages[] = {kUiEnglish, kUiChinese, kUiDutch,      kUiFrench,
                                    kUiGerman,  kUiItalian, kUiPortuguese, kUiSpanish};
// With 0 and -1 in the list, numbers at and below zero are shown to fall back to English too.
const int32_t kEnglishReaders[] = {0, 1, 5, 8, 9, 11, 12, 13, 14, 16, 18, 19, 20, 21, 22, -1};

// A one-name row ignores the column: column 4 gives "Deutsch" for "de" but "Afrikaans" for "af".
// The reference points into the row, which must outlive it.
const std::u16string& NameIn(const NameRow& row, size_t column) {
  return row.names.size() == 1 ? row.names[0] : row.names[column];
}

// UiLanguage and the ANSI code page outlive a single test, so a change left behind would alter the
// results of later ones. GoogleTest runs TearDown after a failed assertion too, so they are reset
// in that case as well.
class LanguageNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = UiLanguage.load(); }
  // The language returns to what SetUp read; the code page is set to the fixed value 1252,
  // whatever it was before the test.
  void TearDown() override {
    UiLanguage.store(saved_);
    platform::SetAnsiCodePage(1252);
  }
  int32_t saved_ = kUiEnglish;
};

// Walks each cell forward and back: code to name, name to UTF-16, name to code. The way back can
// succeed only because no two names in a column are alike, which NamesAreDistinctAndNoNameIsACode
// checks.
TEST_F(LanguageNamesTest, EveryNameInEveryColumn) {
  // An assertion, not an expectation: with rows lost from the copy, the loops below would pass
  // while checking less. 23 rows carry eight names and 34 carry one.
  ASSERT_EQ(std::size(kRows), 57u);
  for (size_t column = 0; column < std::size(kColumnLanguages); ++column) {
    const int32_t language = kColumnLanguages[column];
    UiLanguage.store(language);
    for (const NameRow& row : kRows) {
      SCOPED_TRACE(testing::Message() << row.code << " in language " << language);
      const std::string name = LocalizedLanguageName(row.code);
      EXPECT_EQ(LocalizedToWide(name, language), NameIn(row, column));
      EXPECT_EQ(LanguageCodeFromLocalizedName(name), row.code);
      EXPECT_TRUE(IsKnownLanguageCode(row.code));
      if (column == 0) {
        EXPECT_EQ(EnglishLanguageName(row.code), name);
        EXPECT_EQ(LanguageCodeFromEnglishName(name), row.code);
      }
    }
  }
}

TEST_F(LanguageNamesTest, OtherLanguagesReadEnglish) {
  for (int32_t language : kEnglishReaders) {
    SCOPED_TRACE(language);
    UiLanguage.store(language);
    for (const NameRow& row : kRows) {
      EXPECT_EQ(LocalizedLanguageName(row.code), EnglishLanguageName(row.code)) << row.code;
    }
    // The loop compares two look-ups with each other and would not notice both being wrong alike;
    // these literals pin the actual text.
    EXPECT_EQ(LocalizedLanguageName("de"), "German");
    EXPECT_EQ(LanguageCodeFromLocalizedName("German"), "de");
  }
}

// The backward look-up needs both properties. Two equal names in a column could not lead back to
// two codes, and a code passed in by itself comes back unchanged only while no name is spelt like
// it.
TEST_F(LanguageNamesTest, NamesAreDistinctAndNoNameIsACode) {
  std::set<std::string> codes;
  for (const NameRow& row : kRows) codes.insert(row.code);
  ASSERT_EQ(codes.size(), std::size(kRows));
  // Names have to differ within a column; across columns they may repeat, as "Arabisch" does in
  // Dutch and German.
  for (int32_t language : kColumnLanguages) {
    SCOPED_TRACE(language);
    UiLanguage.store(language);
    std::set<std::string> names;
    for (const NameRow& row : kRows) {
      const std::string name = LocalizedLanguageName(row.code);
      names.insert(name);
      EXPECT_EQ(codes.count(name), 0u) << name;
    }
    EXPECT_EQ(names.size(), std::size(kRows));
  }
}

// Pins the stored bytes themselves, without LocalizedToWide, so that an error in the table cannot
// be hidden by a matching one in the conversion.
TEST_F(LanguageNamesTest, BytesAsStored) {
  const struct {
    int32_t language;
    const char* code;
    // The literal for "nl" is split in two because a hex escape takes in all hex digits that
    // follow: unsplit, the "e" after \xE9 would become part of the number.
    std::string bytes;
  } cases[] = {
      {kUiFrench, "de", "Allemand"},
      {kUiFrench, "da", "Danish"},
      {kUiFrench, "nl", "N\xE9" "erlandais"},
      {kUiGerman, "tr", "T\xFCrkisch"},
      {kUiPortuguese, "tl", "Arquivo Tag"},
      {kUiSpanish, "es", "Espa\xF1ol"},
      {kUiDutch, "zh", "Chineese"},
      {kUiDutch, "zh_t", "Chinese (Traditioneel)"},
      {kUiEnglish, "hr", "Croation"},
      {kUiEnglish, "ml", "Malayam"},
      // 中文 and 英语 in GBK.
      {kUiChinese, "zh", "\xD6\xD0\xCE\xC4"},
      {kUiChinese, "en", "\xD3\xA2\xD3\xEF"},
      {kUiChinese, "ur", "Urdu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " in language " << c.language);
    UiLanguage.store(c.language);
    EXPECT_EQ(LocalizedLanguageName(c.code), c.bytes);
  }
}

TEST_F(LanguageNamesTest, UnknownInputComesBackUnchanged) {
  UiLanguage.store(kUiEnglish);
  // Near misses for leniency the look-ups must not have: case, blanks before or after, another
  // spelling. The text "en\0" is built with its length so that the zero byte stays in; a
  // comparison that stopped there would take it for "en".
  const std::string unknown[] = {"xx", "EN", "en ", " en", "", "zh_T", "Croatian", "english",
                                 "English ", std::string("en\0", 3),
                                 std::string(5000, 'x'), "\xFF\xFE"};
  for (const std::string& text : unknown) {
    SCOPED_TRACE(text.substr(0, 20));
    EXPECT_EQ(EnglishLanguageName(text), text);
    EXPECT_EQ(LocalizedLanguageName(text), text);
    EXPECT_FALSE(IsKnownLanguageCode(text));
    EXPECT_EQ(LanguageCodeFromEnglishName(text), text);
    EXPECT_EQ(LanguageCodeFromLocalizedName(text), text);
  }
  // Real matches, so that look-ups that merely echoed their input would not pass.
  EXPECT_EQ(LanguageCodeFromEnglishName("Croation"), "hr");
  EXPECT_EQ(EnglishLanguageName("zh_t"), "Chinese (Traditional)");
  EXPECT_TRUE(IsKnownLanguageCode("zh_s"));
  EXPECT_TRUE(IsKnownLanguageCode("ps"));
}

TEST_F(LanguageNamesTest, ReverseLookupSearchesOnlyTheCurrentColumn) {
  UiLanguage.store(kUiFrench);
  EXPECT_EQ(LanguageCodeFromLocalizedName("Allemand"), "de");
  EXPECT_EQ(LanguageCodeFromLocalizedName("German"), "German");
  // A name is a key only in its own column, codes are never keys.
  EXPECT_EQ(LanguageCodeFromLocalizedName("de"), "de");
  // The English look-up does not follow UiLanguage, so the French name is unknown to it even while
  // French is set.
  EXPECT_EQ(LanguageCodeFromEnglishName("Allemand"), "Allemand");
  UiLanguage.store(kUiGerman);
  EXPECT_EQ(LanguageCodeFromLocalizedName("Allemand"), "Allemand");
  EXPECT_EQ(LanguageCodeFromLocalizedName("Deutsch"), "de");
}

TEST_F(LanguageNamesTest, WideCodeGivesTheSameBytes) {
  // The three code pages agree on ASCII, which is all these codes contain, so the converted code
  // must find the same row under each.
  for (int32_t ansi : {1252, 936, 1251}) {
    platform::SetAnsiCodePage(ansi);
    for (int32_t language : kColumnLanguages) {
      SCOPED_TRACE(testing::Message() << "ANSI " << ansi << ", language " << language);
      UiLanguage.store(language);
      EXPECT_EQ(LocalizedLanguageName(u"fr"), LocalizedLanguageName("fr"));
      EXPECT_EQ(LocalizedLanguageName(u"zh_s"), LocalizedLanguageName("zh_s"));
      EXPECT_EQ(LocalizedLanguageName(u"xx"), "xx");
    }
  }
}

TEST(CopyNarrowTextTest, CopiesEveryByte) {
  // Five bytes: a, zero, 0xE9, blank, b. The length is passed because a text built from the
  // pointer alone would end at the zero; the blank also keeps the "b" out of the hex escape.
  const std::string text("a\0\xE9 b", 5);
  EXPECT_EQ(CopyNarrowText(text), text);
  EXPECT_EQ(CopyNarrowText(""), "");
}

}  // namespace
}  // namespace maravel
