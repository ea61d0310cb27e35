/*
 * Checks LocalizedCodePageName against a complete second copy of its table, kept here as UTF-16 so
 * that the texts can be read. The fixture sets the global UiLanguage before each look-up and puts
 * the old value back after each test. One test converts each returned 8-bit name to UTF-16 and
 * compares it with the expected template after its number is filled in; another compares raw bytes
 * and so does without that conversion. The remaining tests cover names that are equal in all
 * languages and code pages outside the table.
 */
#include "server/langtables/code_page_names.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "gtest/gtest.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

// Every code page of the table with its template in the eight columns (as
// they read: English, Chinese, Dutch, French, German, Italian, Portuguese,
// Spanish).
struct CodePageCase {
  // Both the key of the look-up and the number that Printed puts in place of %d, so 1251 selects
  // the row and also appears in its names.
  int32_t code_page;
  // Indexed by the result of ColumnOf, so the order of the eight texts must follow its return
  // values. Each text needs a %d, because Printed replaces it without checking that it was found.
  std::u16string names[8];
};

// The texts are compared whole, so a leading blank, a missing blank before the parenthesis, the
// braces and unusual spellings all count. Correcting a spelling here alone makes
// EveryNameInEveryLanguage fail. The order of the rows does not matter to the tests, but their
// number is checked.
const CodePageCase kCodePages[] = {
    {2,
     {u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)",
      u"MAC (%d)"}},
    {437,
     {u"IBM PC United States code page (%d)",
      u"IBM PC美国代码页 (%d)",
      u"IBM PC VErenigde Staten code pagina (%d)",
      u"IBM PC page de code Etats Unis(%d)",
      u"IBM PC Codepage USA (%d)",
      u"Tabella codici Stati Uniti PC IBM (%d)",
      u"página de código IBM PC Estados Unidos (%d)",
      u"Página de códigos para PC IBM de Estados Unidos (%d)"}},
    {850,
     {u"Latin I - MS-DOS Multilingual (%d)",
      u"拉丁语 I - MS-DOS 多语言 (%d)",
      u"Latin I - MS-DOS Meertalig (%d)",
      u"Latin I - MS-DOS Multilingue (%d)",
      u"Lateinisch I - MS-DOS Mehrsprachig (%d)",
      u"Latino I - MS-DOS multilingue (%d)",
      u"Latino I - MS-DOS Multilíngüe (%d)",
      u"Latino I - MS-DOS Multilingüe (%d)"}},
    {851,
     {u"Latin II - MS-DOS Slavic (%d)",
      u"拉丁语 II - MS-DOS 斯拉夫语 (%d)",
      u"Latin II - MS-DOS Slavisch (%d)",
      u"Latin II - MS-DOS Slave (%d)",
      u" Lateinisch II - MS-DOS Slawisch (%d)",
      u"Latino II - MS-DOS slavo (%d)",
      u"Latino II - MS-DOS Eslavo (%d)",
      u"Latino II - MS-DOS eslavo (%d)"}},
    {866,
     {u"Russian - MS-DOS (%d)",
      u"俄语 - MS-DOS (%d)",
      u"Russisch- MS-DOS (%d)",
      u"Russe - MS-DOS (%d)",
      u"Russisch - MS-DOS (%d)",
      u"Russo - MS-DOS (%d)",
      u"Russo - MS-DOS (%d)",
      u"Ruso - MS-DOS (%d)"}},
    {932,
     {u"Japanese SJIS (%d)",
      u"日语 SJIS (%d)",
      u"Japans SJIS (%d)",
      u"Japonais SJIS (%d)",
      u"Japanisch SJIS (%d)",
      u"Giapponese SJIS (%d)",
      u"Japonês SJIS (%d)",
      u"SJIS japonés (%d)"}},
    {936,
     {u"Chinese {Simplified} (%d)",
      u"中文 {简体} (%d)",
      u"Chinese {Versimpeld} (%d)",
      u"Chinois {Simplifié} (%d)",
      u"Chinesisch {vereinfacht} (%d)",
      u"Cinese {semplificato} (%d)",
      u"Chinês {simplificado} (%d)",
      u"Chino {simplificado} (%d)"}},
    {949,
     {u"Korean (%d)",
      u"韩语 (%d)",
      u"Koreaans (%d)",
      u"Coréen (%d)",
      u"Koreanisch (%d)",
      u"Coreano (%d)",
      u"Coreano (%d)",
      u"Coreano (%d)"}},
    {950,
     {u"Chinese {Traditional} (%d)",
      u"中文 {繁体} (%d)",
      u"Chinees {Traditioneel} (%d)",
      u"Chinois {Traditionnel} (%d)",
      u"Chinesisch {traditionell} (%d)",
      u"Cinese {tradizionale} (%d)",
      u"Chinês {tradicional} (%d)",
      u"Chino {tradicional} (%d)"}},
    {1200,
     {u"Unicode {wide characters} (%d)",
      u"Unicode {宽字符} (%d)",
      u"Unicode {brede tekens} (%d)",
      u"Unicode {caractères larges} (%d)",
      u"Unicode {Wide Characters} (%d)",
      u"Unicode {caratteri estesi} (%d)",
      u"Unicode {caracteres largos} (%d)",
      u"Unicode {caracteres anchos} (%d)"}},
    {1201,
     {u"Unicode {wide characters - big endian} (%d)",
      u"Unicode {宽字符 - 大字节序} (%d)",
      u"Unicode {brede tekens - big-endian} (%d)",
      u"Unicode {caractères larges – big endian} (%d)",
      u"Unicode {Wide Characters - Big Endian} (%d)",
      u"Unicode {caratteri estesi - big endian} (%d)",
      u"Unicode {caracteres largos - bid endian} (%d)",
      u"Unicode {caracteres anchos: big endian} (%d)"}},
    {1250,
     {u"Eastern European (%d)",
      u"东欧 (%d)",
      u"Oost Europess (%d)",
      u"Européen oriental(%d)",
      u"Osteuropäisch (%d)",
      u"Europa orientale (%d)",
      u"Europa oriental (%d)",
      u"Europa del este (%d)"}},
    {1251,
     {u"Cyrillic (%d)",
      u"西里尔 (%d)",
      u"Cyrillisch (%d)",
      u"Cyrillique (%d)",
      u"Kyrillisch (%d)",
      u"Cirillico (%d)",
      u"Círilico (%d)",
      u"Cirílico (%d)"}},
    {1252,
     {u"Western European (%d)",
      u"西欧 (%d)",
      u"West Europees (%d)",
      u"Européen occidental(%d)",
      u"Westeuropäisch (%d)",
      u"Europa occidentale (%d)",
      u"Europa ocidental (%d)",
      u"Europa occidental (%d)"}},
    {1253,
     {u"Greek (%d)",
      u"希腊语 (%d)",
      u"Grieks (%d)",
      u"Grec (%d)",
      u"Griechisch (%d)",
      u"Greco (%d)",
      u"Grego (%d)",
      u"Griego (%d)"}},
    {1254,
     {u"Turkish (%d)",
      u"土耳其语 (%d)",
      u"Turks (%d)",
      u"Turc (%d)",
      u"Türkisch (%d)",
      u"Turco (%d)",
      u"Turco (%d)",
      u"Turco (%d)"}},
    {1255,
     {u"Hebrew (%d)",
      u"希伯来语 (%d)",
      u"Hebreeuws (%d)",
      u"Hébreu (%d)",
      u"Hebräisch (%d)",
      u"Ebraico (%d)",
      u"Hebraico (%d)",
      u"Hebreo (%d)"}},
    {1256,
     {u"Arabic (%d)",
      u"阿拉伯语 (%d)",
      u"Arabisch (%d)",
      u"Arabe (%d)",
      u"Arabisch (%d)",
      u"Arabo (%d)",
      u"Árabe (%d)",
      u"Árabe (%d)"}},
    {1257,
     {u"Baltic (%d)",
      u"波罗的海 (%d)",
      u"Baltisch (%d)",
      u"Baltique (%d)",
      u"Baltisch (%d)",
      u"Baltico (%d)",
      u"Báltico (%d)",
      u"Báltico (%d)"}},
    {10000,
     {u"Roman {Macintosh} (%d)",
      u"罗马人 {Macintosh} (%d)",
      u"Roman {Macintosh} (%d)",
      u"Romain {Macintosh} (%d)",
      u"Roman {Macintosh} (%d)",
      u"Romano {Macintosh} (%d)",
      u"Roman {Macintosh} (%d)",
      u"Latino {Macintosh} (%d)"}},
    {10001,
     {u"Japanese {Macintosh} (%d)",
      u"日语 {Macintosh} (%d)",
      u"Japans {Macintosh} (%d)",
      u"Japonais {Macintosh} (%d)",
      u"Japanisch {Macintosh} (%d)",
      u"Giapponese {Macintosh} (%d)",
      u"Japonês {Macintosh} (%d)",
      u"Japonés {Macintosh} (%d)"}},
    {50220,
     {u"Japanese JIS (%d)",
      u"日语 JIS (%d)",
      u"Japans JIS (%d)",
      u"Japonais JIS (%d)",
      u"Japanisch JIS (%d)",
      u"Giapponese JIS (%d)",
      u"Japonês JIS (%d)",
      u"JIS japonés (%d)"}},
    {65000,
     {u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)",
      u"Unicode {UTF-7} (%d)"}},
    {65001,
     {u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)",
      u"Unicode {UTF-8} (%d)"}},
};

