/*
 * Runs the folder and file functions against a real temporary folder that serves as drive C:. Each
 * test lays out entries from the host side through Write, Host and std::filesystem, then calls the
 * functions with Windows-style paths. The two views meet because VESK_DRIVE_C points at the
 * temporary folder. Find drains a whole search into a list of names, and the last error is read
 * before another call can replace it.
 */
#include "platform/directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Drive C: is a fresh temporary folder for each test.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  void Write(const std::string& relative, const std::string& text) {
    drive_.Write(relative, text);
  }
  std::string Read(const std::string& relative) { return drive_.Read(relative); }
  std::string Host(const std::string& relative) const { return drive_.Host(relative); }

  // Declared before drive_c_, whose initialiser reads drive_.path(); members are built in
  // declaration order and destroyed in reverse, so the folder object outlives the environment
  // setting.
  testing::TempFolder drive_{"vesk_directory_"};
  testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

// Collects the names of all matches in the order the search reports them. When no search starts,
// the list is empty and *error, if given, holds the reason; otherwise *error is left as it was.
std::vector<std::string> Find(const std::string& pattern, DWORD* error = nullptr) {
  std::vector<std::string> names;
  FindData data;
  FindHandle search = FindFirstFile(pattern, &data);
  if (search == nullptr) {
    if (error != nullptr) *error = GetLastError();
    return names;
  }
  // FindFirstFile has already filled data with the first match, so its name is taken before asking
  // for the next one.
  do {
    names.push_back(data.name);
  } while (FindNextFile(search, &data));
  // Checked before FindClose, since a later call may replace the last error.
  EXPECT_EQ(GetLastError(), kErrorNoMoreFiles);
  FindClose(search);
  return names;
}

TEST_F(DirectoryTest, SearchMatchesWildcardsIgnoringCase) {
  Write("DIC/gen_er.dic", "x");
  Write("DIC/GEN_ER.grd", "x");
  Write("DIC/tech_er.DIC", "x");
  Write("DIC/readme", "x");
  fs::create_directory(Host("DIC/Sub"));
  // Expected names keep their stored case, while the order ignores it: gen_er.dic comes before
  // GEN_ER.grd because d sorts before g. Four question marks match tech but not the three letters
  // of gen, and *.* also finds readme and Sub, which have no dot. The last row has no wildcard and
  // finds the folder itself.
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"C:\\dic\\*.dic", {"gen_er.dic", "tech_er.DIC"}},
      {"C:\\DIC\\gen*", {"gen_er.dic", "GEN_ER.grd"}},
      {"C:\\DIC\\*.*", {"gen_er.dic", "GEN_ER.grd", "readme", "Sub", "tech_er.DIC"}},
      {"C:\\DIC\\*", {"gen_er.dic", "GEN_ER.grd", "readme", "Sub", "tech_er.DIC"}},
      {"C:\\DIC\\????_er.*", {"tech_er.DIC"}},
      {"C:\\DIC\\README", {"readme"}},
      {"C:\\DIC\\*e*e*", {"gen_er.dic", "GEN_ER.grd", "readme", "tech_er.DIC"}},
      {"C:\\DIC\\r*d*e", {"readme"}},
      {"C:\\DIC", {"DIC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Find(c.pattern), c.names);
  }
  DWORD error = 0;
  // An existing folder without a match and a missing folder both give a null handle, so the error
  // is what tells them apart.
  EXPECT_TRUE(Find("C:\\DIC\\*.xyz", &error).empty());
  EXPECT_EQ(error, kErrorFileNotFound);
  EXPECT_TRUE(Find("C:\\Missing\\*", &error).empty());
  EXPECT_EQ(error, kErrorPathNotFound);
}

