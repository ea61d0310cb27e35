// Standard streams that are files or pipes are no terminal.
#include "platform/console.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleTest, AFileIsNoTerminal) {
  // The test's standard input is redirected from an empty file here, so
  // that the answer does not depend on where the suite was started.
  ASSERT_NE(std::freopen("/dev/null", "r", stdin), nullptr);
  EXPECT_FALSE(platform::IsConsole(platform::StandardStream::kInput));
}

}  // namespace
