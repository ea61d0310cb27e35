/*
 * Checks the folder rule on fixed file names, then the queries whose answer depends on the machine
 * running the test, and finally the heap block helpers.
 */
#include "core/frame/io/host_info.h"

#include <gtest/gtest.h>

#include "core/frame/io/heap_block.h"
#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

TEST(HostInfoTest, IsWindowsNT) { EXPECT_TRUE(IsWindowsNT()); }

TEST(HostInfoTest, DirectoryOfModuleFile) {
  struct Case {
    std::string file;
    std::string folder;
  };
  // The last two cases straddle the limit: "C:\" with 252 letters and a backslash makes 256
  // characters, while 251 letters make exactly 255 and keep the backslash.
  const Case cases[] = {
      {"C:\\vesk.dll", "C:\\"},  // no second backslash
      {"C:\\Program Files\\Vesk\\vesk.dll", "C:\\Program Files\\Vesk\\"},
      {"\\opt\\vesk\\bin\\libvesk.so", "\\opt\\vesk\\bin\\"},
      {"vesk.dll", "\\"},
      // A folder of 256 characters: cut to 255, no room for the backslash.
      {"C:\\" + std::string(252, 'x') + "\\vesk.dll", "C:\\" + std::string(252, 'x')},
      {"C:\\" + std::string(251, 'x') + "\\vesk.dll", "C:\\" + std::string(251, 'x') + "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.substr(0, 40));
    EXPECT_EQ(DirectoryOfModuleFile(c.file).str(), c.folder);
  }
}

TEST(HostInfoTest, ModuleDirectoryIsTheProgramsFolder) {
  // Linked into this test program, the core's module is the program.
  Text255 folder = ModuleDirectory();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
  // The folder is cut at backslashes alone, so a forward slash here would mean the platform layer
  // returned an unconverted path.
  EXPECT_EQ(folder.view().find('/'), std::string_view::npos);
}

TEST(HeapBlockTest, BlocksAndHeapStrings) {
  void* block = AllocBlock(100);
  ASSERT_NE(block, nullptr);
  FreeBlock(block);
  block = AllocBlockOrNil(0);
  EXPECT_NE(block, nullptr);
  FreeBlock(block);
  FreeBlock(nullptr);
  ShortString<10> word("slovo");
  EXPECT_EQ(CopyHeapString(&word).str(), "slovo");
  // The cast gives the template a type to deduce N from, which a bare nullptr lacks.
  EXPECT_TRUE(CopyHeapString(static_cast<const Text255*>(nullptr)).empty());
}

}  // namespace
}  // namespace vesk