TEST_F(DirectoryTest, SearchReportsAttributesSizesAndTimes) {
  // 70000 does not fit in 16 bits; a size cut to that width would show as 4464.
  Write("a/file.txt", std::string(70000, 'z'));
  fs::create_directory(Host("a/folder"));
  FindData data;
  FindHandle search = FindFirstFile("C:\\a\\FILE.TXT", &data);
  ASSERT_NE(search, nullptr);
  FindClose(search);
  EXPECT_EQ(data.attributes & kFileAttributeDirectory, 0u);
  EXPECT_EQ(data.size_low, 70000u);
  EXPECT_EQ(data.size_high, 0u);
  FindData attributes;
  ASSERT_TRUE(GetFileAttributesEx("C:\\a\\file.txt", &attributes));
  EXPECT_EQ(CompareFileTime(&attributes.last_write_time, &data.last_write_time), 0);
  EXPECT_NE(GetFileAttributes("C:\\a\\folder") & kFileAttributeDirectory, 0u);
  EXPECT_EQ(GetFileAttributes("C:\\a\\none"), kInvalidFileAttributes);

  // Times order as the files were written.
  fs::last_write_time(Host("a/file.txt"),
                      fs::file_time_type::clock::now() - std::chrono::hours(2));
  Write("a/newer.txt", "n");
  FindData older, newer;
  ASSERT_TRUE(GetFileAttributesEx("C:\\a\\file.txt", &older));
  ASSERT_TRUE(GetFileAttributesEx("C:\\a\\newer.txt", &newer));
  EXPECT_EQ(CompareFileTime(&newer.last_write_time, &older.last_write_time), 1);
  EXPECT_EQ(CompareFileTime(&older.last_write_time, &newer.last_write_time), -1);
}

TEST_F(DirectoryTest, LinksAreReportedAndRemovedWithoutFollowing) {
  Write("outside/keep.txt", "keep");
  fs::create_directory(Host("tree"));
  // Both links lead out of the tree, so keep.txt shows afterwards whether a removal followed one
  // of them.
  fs::create_directory_symlink(Host("outside"), Host("tree/dirlink"));
  fs::create_symlink(Host("outside/keep.txt"), Host("tree/filelink"));
  FindData data;
  FindHandle search = FindFirstFile("C:\\tree\\*", &data);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(data.name, "dirlink");
  EXPECT_EQ(data.attributes & (kFileAttributeDirectory | kFileAttributeReparsePoint),
            kFileAttributeDirectory | kFileAttributeReparsePoint);
  ASSERT_TRUE(FindNextFile(search, &data));
  EXPECT_EQ(data.name, "filelink");
  EXPECT_EQ(data.attributes & (kFileAttributeDirectory | kFileAttributeReparsePoint),
            kFileAttributeReparsePoint);
  FindClose(search);

  EXPECT_TRUE(DeleteFile("C:\\tree\\filelink"));
  EXPECT_TRUE(RemoveDirectory("C:\\tree\\dirlink"));
  EXPECT_EQ(Read("outside/keep.txt"), "keep");
  // Succeeds when both links are really gone, since a folder that still has entries is refused.
  EXPECT_TRUE(RemoveDirectory("C:\\tree"));
}

