/*
 * Checks how dictionary names become paths and paths become names, with C:\Eng as the data folder
 * in the expected texts. Most cases compare strings only; the lookup by name also needs real
 * files, which it creates below the environment's data folder and expects back as C:\Eng paths.
 * The refusal cases cover both the exception and the language of its message, which follows the
 * shared UiLanguage.
 */
#include "server/userdict/dictionary_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

// GoogleTest builds a new fixture for each test, so environment_ is set up before the test body
// runs and torn down after it.
class DictionaryFilesTest : public ::testing::Test {
 protected:
  DictionaryEnvironment environment_;
};

TEST_F(DictionaryFilesTest, PathsHangOffTheDataFolder) {
  EXPECT_EQ(GetUserDictionariesFolder(), "C:\\Eng\\User Dictionaries\\");
  EXPECT_EQ(GetGeneralDictionaryPath(), "C:\\Eng\\DIC\\gen_er.dic");
  EXPECT_EQ(GetTechnicalDictionaryPath("medical"),
            "C:\\Eng\\Technical Dictionaries\\medical_er.dic");
  EXPECT_EQ(GetUserDictionaryPath(u"Team\\Legal"),
            "C:\\Eng\\User Dictionaries\\Team\\Legal_er.dic");
  // Names are carried in UTF-8, so a Cyrillic one names its own file.
  EXPECT_EQ(GetUserDictionaryPath(u"Дом"),
            "C:\\Eng\\User Dictionaries\\\xD0\x94\xD0\xBE\xD0\xBC_er.dic");
}

TEST_F(DictionaryFilesTest, DisplayNames) {
  // The general dictionary is recognised below any folder, hence the D:\Elsewhere case. Folders
  // are cut only on an exact match, so D:\Other and the lower-case c:\eng stay in the name. Only
  // the last suffix goes: "A_er.dic_er.dic" gives "A_er.dic".
  const struct {
    const char* path;
    const char16_t* name;
  } kCases[] = {
      {"C:\\Eng\\DIC\\gen_er.dic", u"System"},
      {"D:\\Elsewhere\\DIC\\gen_er.dic", u"System"},
      {"C:\\Eng\\User Dictionaries\\Legal_er.dic", u"Legal"},
      {"C:\\Eng\\User Dictionaries\\Team\\Legal_er.dic", u"Team\\Legal"},
      {"C:\\Eng\\Technical Dictionaries\\medical_er.dic", u"medical"},
      {"D:\\Other\\My_er.dic", u"D:\\Other\\My"},
      {"c:\\eng\\User Dictionaries\\X_er.dic", u"c:\\eng\\User Dictionaries\\X"},
      {"A_er.dic_er.dic", u"A_er.dic"},
      {"C:\\Eng\\User Dictionaries\\\xD0\x94\xD0\xBE\xD0\xBC_er.dic", u"Дом"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(GetDictionaryDisplayName(c.path), c.name);
  }
}

TEST_F(DictionaryFilesTest, NamesThatCouldLeaveTheFolderAreRefused) {
  // The last two entries hold unpaired surrogates. The final literal is split because "b" is a hex
  // digit and would otherwise be read as part of the \xDC00 escape.
  const char16_t* kBad[] = {u"",          u"..\\x",       u"Team\\..\\..\\x", u"C:x",
                            u"\\abs",     u"/abs",        u"a\\\\b",          u"%TEMP%",
                            u"a\\",       u"wild*",       u"\xD800",
                            u"a\xDC00" u"b"};
  for (const char16_t* name : kBad) {
    SCOPED_TRACE(WideToNarrow(name, 65001));
    EXPECT_THROW(GetUserDictionaryPath(name), StringException);
    // With no technical stems, each name takes the user branch, which must throw before any file
    // is looked for.
    EXPECT_THROW(GetDictionaryFiles(name, {}), StringException);
  }
  // The closing backslash is cut first, so what gets refused here is "..".
  EXPECT_THROW(GetUserDictionarySubfolder(u"..\\"), StringException);
  EXPECT_THROW(GetUserDictionarySubfolder(u"C:\\Windows"), StringException);
}

TEST_F(DictionaryFilesTest, RefusalSpeaksTheMessageLanguage) {
  const struct {
    int32_t language;
    const char16_t* words;
  } kCases[] = {
      {kUiEnglish, u"not a valid user dictionary name"},
      {kUiGerman, u"kein gültiger Name für ein Benutzerwörterbuch"},
      {kUiChinese, u"词典名称无效"},
      {kUiRussian, u"not a valid user dictionary name"},  // no texts of its own
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.language);
    // Must be stored before the call, because the refusal takes its text in the language current
    // at the time.
    UiLanguage.store(c.language);
    try {
      GetUserDictionaryPath(u"..\\x");
      // Records a failure without leaving the loop, so the remaining languages are still tried.
      ADD_FAILURE() << "refused name accepted";
    } catch (const StringException& e) {
      EXPECT_NE(e.WideWhat().find(c.words), std::u16string::npos)
          << WideToNarrow(e.WideWhat(), 65001);
    }
  }
}

TEST_F(DictionaryFilesTest, FolderOptions) {
  const std::string root = "C:\\Eng\\User Dictionaries\\";
  EXPECT_EQ(GetUserDictionarySubfolder(u""), root);
  EXPECT_EQ(GetUserDictionarySubfolder(u" "), root);
  // With or without the closing backslash, the result is the same and ends in exactly one.
  EXPECT_EQ(GetUserDictionarySubfolder(u"Team"), root + "Team\\");
  EXPECT_EQ(GetUserDictionarySubfolder(u"Team\\"), root + "Team\\");
}

TEST_F(DictionaryFilesTest, FilesOfAName) {
  std::filesystem::create_directories(environment_.data_folder() / "User Dictionaries" / "Team");
  // Opening the stream is enough to create an empty file, and only existence matters to the
  // lookup. A stream creates no folders, which is why Team is made first.
  std::ofstream(environment_.data_folder() / "User Dictionaries" / "Team" / "Legal_er.dic");
  std::ofstream(environment_.data_folder() / "Technical Dictionaries" / "medical_er.dic");
  const std::vector<std::string> stems = {"medical", "legal"};
  // This test writes no gen_er.dic: the general path is returned without a look at the disk.
  EXPECT_EQ(GetDictionaryFiles(u"System", stems),
            std::vector<std::string>{"C:\\Eng\\DIC\\gen_er.dic"});
  EXPECT_EQ(GetDictionaryFiles(u"Team\\Legal", stems),
            std::vector<std::string>{"C:\\Eng\\User Dictionaries\\Team\\Legal_er.dic"});
  EXPECT_EQ(GetDictionaryFiles(u"medical", stems),
            std::vector<std::string>{"C:\\Eng\\Technical Dictionaries\\medical_er.dic"});
  // A technical stem matches exactly; a missing file gives nothing.
  EXPECT_TRUE(GetDictionaryFiles(u"Medical", stems).empty());
  // "legal" is a stem here, so only its technical path is tried, and this test made no such file.
  EXPECT_TRUE(GetDictionaryFiles(u"legal", stems).empty());
  EXPECT_TRUE(GetDictionaryFiles(u"Nowhere", stems).empty());
}

TEST_F(DictionaryFilesTest, CountText) {
  EXPECT_EQ(CountText(-1), u"");
  EXPECT_EQ(CountText(0), u"0");
  EXPECT_EQ(CountText(1234), u"1234");
}

}  // namespace
}  // namespace maravel
