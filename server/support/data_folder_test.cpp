/*
 * Checks that the module folder is the program's path cut before its last backslash, and that
 * repeated calls agree.
 */
#include "server/support/data_folder.h"

#include <string>

#include "gtest/gtest.h"
#include "platform/module.h"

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
  // Holds only while nothing in this process has called SetDataFolderForTesting.
  EXPECT_EQ(GetDataFolder(), folder);
}

}  // namespace
}  // namespace maravel