TEST_F(DirectoryTest, FolderAndFileErrors) {
  Write("full/file.txt", "x");
  // The calls run while the array is being initialised, in the order written, and later rows build
  // on earlier ones: C:\NEW exists because the first row made new, and full can be removed once
  // its file is deleted.
  struct Case {
    const char* what;
    bool ok;
    DWORD error;
  } cases[] = {
      {"create new", CreateDirectory("C:\\new"), 0},
      {"create existing", CreateDirectory("C:\\NEW"), kErrorAlreadyExists},
      {"create under missing", CreateDirectory("C:\\none\\x"), kErrorPathNotFound},
      {"remove non-empty", RemoveDirectory("C:\\full"), kErrorDirNotEmpty},
      {"remove a file", RemoveDirectory("C:\\full\\file.txt"), kErrorDirectory},
      {"remove missing", RemoveDirectory("C:\\gone"), kErrorFileNotFound},
      {"delete a folder", DeleteFile("C:\\full"), kErrorAccessDenied},
      {"delete missing", DeleteFile("C:\\full\\gone.txt"), kErrorFileNotFound},
      {"delete under missing", DeleteFile("C:\\gone\\x.txt"), kErrorPathNotFound},
      {"delete file", DeleteFile("C:\\FULL\\FILE.TXT"), 0},
      {"remove emptied", RemoveDirectory("C:\\full"), 0},
      {"unconfigured drive", CreateDirectory("Q:\\x"), kErrorPathNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // By now the last error belongs to the last call made, so a row's code serves here just to say
    // whether the call should fail.
    EXPECT_EQ(c.ok, c.error == 0);
  }
  // The errors, checked one by one (each call sets the last error).
  EXPECT_FALSE(CreateDirectory("C:\\NEW"));
  EXPECT_EQ(GetLastError(), kErrorAlreadyExists);
  Write("full2/f", "x");
  EXPECT_FALSE(RemoveDirectory("C:\\full2"));
  EXPECT_EQ(GetLastError(), kErrorDirNotEmpty);
  EXPECT_FALSE(DeleteFile("C:\\gone\\x.txt"));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  EXPECT_TRUE(fs::is_directory(Host("new")));
  EXPECT_FALSE(fs::exists(Host("full")));
}

TEST_F(DirectoryTest, CopyKeepsContentAndTimeAndHonoursFailIfExists) {
  // The length is given because the text starts with a zero byte, which would end a C string at
  // once; the file is 100003 bytes long.
  Write("src.bin", std::string("\x00\x01\x02", 3) + std::string(100000, 'q'));
  fs::last_write_time(Host("src.bin"),
                      fs::file_time_type::clock::now() - std::chrono::hours(5));
  ASSERT_TRUE(CopyFile("C:\\SRC.bin", "C:\\dst.bin", true));
  EXPECT_EQ(Read("dst.bin"), Read("src.bin"));
  FindData a, b;
  ASSERT_TRUE(GetFileAttributesEx("C:\\src.bin", &a));
  ASSERT_TRUE(GetFileAttributesEx("C:\\dst.bin", &b));
  EXPECT_EQ(CompareFileTime(&a.last_write_time, &b.last_write_time), 0);

  Write("dst2.bin", "old");
  EXPECT_FALSE(CopyFile("C:\\src.bin", "C:\\dst2.bin", true));
  EXPECT_EQ(GetLastError(), kErrorFileExists);
  EXPECT_EQ(Read("dst2.bin"), "old");
  EXPECT_TRUE(CopyFile("C:\\src.bin", "C:\\dst2.bin", false));
  EXPECT_EQ(Read("dst2.bin"), Read("src.bin"));
  EXPECT_FALSE(CopyFile("C:\\missing", "C:\\x", false));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_FALSE(CopyFile("C:\\src.bin", "C:\\nofolder\\x", false));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  // No temporary copies are left behind.
  EXPECT_EQ(Find("C:\\*"), (std::vector<std::string>{"dst.bin", "dst2.bin", "src.bin"}));
}

TEST_F(DirectoryTest, SpecialFoldersLiveOnDriveC) {
  std::string path;
  EXPECT_FALSE(SHGetSpecialFolderPath(kCsidlWindows, false, &path));
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  // Needs two levels created, Program Files and then Common Files inside it.
  ASSERT_TRUE(SHGetSpecialFolderPath(kCsidlProgramFilesCommon, true, &path));
  EXPECT_EQ(path, "C:\\Program Files\\Common Files");
  EXPECT_TRUE(fs::is_directory(Host("Program Files/Common Files")));
  EXPECT_FALSE(SHGetSpecialFolderPath(12345, true, &path));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
  // Without the variable drive C: is not configured, so even create has nowhere to put the folder.
  unsetenv("VESK_DRIVE_C");
  EXPECT_FALSE(SHGetSpecialFolderPath(kCsidlAppData, true, &path));
}

TEST_F(DirectoryTest, ShortPathOfExistingPathIsItself) {
  Write("Long Folder Name/file name.txt", "x");
  std::string short_path;
  ASSERT_TRUE(GetShortPathName("C:\\Long Folder Name\\file name.txt", &short_path));
  EXPECT_EQ(short_path, "C:\\Long Folder Name\\file name.txt");
  EXPECT_FALSE(GetShortPathName("C:\\Long Folder Name\\none", &short_path));
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
}

}  // namespace
}  // namespace platform
