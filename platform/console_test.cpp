// Standard streams that are files or pipes are no terminal.
#include "platform/console.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTest, AFileIsNoTerminalAndHasItsSize) {
  // The test's standard input is redirected from a file of its own here,
  // so that the answers do not depend on where the suite was started.
  const char* name = "console_test_input.txt";
  std::FILE* file = std::fopen(name, "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("twelve bytes", file);
  std::fclose(file);
  ASSERT_NE(std::freopen(name, "rb", stdin), nullptr);
  EXPECT_FALSE(platform::IsConsole(platform::StandardStream::kInput));
  uint64_t size = 0;
  EXPECT_TRUE(platform::StandardInputFileSize(&size));
  EXPECT_EQ(size, 12u);
  std::remove(name);

  ASSERT_NE(std::freopen("/dev/null", "rb", stdin), nullptr);
  EXPECT_FALSE(platform::IsConsole(platform::StandardStream::kInput));
  EXPECT_FALSE(platform::StandardInputFileSize(&size));
  EXPECT_EQ(size, 0u);
}

}  // namespace
