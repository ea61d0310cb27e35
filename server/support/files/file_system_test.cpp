/*
 * Exercises the file operations through Windows-style paths while preparing and checking the same
 * files with std::filesystem on the host side. The fixture maps C: to a temporary folder, and
 * Write sets file ages so that time comparisons don't depend on how fast a test runs. Links
 * planted in the trees show that searches and deletion stay inside them. The temporary-folder test
 * controls every variable that GetTempFolder reads.
 */
#include "server/support/files/file_system.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/directory.h"
#include "platform/testing/temp_folder.h"
#include "server/support/system/data_folder.h"

namespace maravel {
namespace {

namespace fs = std::filesystem;

// Drive C: is a fresh temporary folder for each test.
class FileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  std::string Host(const std::string& relative) { return drive_.Host(relative); }
  // Writes a file `hours_ago` hours old.
  void Write(const std::string& relative, const std::string& text, int hours_ago = 0) {
    // Makes the parent folders, so tests can name nested files directly.
    fs::create_directories(fs::path(Host(relative)).parent_path());
    std::ofstream(Host(relative), std::ios::binary) << text;
    // Set after the temporary stream has closed, since writing would renew the time.
    fs::last_write_time(Host(relative),
                        fs::file_time_type::clock::now() - std::chrono::hours(hours_ago));
  }

