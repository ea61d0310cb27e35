/*
 * Runs DictionaryLock on real files in a scratch folder and checks what is on disk once the lock
 * object is gone. The fixture makes an empty folder for each test and deletes it afterwards, while
 * Write and Read set up and inspect files as raw bytes. Between them the tests cover replacing the
 * data and index pair, repairing a change that stopped halfway, removing the pair, and the error
 * for a folder that does not exist.
 */
#include "server/userdict/dictionary_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace maravel {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

class DictionaryLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folders;
    // remove_all clears what an earlier run with the same id may have left.
    folder_ = fs::temp_directory_path() / ("dlock" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    data_ = folder_ / "Home_er.dic";
    index_ = folder_ / "Home_er.NDH";
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
  fs::path data_;
  fs::path index_;
};

TEST_F(DictionaryLockTest, ReplaceWritesBothFilesAndLeavesNothingElse) {
  {
    // The block destroys the lock before the folder is listed, so the listing also covers what
    // releasing it leaves behind.
    DictionaryLock lock(data_.string());
    EXPECT_EQ(lock.index_path(), index_.string());
    lock.Replace(Bytes("old data"), Bytes("old index"));
    lock.Replace(Bytes("new data"), Bytes("new index"));
  }
  EXPECT_EQ(Read(data_), "new data");
  EXPECT_EQ(Read(index_), "new index");
  for (const auto& entry : fs::directory_iterator(folder_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "Home_er.dic" || name == "Home_er.NDH") << name;
  }
}

// What a writer stopped at each point leaves is finished or undone by the
// next one to take the lock: the pair is always the old one or the new one.
TEST_F(DictionaryLockTest, TheNextHolderRepairsAnInterruptedChange) {
  struct Case {
    const char* left;
    bool data_new, index_new, mark, index_renamed, reader;
    const char* data_after;
    const char* index_after;
  };
  // The mark decides the outcome. Without it the ".new" files are dropped, so the text "new da"
  // must not surface; with it, whatever ".new" file remains is moved into place. A reader has to
  // repair just as a writer does.
  const Case cases[] = {
      {"half a data file", true, false, false, false, false, "old data", "old index"},
      {"both new files, no mark", true, true, false, false, true, "old data", "old index"},
      {"both new files and the mark", true, true, true, false, false, "new data", "new index"},
      {"the index renamed", true, false, true, true, true, "new data", "new index"},
      {"both renamed, the mark left", false, false, true, true, false, "new data", "new index"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    Write(data_, "old data");
    Write(index_, "old index");
    if (c.data_new) Write(data_.string() + ".new", c.mark ? "new data" : "new da");
    if (c.index_new) Write(index_.string() + ".new", "new index");
    if (c.index_renamed) Write(index_, "new index");
    if (c.mark) Write(folder_ / "Home_er.commit", "");
    // A mark without a ".new" data file means the data was already renamed, so the real file must
    // hold the new text. This applies to the last case alone.
    if (!c.data_new && c.mark) Write(data_, "new data");
    { DictionaryLock lock(data_.string(), c.reader ? DictionaryLock::kReading : DictionaryLock::kChanging); }
    EXPECT_EQ(Read(data_), c.data_after);
    EXPECT_EQ(Read(index_), c.index_after);
    EXPECT_FALSE(fs::exists(data_.string() + ".new"));
    EXPECT_FALSE(fs::exists(index_.string() + ".new"));
    EXPECT_FALSE(fs::exists(folder_ / "Home_er.commit"));
  }
}

TEST_F(DictionaryLockTest, RemoveDeletesTheDictionaryAndALaterLockStillWorks) {
  {
    DictionaryLock lock(data_.string());
    lock.Replace(Bytes("data"), Bytes("index"));
    EXPECT_TRUE(lock.Remove());
  }
  EXPECT_FALSE(fs::exists(data_));
  EXPECT_FALSE(fs::exists(index_));
  DictionaryLock again(data_.string());
  // With both files gone there is nothing to delete, and Remove reports that as false.
  EXPECT_FALSE(again.Remove());
}

TEST_F(DictionaryLockTest, AFolderThatCannotHoldTheLockIsNamed) {
  const fs::path missing = folder_ / "no such folder" / "Home_er.dic";
  try {
    DictionaryLock lock(missing.string());
    FAIL() << "locked a dictionary in a missing folder";
  } catch (const DictionaryFileError& error) {
    EXPECT_NE(std::string(error.what()).find("no such folder/"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace maravel
