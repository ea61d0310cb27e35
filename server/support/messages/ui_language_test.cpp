/*
 * Checks the language numbers against their codes, language ids, locales, code pages and resource
 * names, and the value UiLanguage has at program start. The tests drive process-wide state: the
 * message language, the user locale, the ANSI code page and the resource list. The fixture resets
 * the first three, while the resource test clears the list itself. The start value cannot be seen
 * again in a running process, so the last test starts the program anew under a chosen locale.
 */
#include "server/support/messages/ui_language.h"

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "platform/code_page.h"
#include "platform/locale.h"
#include "platform/resource.h"

namespace maravel {
namespace {

class UiLanguageTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = UiLanguage.load(); }
  void TearDown() override {
    UiLanguage.store(saved_);
    platform::SetUserDefaultLCID(0);
    platform::SetAnsiCodePage(1252);
  }
  int32_t saved_ = kUiEnglish;
};

TEST_F(UiLanguageTest, FromCode) {
  const std::pair<const char16_t*, int32_t> cases[] = {
      {u"ar", 1},  {u"zh", 2},  {u"nl", 3},  {u"en", 4},  {u"fa", 5},  {u"fr", 6},
      {u"de", 7},  {u"he", 8},  {u"id", 9},  {u"it", 10}, {u"ja", 11}, {u"ko", 12},
      {u"ps", 13}, {u"pl", 14}, {u"pt", 15}, {u"ru", 16}, {u"es", 17}, {u"tl", 18},
      {u"tr", 19}, {u"uk", 20}, {u"ur", 21},
      // Exact match only.
      {u"Ru", 4},  {u"RU", 4},  {u"de-DE", 4}, {u"d", 4},  {u"", 4},   {u"xx", 4},
  };
  for (const auto& [code, number] : cases) {
    std::u16string wide(code);
    // Copying unit by unit is enough here because the codes in the table are plain ASCII.
    std::string narrow(wide.begin(), wide.end());
    SCOPED_TRACE(narrow);
    EXPECT_EQ(UiLanguageFromCode(wide), number);
    EXPECT_EQ(UiLanguageFromCodeA(narrow), number);
  }
  // The explicit length keeps the zero as a second character; without it the string would end at
  // "d". The length check then passes, and only the comparison of the second character can reject
  // the code.
  EXPECT_EQ(UiLanguageFromCode(std::u16string(u"d\0", 2)), 4);
}

