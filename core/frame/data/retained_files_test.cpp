#include "core/frame/data/retained_files.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace vesk {
namespace {

FileContents Bytes(const std::string& text) {
  return FileContents(text.begin(), text.end());
}

// Files in a temporary folder, kept contents dropped before and after.
class RetainedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    DropRetainedFiles();
  }
  void TearDown() override {
    DropRetainedFiles();
    SetSettledNsForTesting(kSettledNs);
  }
  FileVersion Version(const std::string& name) {
    StreamPtr<FileStream> file =
        NewFileStream(Text255(folder_.Host(name)), kFileModeReadDenyNone);
    EXPECT_TRUE(file && file->status() == kStreamOk) << name;
    return file ? VersionOf(*file) : FileVersion();
  }
  // Writes `text` to `name` and waits past the file system clock's tick,
  // so that a later write shows in the change time.
  void WriteSettled(const std::string& name, const std::string& text) {
    folder_.Write(name, text);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  // Keeps `text` as the contents of `name` read now.
  void Keep(const std::string& name, const std::string& text) {
    FileContents contents = Bytes(text);
    RetainFileContents(Version(name), contents);
  }

  platform::testing::TempFolder folder_{"vesk_retained_"};
};

TEST_F(RetainedFilesTest, ContentsComeBackOnlyForTheSameFileInTheSameState) {
  SetSettledNsForTesting(0);
  WriteSettled("a.dic", "alpha");
  WriteSettled("b.dic", "bravo");
  WriteSettled("c.dic", "charlie");
  WriteSettled("d.dic", "delta");
  Keep("a.dic", "alpha");
  Keep("b.dic", "bravo");
  Keep("c.dic", "charlie");
  Keep("d.dic", "delta");

  // b: written in place with the same size, its last write time set back.
  const auto b_time = std::filesystem::last_write_time(folder_.Host("b.dic"));
  folder_.Write("b.dic", "BRAVO");
  std::filesystem::last_write_time(folder_.Host("b.dic"), b_time);
  // c: replaced by a new file of the same size under the same name.
  std::filesystem::remove(folder_.Host("c.dic"));
  folder_.Write("c.dic", "CHARLIE");
  // d: grown.
  folder_.Write("d.dic", "delta!");

  const int64_t taken = RetainedContentsTaken();
  struct Case {
    const char* name;
    bool kept;
  };
  const Case cases[] = {{"a.dic", true}, {"b.dic", false}, {"c.dic", false}, {"d.dic", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FileContents contents = Bytes("untouched");
    EXPECT_EQ(TakeRetainedContents(Version(c.name), contents), c.kept);
    EXPECT_EQ(contents, c.kept ? Bytes(folder_.Read(c.name)) : Bytes("untouched"));
  }
  EXPECT_EQ(RetainedContentsTaken(), taken + 1);
  // Taken contents are gone from the store.
  FileContents again;
  EXPECT_FALSE(TakeRetainedContents(Version("a.dic"), again));
}

TEST_F(RetainedFilesTest, NothingIsKeptOfAFileChangedShortlyBeforeItsRead) {
  // The default: a file written just now could change again within the
  // same tick of the file system's clock without its times showing it.
  folder_.Write("fresh.dic", "fresh");
  Keep("fresh.dic", "fresh");
  FileContents contents;
  EXPECT_FALSE(TakeRetainedContents(Version("fresh.dic"), contents));

  SetSettledNsForTesting(0);
  WriteSettled("short.dic", "full contents");
  // Contents that are not the whole file are not kept either.
  Keep("short.dic", "full");
  EXPECT_FALSE(TakeRetainedContents(Version("short.dic"), contents));
  // Nor those of a version the system gave no information for.
  FileContents unknown = Bytes("x");
  RetainFileContents(FileVersion(), unknown);
  EXPECT_FALSE(TakeRetainedContents(FileVersion(), contents));
  EXPECT_TRUE(contents.empty());
}

TEST_F(RetainedFilesTest, DroppingFreesEverythingKept) {
  SetSettledNsForTesting(0);
  WriteSettled("a.dic", "alpha");
  Keep("a.dic", "alpha");
  DropRetainedFiles();
  FileContents contents;
  EXPECT_FALSE(TakeRetainedContents(Version("a.dic"), contents));
}

}  // namespace
}  // namespace vesk
