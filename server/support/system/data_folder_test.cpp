/*
 * Checks where the program and the user's data live, on real folders with real permission bits.
 * The data folder is kept for the whole process, so the test that replaces it puts the earlier one
 * back.
 */
#include "server/support/system/data_folder.h"

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/testing/temp_folder.h"

namespace maravel {
namespace {

TEST(DataFolderTest, FolderOfTheProgramFile) {
  const std::string program = platform::ProgramFileName();
  ASSERT_NE(program.rfind('\\'), std::string::npos) << program;
  const std::string folder = GetModuleFolder();
  EXPECT_EQ(folder, program.substr(0, program.rfind('\\')));
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '\\');
  EXPECT_EQ(GetModuleFolder(), folder);
  EXPECT_EQ(GetDataFolder(), folder);
}

// The program's folder holds the user dictionaries only while no other
// user may write it; otherwise they are kept in the user's own data folder.
TEST(DataFolderTest, AProgramFolderOthersMayWriteHoldsNoUserData) {
  platform::testing::TempFolder folder("vesk_data_folder_");
  ASSERT_TRUE(folder.ok());
  std::filesystem::create_directories(folder.Host("program"));
  std::filesystem::create_directories(folder.Host("data"));
  // Points the fallback into the temporary folder, so that "data/vesk" is made there and not in
  // the home of whoever runs the test.
  platform::testing::ScopedEnvironment data_home("XDG_DATA_HOME", folder.Host("data"));
  const std::string program = platform::WindowsPathOf(folder.Host("program"));
  const std::string kept = GetDataFolder();
  SetDataFolderForTesting(program);
  std::filesystem::permissions(folder.Host("program"), std::filesystem::perms::owner_all);
  EXPECT_EQ(GetUserDataFolder(), program);
  // This user's own rights stay as they were; only the access of others is new, and that alone
  // changes the answer.
  std::filesystem::permissions(folder.Host("program"), std::filesystem::perms::all);
  EXPECT_EQ(GetUserDataFolder(), platform::WindowsPathOf(folder.Host("data/vesk")));
  SetDataFolderForTesting(kept);
}

}  // namespace
}  // namespace maravel
