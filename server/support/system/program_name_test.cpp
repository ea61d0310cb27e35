/*
 * Checks the name cutting on fixed paths, then compares the running program's names with the same
 * cuts made on GetModulePath, so the test does not depend on what its own binary is called.
 */
#include "server/support/system/program_name.h"

#include <gtest/gtest.h>

#include "server/support/settings/config_prefs.h"

namespace maravel {
namespace {

TEST(ProgramNameTest, BaseNameCutsAtTheFirstDotTitleAtTheLast) {
  EXPECT_EQ(BaseNameOf("C:\\Program Files\\a.b.exe"), "a");
  EXPECT_EQ(FileTitleOf("C:\\Program Files\\a.b.exe"), "a.b");
  EXPECT_EQ(BaseNameOf("maravel"), "maravel");
  EXPECT_EQ(MakeConfigurationKeyPath(BaseNameOf("C:\\x\\a.b.exe")),
            "Software\\Kembrit\\Configuration\\a");
  EXPECT_FALSE(GetProgramBaseName().empty());
  EXPECT_EQ(GetProgramBaseName(), BaseNameOf(GetModulePath()));
  EXPECT_EQ(GetProgramFileTitle(), FileTitleOf(GetModulePath()));
}

}  // namespace
}  // namespace maravel
