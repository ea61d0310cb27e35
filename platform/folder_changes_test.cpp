/*
 * Checks the folder watch by making real changes in a temporary folder and asking after each
 * whether it was heard of. Changes are made through the host's file system, not through the watch,
 * which only listens. The tests cover ordinary changes, the loss or replacement of the folder, and
 * names that Start must refuse.
 */
#include "platform/folder_changes.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::FolderChanges;
using platform::testing::TempFolder;

// A folder "data" holding a.dat and b.dat, watched for them.
class FolderChangesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.ok());
    folder_.Write("data/a.dat", "first");
    folder_.Write("data/b.dat", "second");
  }
  std::string Data() const { return folder_.Host("data"); }

  TempFolder folder_{"folder-changes-"};
};

// One watch serves all the cases, and they run in order: c.dat must be made before it can be
// removed.
TEST_F(FolderChangesTest, EveryChangeToTheFolderIsHeardOfOnce) {
  const std::string data = Data();
  const struct {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a file written", [&] { folder_.Write("data/a.dat", "fresh"); }},
      {"a file cut", [&] { ASSERT_EQ(truncate((data + "/a.dat").c_str(), 1), 0); }},
      {"a file's times set back",
       [&] {
         // Sets the times to 1000 seconds after 1970, a change that a check for newer times would
         // miss.
         struct timeval times[2] = {{1000, 0}, {1000, 0}};
         ASSERT_EQ(utimes((data + "/b.dat").c_str(), times), 0);
       }},
      {"a file's mode", [&] { ASSERT_EQ(chmod((data + "/b.dat").c_str(), 0600), 0); }},
      {"a file made", [&] { folder_.Write("data/c.dat", "new"); }},
      {"a file removed", [&] { fs::remove(data + "/c.dat"); }},
      {"a file renamed over another",
       [&] {
         // Made outside the watched folder, so only the rename into it is heard of.
         folder_.Write("b.new", "replaced");
         fs::rename(folder_.Host("b.new"), data + "/b.dat");
       }},
  };
  FolderChanges watch;
  ASSERT_TRUE(watch.Start(data, {"a.dat", "b.dat"}));
  EXPECT_TRUE(watch.Unchanged());
  EXPECT_TRUE(watch.Unchanged());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FALSE(watch.Unchanged());
    EXPECT_TRUE(watch.Unchanged());  // heard of once
    EXPECT_TRUE(watch.watching());
  }
}

TEST_F(FolderChangesTest, AFolderMovedOrReplacedEndsTheWatch) {
  FolderChanges watch;
  ASSERT_TRUE(watch.Start(Data(), {"a.dat"}));
  fs::rename(Data(), folder_.Host("old"));
  EXPECT_FALSE(watch.Unchanged());
  EXPECT_FALSE(watch.watching());
  EXPECT_FALSE(watch.Unchanged());

  // The path led through a link that now leads to another folder: the
  // watched one hears nothing of it.
  folder_.Write("other/data/a.dat", "other");
  fs::create_directory_symlink(folder_.path(), folder_.Host("link"));
  ASSERT_TRUE(watch.Start(folder_.Host("link/old"), {"a.dat"}));
  EXPECT_TRUE(watch.Unchanged());
  fs::remove(folder_.Host("link"));
  fs::create_directory_symlink(folder_.Host("other"), folder_.Host("link"));
  // Gives link/old a folder to lead to again. Without it the path would merely be missing, and the
  // comparison of device and inode would go untested.
  fs::rename(folder_.Host("other/data"), folder_.Host("other/old"));
  EXPECT_FALSE(watch.Unchanged());
}

TEST_F(FolderChangesTest, OnlyPlainFilesOfTheFolderAreWatched) {
  fs::create_symlink(Data() + "/a.dat", Data() + "/link.dat");
  fs::create_directories(Data() + "/sub");
  FolderChanges watch;
  for (const char* name : {"link.dat", "sub", "missing.dat"}) {
    SCOPED_TRACE(name);
    // a.dat alone would be accepted, so the second name causes the refusal.
    EXPECT_FALSE(watch.Start(Data(), {"a.dat", name}));
    EXPECT_FALSE(watch.watching());
    EXPECT_FALSE(watch.Unchanged());
  }
  // With no names to check, the missing folder itself must fail.
  EXPECT_FALSE(watch.Start(folder_.Host("none"), {}));
  EXPECT_TRUE(watch.Start(Data(), {"a.dat", "b.dat"}));
}

}  // namespace