TEST_F(UiLanguageTest, CodeAndLangId) {
  // Code and language id fall back separately: 5 answers "en" but keeps its own id 41, while 0, 22
  // and -1, just outside the table, get English for both.
  const struct {
    int32_t number;
    const char* code;
    int32_t lang_id;
  } cases[] = {
      {1, "ar", 1},   {2, "zh", 4},   {3, "nl", 19},  {4, "en", 9},   {5, "en", 41},
      {6, "fr", 12},  {7, "de", 7},   {8, "he", 13},  {9, "en", 33},  {10, "it", 16},
      {11, "ja", 17}, {12, "ko", 18}, {13, "en", 99}, {14, "pl", 21}, {15, "pt", 22},
      {16, "ru", 25}, {17, "es", 10}, {18, "en", 177}, {19, "en", 31}, {20, "uk", 34},
      {21, "en", 32}, {0, "en", 9},   {22, "en", 9},  {-1, "en", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    // Needed for UiLanguageCode(), which reads the global; UiLanguageToLangId() uses only its
    // argument.
    UiLanguage.store(c.number);
    EXPECT_STREQ(UiLanguageCode(), c.code);
    EXPECT_EQ(UiLanguageToLangId(c.number), c.lang_id);
  }
}

TEST_F(UiLanguageTest, DetectedFromTheUserLocale) {
  // The primary language is the low ten bits of the locale id, so 0x0804 and 0x0404 both give 4
  // (Chinese) and 0x0C07 gives 7 (German). Russian and Japanese have message numbers of their own
  // but are still detected as English.
  const std::pair<platform::LCID, int32_t> cases[] = {
      {0x0804, kUiChinese},    {0x0404, kUiChinese}, {0x0407, kUiGerman},
      {0x0C07, kUiGerman},     {0x0C0A, kUiSpanish}, {0x040C, kUiFrench},
      {0x0410, kUiItalian},    {0x0413, kUiDutch},   {0x0416, kUiPortuguese},
      {0x0816, kUiPortuguese}, {0x0409, kUiEnglish}, {0x0419, kUiEnglish},  // Russian
      {0x0411, kUiEnglish},    {0x0401, kUiEnglish}, {0x0415, kUiEnglish},
  };
  for (const auto& [lcid, number] : cases) {
    SCOPED_TRACE(lcid);
    platform::SetUserDefaultLCID(lcid);
    EXPECT_EQ(DetectUiLanguage(), number);
    // Detection never yields 0, so finding the expected number afterwards proves that
    // ResetUiLanguage() stored it.
    UiLanguage.store(0);
    EXPECT_EQ(ResetUiLanguage(), number);
    EXPECT_EQ(UiLanguage.load(), number);
  }
}

TEST_F(UiLanguageTest, LocalizedTextsWidenWithTheirOwnCodePage) {
  EXPECT_EQ(LocalizedCodePage(kUiChinese), 936);
  for (int32_t other : {kUiEnglish, kUiGerman, kUiFrench, kUiRussian, kUiJapanese, 0}) {
    EXPECT_EQ(LocalizedCodePage(other), 1252);
  }
  for (uint32_t ansi : {1252u, 1251u, 932u}) {
    SCOPED_TRACE(ansi);
    ASSERT_TRUE(platform::SetAnsiCodePage(ansi));
    // Four bytes make two characters, since each of these GBK characters takes a pair: D6 D0 and
    // CE C4.
    EXPECT_EQ(LocalizedToWide("\xD6\xD0\xCE\xC4", kUiChinese), u"\u4E2D\u6587");
    // The literal is split after DC because "b" and "e" are hexadecimal digits and would otherwise
    // be read as part of the escape. Byte 97 is the long dash in Windows-1252.
    EXPECT_EQ(LocalizedToWide("\xDC" "bersetzung\x97", kUiGerman), u"\u00DCbersetzung\u2014");
  }
  EXPECT_EQ(LocalizedToWide("", kUiChinese), u"");
}

TEST_F(UiLanguageTest, LocalizedResourceNames) {
  // Starts from an empty list, so that the plain-name results below cannot be upset by resources
  // added earlier.
  platform::RemoveAllResources();
  platform::AddResource("Options_de", platform::kRtDialog);
  platform::AddResource("Main_fr", platform::kRtMenu);
  platform::AddResource("Logo_zh", platform::kRtBitmap);
  EXPECT_EQ(LocalizedResourceName("Options", "de", platform::kRtDialog), "Options_de");
  EXPECT_EQ(LocalizedResourceName("Options", "fr", platform::kRtDialog), "Options")
      << "no French dialog: the plain name";
  // The German name exists, but only as a dialog, so the menu lookup misses it.
  EXPECT_EQ(LocalizedResourceName("Options", "de", platform::kRtMenu), "Options");

  UiLanguage.store(kUiGerman);
  EXPECT_EQ(LocalizedDialogName("Options"), "Options_de");
  EXPECT_EQ(LocalizedMenuName("Main"), "Main");
  UiLanguage.store(kUiFrench);
  EXPECT_EQ(LocalizedMenuName("Main"), "Main_fr");
  EXPECT_EQ(LocalizedDialogName("Options"), "Options");
  UiLanguage.store(kUiChinese);
  EXPECT_EQ(LocalizedBitmapName("Logo"), "Logo_zh");
  // The lookup therefore tries "Logo_en", which was not added, and falls back to the plain name;
  // "Logo_zh" is not considered.
  UiLanguage.store(kUiTurkish);  // no code of its own: "en"
  EXPECT_EQ(LocalizedBitmapName("Logo"), "Logo");

  // A name far beyond the old 100-byte buffer is neither cut nor refused.
  const std::string long_name(300, 'N');
  platform::AddResource(long_name + "_de", platform::kRtDialog);
  EXPECT_EQ(LocalizedResourceName(long_name, "de", platform::kRtDialog), long_name + "_de");
  EXPECT_EQ(LocalizedResourceName(long_name, "es", platform::kRtDialog), long_name);
  // The fixture does not touch the resource list, so without this call the entries would remain
  // for later tests.
  platform::RemoveAllResources();
}

// The start value comes from the user's locale before the main function
// runs; a fresh copy of this program started with a German locale shows it.
TEST(UiLanguageStartTest, SetBeforeMainFromTheUserLocale) {
  // This style runs the program again for each death test, so UiLanguage is initialised afresh
  // from the LC_ALL the child inherits. A mere fork would carry over the value already set in this
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* saved = std::getenv("LC_ALL");
  // Copied because later setenv calls may invalidate the pointer from getenv. The null test on the
  // pointer is still needed at the end to tell an unset variable from an empty one.
  const std::string saved_value = saved == nullptr ? "" : saved;
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  // The exit status carries the language number out of the child; the numbers go up to 21, so they
  // fit in its eight bits.
  EXPECT_EXIT(std::exit(UiLanguage.load()), ::testing::ExitedWithCode(kUiGerman), "");
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  EXPECT_EXIT(std::exit(UiLanguage.load()), ::testing::ExitedWithCode(kUiEnglish), "");
  if (saved == nullptr) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", saved_value.c_str(), 1);
  }
}

}  // namespace
}  // namespace maravel
