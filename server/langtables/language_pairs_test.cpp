/*
 * Checks pair captions, pair texts, their splitting and the key names against literal results.
 * Captions depend on UiLanguage, which each caption test stores before it formats, and the wide
 * forms also depend on the ANSI code page. The expected captions are written as stored bytes, so a
 * wrong template, name or encoding shows up as a plain mismatch.
 */
#include "server/langtables/language_pairs.h"

#include <cstdint>
#include <string>

#include "gtest/gtest.h"
#include "platform/code_page.h"
#include "server/support/messages/ui_language.h"

namespace maravel {
namespace {

// Puts back the two settings that outlive a test: the language as SetUp found it, the code page
// always as 1252.
class LanguagePairsTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = UiLanguage.load(); }
  void TearDown() override {
    UiLanguage.store(saved_);
    platform::SetAnsiCodePage(1252);
  }
  int32_t saved_ = kUiEnglish;
};

TEST_F(LanguagePairsTest, CaptionInEveryMessageLanguage) {
  const struct {
    int32_t language;
    // Bytes in the encoding of the language: \xE0 is "à" in Windows-1252. A language without a
    // column of its own, such as kUiRussian, takes both the template and the names from English.
    std::string caption;
  } cases[] = {
      {kUiEnglish, "English to Russian"},
      {kUiRussian, "English to Russian"},
      {kUiUrdu, "English to Russian"},
      {kUiArabic, "English to Russian"},
      {0, "English to Russian"},
      {22, "English to Russian"},
      {kUiFrench, "Anglais \xE0 Russe"},
      {kUiGerman, "Englisch nach Russisch"},
      {kUiItalian, "Da Inglese a Russo"},
      {kUiPortuguese, "Ingl\xEAs para Russo"},
      {kUiSpanish, "Ingl\xE9s a Ruso"},
      {kUiDutch, "Engels to Russisch"},
      // 英语到俄语 in GBK.
      {kUiChinese, "\xD3\xA2\xD3\xEF\xB5\xBD\xB6\xED\xD3\xEF"},
  };
  // The narrow codes, the wide codes and the pair text must all arrive at the same caption.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    UiLanguage.store(c.language);
    EXPECT_EQ(FormatLanguagePairCaption("en", "ru"), c.caption);
    EXPECT_EQ(FormatLanguagePairCaption(u"en", u"ru"), c.caption);
    EXPECT_EQ(CaptionFromLanguagePair("en to ru"), c.caption);
  }
}

// Source "<2>" with target "<1>" is the telling case. Filling the template one mark after the
// other would give "<2> to <2>" and then "<1> to <1>"; the expected "<2> to <1>" needs inserted
// names to be left alone.
TEST_F(LanguagePairsTest, CaptionKeepsUnknownCodesAndOrder) {
  UiLanguage.store(kUiEnglish);
  EXPECT_EQ(FormatLanguagePairCaption("en", "xx"), "English to xx");
  EXPECT_EQ(FormatLanguagePairCaption("ru", "en"), "Russian to English");
  EXPECT_EQ(FormatLanguagePairCaption("", ""), " to ");
  // A name is never searched for placeholders.
  EXPECT_EQ(FormatLanguagePairCaption("<2>", "<1>"), "<2> to <1>");
  UiLanguage.store(kUiItalian);
  EXPECT_EQ(FormatLanguagePairCaption("zh_s", "ps"), "Da Cinese {semplificato} a Pashto");
  // Long names are never cut.
  const std::string long_code(3000, 'q');
  UiLanguage.store(kUiGerman);
  EXPECT_EQ(FormatLanguagePairCaption(long_code, "en"), long_code + " nach Englisch");
}

