/*
 * Starts real child processes through LaunchProcess and checks what they received and returned.
 * The fixture writes shell scripts into a temporary folder and maps it to drive L:, so Windows
 * paths with blanks lead to files on the host. Successful launches go to Finish, which waits for
 * the child and closes its handles. The last test compares command lines and working folders as
 * text and starts nothing.
 */
#include "server/support/system/process_launch.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/sync.h"
#include "platform/testing/temp_folder.h"

namespace maravel {
namespace {

// Real child programs: shell scripts in a drive whose folders hold blanks.
class LaunchProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(drive_.ok());
    // The child writes its arguments and working folder to "out.txt" beside
    // the drive's root and exits with 7.
    Executable("Program Files/Tool Box/child",
               "#!/bin/sh\n{ printf '%s\\n' \"$@\"; pwd; } > \"" + drive_.Host("out.txt") +
                   "\"\nexit 7\n");
    // What an unquoted path stopping at its first blank would start.
    Executable("Program", "#!/bin/sh\nexit 3\n");
  }

  void Executable(const std::string& relative, const std::string& text) {
    drive_.Write(relative, text);
    chmod(drive_.Host(relative).c_str(), 0755);
  }

  // Waits for the launched process; its exit code.
  static platform::DWORD Finish(const platform::ProcessInformation& info) {
    // The exit code is final only once the process has ended, so the wait comes first, for 20
    // seconds at most.
    EXPECT_EQ(platform::WaitForSingleObject(info.process, 20000), platform::kWaitObject0);
    platform::DWORD code = 0;
    EXPECT_TRUE(platform::GetExitCodeProcess(info.process, &code));
    platform::CloseHandle(info.process);
    platform::CloseHandle(info.thread);
    return code;
  }

  platform::testing::TempFolder drive_{"vesk_launch_"};
  // Declared after drive_ because its initial value reads drive_.path().
  platform::testing::ScopedEnvironment drive_l_{"VESK_DRIVE_L", drive_.path()};
};

TEST_F(LaunchProcessTest, StartsAProgramWithBlanksInItsPath) {
  for (const std::string program :
       {"L:\\Program Files\\Tool Box\\child", "\"L:\\Program Files\\Tool Box\\child\""}) {
    SCOPED_TRACE(program);
    platform::ProcessInformation info;
    ASSERT_TRUE(LaunchProcess(program, "one \"two words\"", &info));
    EXPECT_EQ(Finish(info), 7u);
    // The inner quotes group, so the child gets two arguments, "one" and "two words", and prints
    // each on its own line before the folder from pwd.
    EXPECT_EQ(drive_.Read("out.txt"),
              "one\ntwo words\n" + drive_.Host("Program Files/Tool Box") + "\n");
  }
}

TEST_F(LaunchProcessTest, MarksAndReportsFailure) {
  platform::ProcessInformation info;
  bool marked = false;
  ASSERT_TRUE(LaunchProcessAndMark("L:\\Program Files\\Tool Box\\child", "", &info, &marked));
  EXPECT_TRUE(marked);
  EXPECT_EQ(Finish(info), 7u);

  marked = false;
  // Nonzero bytes everywhere, so the zeros checked below must come from the call.
  std::memset(&info, 0xAB, sizeof info);
  // Cut at its first blank, this path would name the script Program, so the failure also shows
  // that no shortened path was started.
  EXPECT_FALSE(LaunchProcessAndMark("L:\\Program Files\\Missing", "", &info, &marked));
  EXPECT_TRUE(marked);
  EXPECT_EQ(info.process, nullptr);
  EXPECT_EQ(info.thread, nullptr);
  EXPECT_EQ(info.process_id, 0u);
  // A leading quote without its closing one names no program.
  EXPECT_FALSE(LaunchProcess("\"L:\\Program Files\\Tool Box\\child", "", &info));
}

TEST_F(LaunchProcessTest, ABareNameRunsInTheCallersFolder) {
  platform::ProcessInformation info;
  ASSERT_TRUE(LaunchProcess("true", "", &info));
  EXPECT_EQ(Finish(info), 0u);
  // sh takes the quoted text as one command; split at the blank, it would run exit alone and
  // return 0.
  ASSERT_TRUE(LaunchProcess("sh", "-c \"exit 4\"", &info));
  EXPECT_EQ(Finish(info), 4u);
}

TEST(LaunchCommandLineTest, QuotesPathsWithBlanks) {
  // The blank before the arguments is written even when there are none, hence the one that ends
  // the second line.
  const struct {
    const char* program;
    const char* arguments;
    const char* line;
    const char* folder;
  } cases[] = {
      {"C:\\Program Files\\x.exe", "a b", "\"C:\\Program Files\\x.exe\" a b", "C:\\Program Files"},
      {"C:\\Tools\\x.exe", "", "C:\\Tools\\x.exe ", "C:\\Tools"},
      {"C:\\Tab\tDir\\x", "-v", "\"C:\\Tab\tDir\\x\" -v", "C:\\Tab\tDir"},
      {"notepad", "f.txt", "notepad f.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(MakeLaunchCommandLine(c.program, c.arguments), c.line);
    EXPECT_EQ(LaunchWorkingFolder(c.program), c.folder);
  }
}

}  // namespace
}  // namespace maravel