// The column each message-language number reads; numbers without texts of
// their own read the English one.
int32_t ColumnOf(int32_t language) {
  // The cases are plain numbers and not the kUi constants or LanguageColumnOf, so the expectation
  // does not move along when those change. Language 7 gives column 4, the German text.
  switch (language) {
    case 2: return 1;
    case 3: return 2;
    case 6: return 3;
    case 7: return 4;
    case 10: return 5;
    case 15: return 6;
    case 17: return 7;
    // Takes in the numbers between the cases as well as those outside them: -1, 0, 4 and 22 all
    // read column 0.
    default: return 0;
  }
}

// Fills the number into a template: "Kyrillisch (%d)" with 1251 has its %d at index 12, and the
// two characters there become four, giving "Kyrillisch (1251)". The name is taken by value, so the
// table keeps its template for the next language.
std::u16string Printed(std::u16string name, int32_t code_page) {
  const size_t at = name.find(u"%d");
  const std::string number = std::to_string(code_page);
  // Widening the number character by character is enough because to_string yields only ASCII
  // digits and perhaps a minus sign. A template without %d would make `at` npos, and replace would
  // throw std::out_of_range.
  return name.replace(at, 2, std::u16string(number.begin(), number.end()));
}

// UiLanguage is shared by the whole process, so a language left behind by one test would change
// what later tests read. Saving and restoring it in the fixture also covers a test that ends early
// at a failed ASSERT.
class CodePageNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = UiLanguage.load(); }
  void TearDown() override { UiLanguage.store(saved_); }

  // The language must be stored before the call, since LocalizedCodePageName takes no language
  // argument and uses the current one. The setting stays in force after the return, until the next
  // NameIn or TearDown.
  std::string NameIn(int32_t language, int32_t code_page) {
    UiLanguage.store(language);
    return LocalizedCodePageName(code_page);
  }

  // The initial value is only a placeholder: SetUp overwrites it before the test body runs.
  int32_t saved_ = kUiEnglish;
};