  platform::testing::TempFolder drive_{"vesk_files_"};
  // Has to follow drive_, whose path it uses.
  platform::testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

TEST_F(FileSystemTest, CreateFolderPathMakesOnlyFoldersFollowedByABackslash) {
  // Only "a" has a backslash after it, so "b" is taken for a file name and not made.
  EXPECT_TRUE(CreateFolderPath("C:\\a\\b"));
  EXPECT_TRUE(fs::is_directory(Host("a")));
  EXPECT_FALSE(fs::exists(Host("a/b")));
  EXPECT_TRUE(CreateFolderPath("C:\\a\\b\\"));
  EXPECT_TRUE(fs::is_directory(Host("a/b")));
  EXPECT_TRUE(CreateFolderPath("C:\\a\\b\\c\\name.txt"));
  EXPECT_TRUE(fs::is_directory(Host("a/b/c")));
  EXPECT_FALSE(fs::exists(Host("a/b/c/name.txt")));
  EXPECT_TRUE(CreateFolderPath("C:\\a\\b\\")) << "existing folders are no failure";
  Write("file", "x");
  EXPECT_FALSE(CreateFolderPath("C:\\file\\x\\")) << "a file in the way";
  // CreateFolderPath never makes the drive itself, so the first folder below Q: already fails.
  EXPECT_FALSE(CreateFolderPath("Q:\\x\\")) << "an unconfigured drive";

  // Starts as true so that the check below proves the call cleared it.
  bool existed = true;
  EXPECT_TRUE(MakeDirectoryPath("C:\\m\\n\\o", &existed));
  EXPECT_FALSE(existed);
  EXPECT_TRUE(fs::is_directory(Host("m/n/o")));
  EXPECT_TRUE(MakeDirectoryPath("C:\\m\\n\\o", &existed));
  EXPECT_TRUE(existed);
  EXPECT_FALSE(MakeDirectoryPath("C:\\file\\x", &existed));
}

TEST_F(FileSystemTest, SearchesFlatAndRecursive) {
  Write("DIC/gen_er.dic", "x");
  Write("DIC/gen_er.grd", "x");
  Write("DIC/Tech/law_er.dic", "x");
  // Same name as the first file in other letters, to show that both search functions ignore case.
  Write("DIC/Tech/Deep/GEN_ER.DIC", "x");
  Write("outside/trap_er.dic", "x");
  // The link leads to a folder with a matching file; following it would add trap_er.dic to the
  // recursive result.
  fs::create_directory_symlink(Host("outside"), Host("DIC/link"));

  std::vector<std::string> flat;
  FindFilesRecursive("C:\\DIC", "*.dic", &flat, false);
  EXPECT_EQ(flat, (std::vector<std::string>{"gen_er.dic"}));

  std::vector<std::string> deep;
  FindFilesRecursive("C:\\DIC\\", "*.dic", &deep, true);
  // The order of a search is not promised, so the lists are sorted before comparing; upper-case
  // letters sort before lower-case ones.
  std::sort(deep.begin(), deep.end());
  EXPECT_EQ(deep, (std::vector<std::string>{"C:\\DIC\\Tech\\Deep\\GEN_ER.DIC",
                                            "C:\\DIC\\Tech\\law_er.dic",
                                            "C:\\DIC\\gen_er.dic"}))
      << "the linked folder is not searched";

  std::vector<std::string> named;
  // The results carry the lowered name, so GEN_ER.DIC on disk is listed as gen_er.dic, unlike in
  // the pattern search above.
  FindFilesNamed("C:\\DIC", "Gen_Er.Dic", &named, true);
  std::sort(named.begin(), named.end());
  EXPECT_EQ(named, (std::vector<std::string>{"C:\\DIC\\Tech\\Deep\\gen_er.dic",
                                             "C:\\DIC\\gen_er.dic"}));
  // Cleared because the search functions append to the list they are given.
  named.clear();
  FindFilesNamed("C:\\DIC", "gen_er.dic", &named, false);
  EXPECT_EQ(named, (std::vector<std::string>{"C:\\DIC\\gen_er.dic"}));

  EXPECT_TRUE(FileExists("C:\\DIC\\GEN_ER.DIC"));
  EXPECT_TRUE(FileExists("C:\\DIC\\Tech")) << "a folder counts";
  EXPECT_TRUE(FileExists("C:\\DIC\\*.grd"));
  EXPECT_FALSE(FileExists("C:\\DIC\\none.dic"));
  platform::DWORD size = 0;
  Write("sized", std::string(1234, 's'));
  ASSERT_TRUE(GetFileSizeByName("C:\\sized", &size));
  EXPECT_EQ(size, 1234u);
  EXPECT_FALSE(GetFileSizeByName("C:\\none", &size));
}

TEST_F(FileSystemTest, DeleteFolderTreeStaysInsideTheTree) {
  Write("tree/a.txt", "x");
  Write("tree/sub/b.txt", "x");
  Write("tree/sub/deeper/c.txt", "x");
  Write("keep/precious.txt", "keep");
  // One link to a folder and one to a file, since deletion removes the two kinds by different
  // calls.
  fs::create_directory_symlink(Host("keep"), Host("tree/sub/link"));
  fs::create_symlink(Host("keep/precious.txt"), Host("tree/filelink"));
  DeleteFolderTree("C:\\tree");
  EXPECT_FALSE(fs::exists(Host("tree")));
  EXPECT_TRUE(fs::exists(Host("keep/precious.txt")));
  DeleteFolderTree("C:\\missing");  // failures are ignored
}

TEST_F(FileSystemTest, NewerTestsAndCopies) {
  // Ages are in hours: old.txt is 5 hours old against a target of 2, so it must not be copied,
  // while new.txt and inner.txt have no target yet.
  Write("src/old.txt", "old", 5);
  Write("src/new.txt", "new", 1);
  Write("src/sub/inner.txt", "inner", 3);
  Write("dst/old.txt", "target", 2);

  EXPECT_TRUE(IsFileNewer("C:\\src\\new.txt", "C:\\dst\\new.txt")) << "no target";
  EXPECT_FALSE(IsFileNewer("C:\\src\\old.txt", "C:\\dst\\old.txt"));
  EXPECT_FALSE(IsFileNewer("C:\\src\\none.txt", "C:\\dst\\old.txt"));
  EXPECT_FALSE(CopyFileIfNewer("C:\\src\\old.txt", "C:\\dst\\old.txt"));

  CopyFolderIfNewer("C:\\src", "C:\\dst", false);
  std::ifstream old_copy(Host("dst/old.txt"));
  std::string text((std::istreambuf_iterator<char>(old_copy)), {});
  EXPECT_EQ(text, "target") << "the newer target is kept";
  EXPECT_TRUE(fs::exists(Host("dst/new.txt")));
  // Without `recurse` the subfolder is neither copied nor created.
  EXPECT_FALSE(fs::exists(Host("dst/sub")));
  // Trailing backslashes on both folders must give the same result as none.
  CopyFolderIfNewer("C:\\src\\", "C:\\dst\\", true);
  EXPECT_TRUE(fs::exists(Host("dst/sub/inner.txt")));

  platform::FindData newest;
  ASSERT_TRUE(platform::GetFileAttributesEx("C:\\src\\new.txt", &newest));
  uint64_t expected = (static_cast<uint64_t>(newest.last_write_time.high_date_time) << 32) |
                      newest.last_write_time.low_date_time;
  // new.txt, at 1 hour, is the latest in the tree; inner.txt is 3 hours old and old.txt 5.
  EXPECT_EQ(GetNewestWriteTime("C:\\src", ""), expected);
  EXPECT_EQ(GetNewestWriteTime("C:\\empty", ""), 0u);

  // At 2 hours the probe is older than new.txt, and rewritten at 0 hours it is newer than the
  // whole folder.
  Write("probe.txt", "p", 2);
  EXPECT_FALSE(IsFileNewerThanFolder("C:\\probe.txt", "C:\\src"));
  Write("probe.txt", "p", 0);
  EXPECT_TRUE(IsFileNewerThanFolder("C:\\probe.txt", "C:\\src"));
  EXPECT_FALSE(IsFileNewerThanFolder("C:\\none.txt", "C:\\src"));
  // An existing folder without files gives the newest time 0, which must read as false even for a
  // fresh probe.
  fs::create_directory(Host("emptyfolder"));
  EXPECT_FALSE(IsFileNewerThanFolder("C:\\probe.txt", "C:\\emptyfolder"));
}

using platform::testing::ScopedEnvironment;

TEST_F(FileSystemTest, TempFolderFromTheEnvironment) {
  // The lower-case names are cleared as well, because each lookup falls back to them and a value
  // from the host would change the results.
  ScopedEnvironment tmp_lower("tmp", nullptr);
  ScopedEnvironment temp_lower("temp", nullptr);
  ScopedEnvironment home("HOMEDRIVE", nullptr);
  {
    ScopedEnvironment tmp("TMP", "C:\\Temp\\Work\\");
    ScopedEnvironment temp("TEMP", nullptr);
    EXPECT_EQ(GetTempFolder(), "C:\\Temp\\Work") << "one trailing backslash dropped";
    EXPECT_TRUE(fs::is_directory(Host("Temp/Work"))) << "made whole";
  }
  {
    ScopedEnvironment tmp("TMP", nullptr);
    ScopedEnvironment temp("TEMP", "C:\\Other");
    EXPECT_EQ(GetTempFolder(), "C:\\Other");
    // A set variable whose folder cannot be made ends in "", not in the HOMEDRIVE fallback.
    ScopedEnvironment bad("TEMP", "Q:\\x\\y");
    EXPECT_EQ(GetTempFolder(), "") << "a folder that cannot be made";
  }
  {
    ScopedEnvironment tmp("TMP", nullptr);
    ScopedEnvironment temp("TEMP", nullptr);
    EXPECT_EQ(GetTempFolder(), "c:\\temp");
    ScopedEnvironment drive("HOMEDRIVE", "D:");
    EXPECT_EQ(GetTempFolder(), "D:\\temp");
    // 120 characters exceed the limit of 99, and with TEMP unset the search goes on to HOMEDRIVE.
    ScopedEnvironment long_value("TMP", std::string(120, 'x').c_str());
    EXPECT_EQ(GetTempFolder(), "D:\\temp") << "an over-long value reads as unset";
  }
}

TEST_F(FileSystemTest, UsualFolders) {
  // The module folder of a test program has no drive letter: the copies stay
  // beside the program, never at the root of the host's file system.
  EXPECT_EQ(GetBadInputsFolder(), GetModuleFolder() + "\\Bad Inputs\\");
  EXPECT_EQ(BadInputsFolderOf("C:\\Program Files\\X"), "C:\\Bad Inputs\\");
  // The drive letter keeps the case it was given.
  EXPECT_EQ(BadInputsFolderOf("d:\\x"), "d:\\Bad Inputs\\");
  EXPECT_EQ(BadInputsFolderOf("\\opt\\maravel"), "\\opt\\maravel\\Bad Inputs\\");
  EXPECT_EQ(GetWindowsFolder(), "C:\\Windows");
  EXPECT_TRUE(fs::is_directory(Host("Windows")));
  EXPECT_EQ(GetCommonFilesFolder(), "C:\\Program Files\\Common Files");
  EXPECT_FALSE(GetAppDataFolder().empty());
  // Comes last because the checks above need the drive; without it the special folder cannot be
  // had and the result is empty.
  unsetenv("VESK_DRIVE_C");
  EXPECT_EQ(GetWindowsFolder(), "");
}

}  // namespace
}  // namespace maravel