TEST_F(LanguagePairsTest, CaptionFromPairText) {
  UiLanguage.store(kUiEnglish);
  // In " ru" the first blank is at 0, so the source is empty while the target is still found; "en
  // " is the reverse. "enru" has no blank and leaves both empty.
  const struct {
    std::string text;
    std::string caption;
  } cases[] = {
      {"en to ru", "English to Russian"},
      {"en ru", "English to Russian"},
      {"en and then ru", "English to Russian"},
      {"enru", " to "},
      {"", " to "},
      {" ru", " to Russian"},
      {"en ", "English to "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CaptionFromLanguagePair(c.text), c.caption);
  }
}

TEST_F(LanguagePairsTest, SplitWritesAnOutputOnlyWhenABlankIsFound) {
  // The outputs start as "held" to tell an output left alone from one written as empty: "en " sets
  // the second to "", while "enzh" leaves "held" in both. In "en  zh" the first and last blanks
  // differ, and neither ends up in a part.
  const struct {
    std::string text;
    std::string first;
    std::string second;
  } cases[] = {
      {"en to zh", "en", "zh"},
      {"en zh", "en", "zh"},
      {"a b c d", "a", "d"},
      {"en  zh", "en", "zh"},
      {" zh", "", "zh"},
      {"en ", "en", ""},
      {"enzh", "held", "held"},
      {"", "held", "held"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string first = "held";
    std::string second = "held";
    SplitLanguagePair(c.text, &first, &second);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
    // Leaving one output out must not change what the other receives.
    std::string only_second = "held";
    SplitLanguagePair(c.text, nullptr, &only_second);
    EXPECT_EQ(only_second, c.second);
    std::string only_first = "held";
    SplitLanguagePair(c.text, &only_first, nullptr);
    EXPECT_EQ(only_first, c.first);
  }
}

TEST_F(LanguagePairsTest, PairTextIsWholeWhateverItsLength) {
  EXPECT_EQ(FormatLanguagePair("en", "zh"), "en to zh");
  EXPECT_EQ(FormatLanguagePair(u"en", u"zh"), u"en to zh");
  EXPECT_EQ(FormatLanguagePair("", ""), " to ");
  // Well past 100 bytes and 500 code units.
  const std::string first(120, 'a');
  const std::string second(90, 'b');
  EXPECT_EQ(FormatLanguagePair(first, second), first + " to " + second);
  const std::u16string wide_first(600, u'a');
  const std::u16string wide_second(700, u'\u4E2D');
  EXPECT_EQ(FormatLanguagePair(wide_first, wide_second), wide_first + u" to " + wide_second);
  // The pair text splits back into its parts.
  std::string a;
  // The way back works because neither part holds a blank; a blank inside a part would move a cut.
  std::string b;
  SplitLanguagePair(FormatLanguagePair(first, second), &a, &b);
  EXPECT_EQ(a, first);
  EXPECT_EQ(b, second);
}

// The expected \xE9 for "café" needs an ANSI code page such as 1252. With an empty variant the
// last underscore still stands, as in "zh to en_s_".
TEST_F(LanguagePairsTest, KeyName) {
  const struct {
    std::u16string source;
    std::u16string target;
    bool simplified;
    std::u16string variant;
    std::string name;
  } cases[] = {
      {u"en", u"zh", true, u"v1", "en to zh_s_v1"},
      {u"en", u"zh", false, u"v1", "en to zh_t_v1"},
      {u"zh", u"en", true, u"", "zh to en_s_"},
      {u"zh", u"en", false, u"Legal", "zh to en_t_Legal"},
      {u"en", u"ru", true, u"General", "en to ru_General"},
      {u"en", u"zh_s", true, u"x", "en to zh_s_x"},
      {u"EN", u"ZH", true, u"x", "EN to ZH_x"},
      {u"en", u"fr", false, u"caf\u00E9", "en to fr_caf\xE9"},
      {std::u16string(300, u'e'), u"ru", false, u"v", std::string(300, 'e') + " to ru_v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MakeLanguagePairKeyName(c.source, c.target, c.simplified, c.variant), c.name);
  }
}

}  // namespace
}  // namespace maravel
