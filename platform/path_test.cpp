#include "platform/path.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A temporary folder serving as drive T:, holding Data\Gen_ER.dic,
// Data\Deep\Down\leaf.txt, a file Notes.txt and a link Linked to the folder
// Data at its root.
class PathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(drive_.ok());
    drive_.Write("Data/Gen_ER.dic", "x");
    drive_.Write("Notes.txt", "y");
    drive_.Write("Data/Deep/Down/leaf.txt", "z");
    fs::create_directory_symlink(drive_.Host("Data"), drive_.Host("Linked"));
  }
  std::string Host(const std::string& relative) const { return drive_.Host(relative); }

  testing::TempFolder drive_{"vesk_path_"};
  testing::ScopedEnvironment drive_t_{"VESK_DRIVE_T", drive_.path()};
};

TEST_F(PathTest, DrivePathsMapIntoTheirRootIgnoringCase) {
  struct Case {
    const char* path;
    const char* host;  // relative to the root
  };
  const Case cases[] = {
      {"T:\\Data\\Gen_ER.dic", "Data/Gen_ER.dic"},
      {"T:\\data\\gen_er.DIC", "Data/Gen_ER.dic"},   // each component ignoring case
      {"T:\\Data\\GEN_er.dic", "Data/Gen_ER.dic"},   // folders as spelled, the file not
      {"T:\\Data\\Deep\\Down\\Leaf.TXT", "Data/Deep/Down/leaf.txt"},
      {"T:\\Data\\DEEP\\Down\\leaf.txt", "Data/Deep/Down/leaf.txt"},
      {"T:\\Linked\\Gen_ER.dic", "Linked/Gen_ER.dic"},  // a link to a folder is a folder
      {"t:/DATA/gen_er.dic", "Data/Gen_ER.dic"},     // either separator, either case
      {"T:\\Data\\new_file.txt", "Data/new_file.txt"},  // a missing last part keeps its spelling
      {"T:\\Data\\\\.\\Gen_ER.dic", "Data/Gen_ER.dic"},
      {"T:\\Data\\..\\notes.TXT", "Notes.txt"},
      {"T:\\..\\..\\Notes.txt", "Notes.txt"},  // never above the root
      {"T:Notes.txt", "Notes.txt"},
      {"T:\\", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string host;
    ASSERT_EQ(MapPath(c.path, &host), kErrorSuccess);
    EXPECT_EQ(host, Host(c.host));
  }
}

TEST_F(PathTest, BadPathsAreRefused) {
  struct Case {
    const char* path;
    DWORD error;
  };
  const Case cases[] = {
      {"", kErrorPathNotFound},
      {"Q:\\x.txt", kErrorPathNotFound},              // drive without a root
      {"T:\\Missing\\x.txt", kErrorPathNotFound},     // missing folder on the way
      {"T:\\Data\\Deep\\Missing\\x.txt", kErrorPathNotFound},
      {"T:\\Notes.txt\\x.txt", kErrorPathNotFound},   // a file used as a folder
      {"\\\\server\\share\\x.txt", kErrorPathNotFound},
      {"T:\\Data\\a*b.txt", kErrorInvalidName},
      {"T:\\Data\\a?.txt", kErrorInvalidName},
      {"T:\\Data\\a:b", kErrorInvalidName},
      {"T:\\Da|ta\\x", kErrorInvalidName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string host = "unchanged";
    EXPECT_EQ(MapPath(c.path, &host), c.error);
    EXPECT_EQ(host, "unchanged");
  }
}

TEST_F(PathTest, HostAbsoluteAndRelativePaths) {
  std::string host;
  std::string backslashed = drive_.path();
  for (char& ch : backslashed) ch = ch == '/' ? '\\' : ch;
  ASSERT_EQ(MapPath(backslashed + "\\DATA\\gen_er.dic", &host), kErrorSuccess);
  EXPECT_EQ(host, Host("Data/Gen_ER.dic"));
  ASSERT_EQ(MapPath(drive_.path() + "/notes.txt", &host), kErrorSuccess);
  EXPECT_EQ(host, Host("Notes.txt"));

  fs::path saved = fs::current_path();
  fs::current_path(drive_.Host("Data"));
  DWORD relative = MapPath("gen_er.dic", &host);
  std::string relative_host = host;
  DWORD up = MapPath("..\\NOTES.txt", &host);
  fs::current_path(saved);
  EXPECT_EQ(relative, kErrorSuccess);
  EXPECT_EQ(relative_host, Host("Data/Gen_ER.dic"));
  EXPECT_EQ(up, kErrorSuccess);
  EXPECT_EQ(host, Host("Notes.txt"));
}

TEST_F(PathTest, WindowsSpellingOfHostPaths) {
  EXPECT_EQ(WindowsPathOf(Host("Data/Gen_ER.dic")), "T:\\Data\\Gen_ER.dic");
  EXPECT_EQ(WindowsPathOf(Host("")), "T:\\");
  EXPECT_EQ(WindowsPathOf("/usr/lib/libx.so"), "\\usr\\lib\\libx.so");
  // A folder whose name merely starts like the root is not inside it.
  std::string sibling = drive_.path() + "x/y";
  std::string expected = sibling;
  for (char& ch : expected) ch = ch == '/' ? '\\' : ch;
  EXPECT_EQ(WindowsPathOf(sibling), expected);
  EXPECT_EQ(DriveRoot('t'), drive_.path());
  EXPECT_EQ(DriveRoot('Q'), "");
}

// Any name this file system allows crosses the Windows spelling and comes
// back as it was, inside a drive or outside any, existing or about to be made.
TEST_F(PathTest, EveryHostNameComesBackFromItsWindowsSpelling) {
  for (const std::string name : {"ver:1.0", "a*b?c", "back\\slash", "q\"uote<>|", "tab\there",
                                 "pre fix", "Папка:1", "\xEF\x80\x80plain"}) {
    SCOPED_TRACE(name);
    drive_.Write(name + "/inner/file.txt", "w");
    for (const std::string& host : {Host(name + "/inner/file.txt"), Host(name + "/new.txt")}) {
      const std::string windows = WindowsPathOf(host);
      EXPECT_EQ(windows.find_first_of(":*?\"<>|\t", 2), std::string::npos) << windows;
      std::string back;
      ASSERT_EQ(MapPath(windows, &back), kErrorSuccess) << windows;
      EXPECT_EQ(back, host);
    }
  }
  // The stand-in of a byte that needs none is an ordinary character.
  std::string back;
  ASSERT_EQ(MapPath("T:\\\xEF\x80\xC1x", &back), kErrorSuccess);
  EXPECT_EQ(back, Host("\xEF\x80\xC1x"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(ShortPathTest, AnswersTheNameAsGiven) {
  testing::TempFolder drive("vesk_short_");
  ASSERT_TRUE(drive.ok());
  drive.Write("Long Folder/Some File.txt", "x");
  testing::ScopedEnvironment drive_s("VESK_DRIVE_S", drive.path());
  char buffer[1000];
  const std::string name = "s:\\long folder\\Some File.txt";
  EXPECT_EQ(GetShortPathNameA(name.c_str(), buffer, sizeof buffer), name.size());
  EXPECT_EQ(std::string(buffer), name);
  EXPECT_EQ(GetShortPathNameA(name.c_str(), buffer, 5), name.size() + 1);  // too small
  EXPECT_EQ(GetShortPathNameA(name.c_str(), nullptr, 0), name.size() + 1);
  EXPECT_EQ(GetShortPathNameA("S:\\Long Folder", buffer, sizeof buffer), 14u);
  EXPECT_EQ(GetShortPathNameA("S:\\Missing.txt", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), kErrorFileNotFound);
  EXPECT_EQ(GetShortPathNameA("S:\\No\\Missing.txt", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
  EXPECT_EQ(GetShortPathNameA(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

}  // namespace
}  // namespace platform