TEST_F(CodePageNamesTest, EveryNameInEveryLanguage) {
  // An ASSERT and not an EXPECT, so a row added or lost here stops the test before the loops. The
  // number is the one that the header promises.
  ASSERT_EQ(std::size(kCodePages), 24u);
  for (const CodePageCase& c : kCodePages) {
    // The range of 24 numbers takes in the seven languages with texts of their own, the numbers
    // between them and some on either side, which must fall back to English. With 24 code pages
    // this makes 576 names.
    for (int32_t language = -1; language <= 22; ++language) {
      SCOPED_TRACE(testing::Message() << c.code_page << " in language " << language);
      const std::string name = NameIn(language, c.code_page);
      // The bytes have to be decoded with the same language that produced them, since Chinese
      // names are GBK and the others Windows-1252. With language 2 and code page 1251 both sides
      // read 西里尔 (1251).
      EXPECT_EQ(LocalizedToWide(name, language), Printed(c.names[ColumnOf(language)], c.code_page));
    }
  }
}

// Pins the exact bytes, so a mistake in the 8-bit text cannot be hidden by a matching one in
// LocalizedToWide. The cases favour irregular texts and letters outside ASCII.
TEST_F(CodePageNamesTest, BytesAsStored) {
  const struct {
    int32_t language;
    int32_t code_page;
    // Some literals are split after a hex escape, as in "Europ\xE9" "en", because an escape takes
    // in every hex digit that follows it and would swallow the "e". No split is needed before a
    // letter such as "r" in "\xE8res".
    std::string bytes;
  } cases[] = {
      {kUiRussian, 1251, "Cyrillic (1251)"},
      {0, 1251, "Cyrillic (1251)"},
      {kUiGerman, 1251, "Kyrillisch (1251)"},
      {kUiFrench, 1251, "Cyrillique (1251)"},
      // The German name of 851 begins with a blank.
      {kUiGerman, 851, " Lateinisch II - MS-DOS Slawisch (851)"},
      // No blank before the parenthesis in these French names.
      {kUiFrench, 437, "IBM PC page de code Etats Unis(437)"},
      {kUiFrench, 1250, "Europ\xE9" "en oriental(1250)"},
      {kUiFrench, 1252, "Europ\xE9" "en occidental(1252)"},
      // The French dash of 1201 is the Windows-1252 en dash.
      {kUiFrench, 1201, "Unicode {caract\xE8res larges \x96 big endian} (1201)"},
      {kUiPortuguese, 1201, "Unicode {caracteres largos - bid endian} (1201)"},
      {kUiDutch, 437, "IBM PC VErenigde Staten code pagina (437)"},
      {kUiDutch, 1250, "Oost Europess (1250)"},
      {kUiPortuguese, 1251, "C\xEDrilico (1251)"},
      // 西里尔 (1251) in GBK.
      {kUiChinese, 1251, "\xCE\xF7\xC0\xEF\xB6\xFB (1251)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code_page << " in language " << c.language);
    EXPECT_EQ(NameIn(c.language, c.code_page), c.bytes);
  }
}

// These three templates have the same ASCII text in all eight columns, and ASCII has the same
// bytes in GBK and Windows-1252. The expected string can therefore be one literal for all
// languages.
TEST_F(CodePageNamesTest, SameNameInEveryLanguage) {
  for (int32_t language = -1; language <= 22; ++language) {
    SCOPED_TRACE(language);
    EXPECT_EQ(NameIn(language, 65001), "Unicode {UTF-8} (65001)");
    EXPECT_EQ(NameIn(language, 65000), "Unicode {UTF-7} (65000)");
    EXPECT_EQ(NameIn(language, 2), "MAC (2)");
  }
}

TEST_F(CodePageNamesTest, UnknownCodePageGivesItsNumber) {
  // Holds near misses such as 1 and 3 around the known 2, 933 after 932, 1258 after 1257 and 65002
  // after 65001. Zero, -1 and the two ends of the int32_t range check that the number is printed
  // as signed: INT32_MIN must give "-2147483648".
  const int32_t unknown[] = {20866, 0, -1, 1258, 855, 933, 1, 3, 65002, INT32_MAX, INT32_MIN};
  // One language for the English column, one for GBK and one more for Windows-1252. The bare
  // number must come out the same in each, with no template around it.
  for (int32_t language : {kUiEnglish, kUiChinese, kUiGerman}) {
    for (int32_t code_page : unknown) {
      SCOPED_TRACE(testing::Message() << code_page << " in language " << language);
      EXPECT_EQ(NameIn(language, code_page), std::to_string(code_page));
    }
  }
}

}  // namespace
}  // namespace maravel
