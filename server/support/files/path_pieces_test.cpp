/*
 * Checks path splitting, ASCII renaming and the switch search on literal texts, without touching
 * any file. The component walk hands one position variable from call to call, so each result
 * depends on the one before it. The split runs on a narrow text and on a widened copy of it, and
 * both overloads must give the same name.
 */
#include "server/support/files/path_pieces.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace maravel {
namespace {

TEST(PathPiecesTest, ComponentWalk) {
  EXPECT_EQ(FirstPathComponent("C:\\a\\b"), "C:");
  EXPECT_EQ(FirstPathComponent("\\a"), "");
  EXPECT_EQ(FirstPathComponent("name"), "");
  struct Case {
    const char* path;
    std::vector<std::string> components;
  } cases[] = {
      {"C:\\a\\b\\", {"a", "b"}},
      {"C:\\a\\b\\name.txt", {"a", "b"}},
      {"C:\\a\\b", {"a"}},
      {"C:\\", {}},
      {"name", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> got;
    size_t position = 0;
    // A walk that stopped advancing the position would never end; the cap of 100 turns that into a
    // mismatch with the expected list.
    for (int guard = 0; guard < 100; ++guard) {
      std::string component = NextPathComponent(c.path, &position);
      if (component.empty()) break;
      got.push_back(component);
    }
    EXPECT_EQ(got, c.components);
  }
  size_t position = 99;
  // The last two backslashes are at indexes 4 and 7, so the parent's name starts at 5.
  EXPECT_EQ(ParentFolderName("C:\\a\\bc\\d.txt", &position), "bc");
  EXPECT_EQ(position, 5u);
  // 99 lies outside the path, so finding it again proves that the failed call wrote nothing.
  position = 99;
  EXPECT_EQ(ParentFolderName("C:\\d.txt", &position), "");
  EXPECT_EQ(position, 99u);
}

TEST(PathPiecesTest, SplitPathBothWidths) {
  struct Case {
    const char* path;
    const char* drive;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"C:\\Program Files\\a.b.exe", "C:", "\\Program Files\\", "a.b", ".exe"},
      {"dir/file", "", "dir/", "file", ""},
      {"file.txt", "", "", "file", ".txt"},
      {"C:x.y\\z", "C:", "x.y\\", "z", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string drive, folder, name, extension;
    ASSERT_TRUE(SplitPath(c.path, &drive, &folder, &name, &extension));
    EXPECT_EQ(drive, c.drive);
    EXPECT_EQ(folder, c.folder);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(extension, c.extension);
    std::string narrow(c.path);
    // Copying char by char widens correctly only while every path in the table is ASCII.
    std::u16string wide(narrow.begin(), narrow.end());
    std::u16string wide_name;
    ASSERT_TRUE(SplitPath(wide, nullptr, nullptr, &wide_name, nullptr));
    EXPECT_EQ(std::string(wide_name.begin(), wide_name.end()), c.name);
  }
  std::string name = "kept?";
  // Only the name, 300 characters against a limit of 255, is too long. The preset text shows that
  // a failed split empties the output rather than leaving it.
  EXPECT_FALSE(SplitPath("C:\\" + std::string(300, 'n') + ".txt", nullptr, nullptr,
                         &name, nullptr));
  EXPECT_EQ(name, "") << "a part over its limit fails the whole split";
}

TEST(PathPiecesTest, ExtensionsAsciiNamesAndSwitches) {
  EXPECT_EQ(GetFileExtensionLower("C:\\x\\GEN_ER.DIC"), "dic");
  EXPECT_EQ(GetFileExtensionLower("noext"), "");
  EXPECT_EQ(MakeAsciiFileName(u"a\\b:c.d!e"), "a_b_c_d_e");
  // U+0439 (1081) is odd: 'A' + 1081 % 26; U+0430 (1072) is even: 'a' + 1072 % 26.
  EXPECT_EQ(MakeAsciiFileName(u"\u0439\u0430"),
            std::string(1, static_cast<char>('A' + 1081 % 26)) +
                static_cast<char>('a' + 1072 % 26));
  const char* line = "maravel.exe -RegServer";
  EXPECT_STREQ(FindNextSwitch(line, "-/"), "RegServer");
  EXPECT_STREQ(FindNextSwitch("/UnregServer", "-/"), "UnregServer");
  EXPECT_EQ(FindNextSwitch("plain", "-/"), nullptr);
  EXPECT_EQ(FindNextSwitch(nullptr, "-/"), nullptr);
}

}  // namespace
}  // namespace maravel
