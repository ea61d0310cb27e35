/*
 * Runs the new-word file against real files in a temporary folder. The fixture allocates the
 * buffers the code works in and gives path 1 the prefix "user_"; each test then creates the files
 * it needs. The main test adds words, closes the file so that everything is written, and reads the
 * result back both through a DictionarySet and by walking the B-tree page.
 */
#include "core/frame/data/new_word_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

class NewWordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocArticleBuffer());
    ASSERT_TRUE(AllocPageBuffers());
    // The test's name is part of the folder's, so two tests of this fixture never share files.
    folder_ = fs::temp_directory_path() /
              (std::string("vesk_new_words_") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    paths_[0] = Text255((folder_ / "user_").string());
  }
  void TearDown() override {
    // Comes before the folder is removed, since a failed assertion may leave the files open; on a
    // closed file it does nothing.
    CloseWordFile(file_);
    FreeArticleBuffer();
    fs::remove_all(folder_);
  }
  // Makes an empty dictionary: no records, a hash index of 256 zero bytes, and on request an empty
  // B-tree file.
  void Create(bool with_btree) {
    std::ofstream((folder_ / "user_ER.dic").string(), std::ios::binary);
    std::ofstream index((folder_ / "user_ER.NDH").string(), std::ios::binary);
    std::string zeros(64 * 4, '\0');
    index.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    if (with_btree) std::ofstream((folder_ / "user_ER.NDX").string(), std::ios::binary);
  }
  fs::path folder_;
  Text255 paths_[8];
  NewWordFile file_;
};

TEST_F(NewWordFileTest, IndexZeroOpensNothing) {
  uint32_t error = 0;
  EXPECT_TRUE(OpenWordFile(file_, paths_, 0, 0, error));
  EXPECT_FALSE(file_.open);
  AddNewWord(file_, Text255("word"));
  CloseWordFile(file_);
  EXPECT_EQ(error, 0u);
  EXPECT_FALSE(fs::exists(folder_ / "user_ER.dic"));
}

TEST_F(NewWordFileTest, OpenFailuresNameTheirCause) {
  uint32_t error = 0;
  EXPECT_FALSE(OpenWordFile(file_, paths_, 1, 0, error));
  EXPECT_EQ(error, kNewWordFileFailed) << "no data file";
  // Data file and hash index now open, so the failure moves on to the .NDX file.
  Create(false);
  EXPECT_FALSE(OpenWordFile(file_, paths_, 1, 0, error));
  EXPECT_EQ(error, kNewWordIndexMissing) << "no .NDX file";
  EXPECT_FALSE(file_.open);
  // Everything opened was closed again: the files can be replaced.
  EXPECT_TRUE(fs::remove(folder_ / "user_ER.dic"));
}

TEST_F(NewWordFileTest, RecordsUnknownWordsOnce) {
  Create(true);
  uint32_t error = 0;
  ASSERT_TRUE(OpenWordFile(file_, paths_, 1, 0, error));
  ASSERT_TRUE(file_.open);
  AddNewWord(file_, Text255("Zebra"));
  AddNewWord(file_, Text255("zebra"));   // same key "?ebra"
  AddNewWord(file_, Text255("Quokka"));
  AddNewWord(file_, Text255("a1b"));     // a digit after the first letter: refused
  CloseWordFile(file_);
  EXPECT_FALSE(file_.open);

  // The words are in the dictionary files ...
  DictionarySet set;
  Text255 names[kMaxDictionaries];
  names[0] = paths_[0];
  int status = -9;
  ASSERT_TRUE(OpenDictionarySet(set, names, 0, status, 0));
  EXPECT_EQ(LookUpWord(set, Text255("?ebra"), 1), kLookUpFound);
  UnpackedBlock source, translation;
  // The first call gives the one recorded article and the second must find no more, which shows
  // that "zebra" did not add a duplicate.
  ASSERT_TRUE(NextTranslation(set, source, translation));
  EXPECT_EQ(translation.block.words[0].text.view(), "?ebra");
  EXPECT_FALSE(NextTranslation(set, source, translation));
  EXPECT_EQ(LookUpWord(set, Text255("?uokka"), 1), kLookUpFound);
  // "?1b" is the key "a1b" would have had.
  EXPECT_EQ(LookUpWord(set, Text255("?1b"), 1), kLookUpNotFound);
  CloseDictionarySet(set);
  // ... once each: two records in the data file, two keys in the B-tree.
  std::ifstream data((folder_ / "user_ER.dic").string(), std::ios::binary | std::ios::ate);
  EXPECT_GT(static_cast<int>(data.tellg()), 0);
  auto stream = NewFileStream(Text255((folder_ / "user_ER.NDX").string()), kFileModeReadDenyNone);
  IndexHandle index;
  OpenIndex(index, *stream, 0);
  ASSERT_NE(index.root, kNoPage);
  std::vector<uint8_t> page(kPageSize);
  ReadPage(*stream, index.root, page.data());
  // Index keys are in upper case and sorted, and the first starts right after the page header.
  EXPECT_EQ(KeyAt(page.data(), kPageHeaderSize), "?EBRA");
  EXPECT_EQ(KeyAt(page.data(), NextKeyOffset(page.data(), kPageHeaderSize)), "?UOKKA");
  // The position after the second key is the end of the used part of the page, so there are
  // exactly two keys.
  EXPECT_EQ(NextKeyOffset(page.data(), NextKeyOffset(page.data(), kPageHeaderSize)),
            PageUsed(page.data()));
}

TEST(NewWordLettersTest, ByDirection) {
  EXPECT_TRUE(NewWordLetters(0).test('q'));
  EXPECT_TRUE(NewWordLetters(0).test('-'));
  EXPECT_FALSE(NewWordLetters(0).test(0xE0));
  EXPECT_TRUE(NewWordLetters(1).test(0xE0));
  // In cp1251 the letter ё (0xB8) lies apart from the run а to я (0xE0 to 0xFF), so it is tested
  // on its own.
  EXPECT_TRUE(NewWordLetters(1).test(0xB8));
  EXPECT_FALSE(NewWordLetters(1).test('q'));
}

}  // namespace
}  // namespace vesk
