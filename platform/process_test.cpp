/*
 * Checks command-line splitting against a table of lines, and process creation against real shell
 * scripts written into a temporary folder. The fixture writes a script, starts it, waits on both
 * returned handles and passes back the exit code, so a test has only that code and the script's
 * output file to compare. Failed calls are judged by the last error, read directly after the call.
 * The tests need a POSIX host with /bin/sh, and sleep on the PATH.
 */
#include "platform/process.h"

#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sync.h"
#include "platform/testing/temp_folder.h"
#include "platform/thread.h"

namespace platform {
namespace {

// The rows are C++ literals, so the text is shorter than it looks. The row expecting a\b c holds
// two backslashes before its first quote: they give one backslash and the quote opens quoting,
// which keeps the blank. An unclosed quote runs to the end of the line, and an empty line still
// yields one empty program name.
TEST(CommandLineTest, SplitsByTheRunTimesRules) {
  struct Case {
    const char* line;
    std::vector<std::string> arguments;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
      {"C:\\Program Files\\x.exe a", {"C:\\Program", "Files\\x.exe", "a"}},
      {"p \"a b\"  c\t d", {"p", "a b", "c", "d"}},
      {"p a\\\\b", {"p", "a\\\\b"}},
      {"p a\\\"b", {"p", "a\"b"}},
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
      {"p \"\"", {"p", ""}},
      {"p \"open", {"p", "open"}},
      {"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
      {"\"unclosed name", {"unclosed name"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitCommandLine(c.line), c.arguments);
  }
}

// A real child: a shell script that writes its arguments and working folder
// to the file named by its first argument and exits with `code`.
class ProcessTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without its folder.
  void SetUp() override { ASSERT_TRUE(folder_.ok()); }

  std::string Script(const std::string& relative, int code) {
    // The output name is saved and shifted away, so the file receives the remaining arguments one
    // per line, then the folder printed by pwd.
    folder_.Write(relative, "#!/bin/sh\nout=\"$1\"; shift\n{ printf '%s\\n' \"$@\"; pwd; } > \"$out\"\n"
                            "exit " + std::to_string(code) + "\n");
    const std::string host = folder_.Host(relative);
    // The "#!" line alone does not make a script startable; it needs the execute bits too.
    chmod(host.c_str(), 0755);
    return host;
  }

  // Runs the line, waits for the child and returns its exit code.
  DWORD Run(const std::string& line, const char* folder = nullptr) {
    StartupInfoA startup{};
    startup.size = sizeof startup;
    ProcessInformation info{};
    if (!CreateProcessA(nullptr, line.c_str(), nullptr, nullptr, false, kNormalPriorityClass,
                        nullptr, folder, &startup, &info)) {
      // Marks a failed start. It cannot be mistaken for a script's own exit status, which is at
      // most 255.
      return 0xFFFFFFFFu;
    }
    EXPECT_NE(info.process_id, 0u);
    // The limit of 20 seconds turns a hung child into a test failure instead of an endless wait.
    EXPECT_EQ(WaitForSingleObject(info.process, 20000), kWaitObject0);
    EXPECT_EQ(WaitForSingleObject(info.thread, 20000), kWaitObject0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.process, &code));
    DWORD thread_code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.thread, &thread_code));
    EXPECT_EQ(thread_code, code);
    EXPECT_TRUE(CloseHandle(info.process));
    EXPECT_TRUE(CloseHandle(info.thread));
    return code;
  }

  testing::TempFolder folder_{"vesk_process_"};
};

TEST_F(ProcessTest, StartsAProgramWithBlanksInItsPathAndReportsItsExit) {
  const std::string program = Script("tool dir/child", 7);
  const std::string out = folder_.Host("out.txt");
  // The quotes keep the blank in "tool dir" inside the program name. `out` goes unquoted, so the
  // temporary folder's own path must hold no blank.
  EXPECT_EQ(Run("\"" + program + "\" " + out + " \"two words\" x", folder_.path().c_str()), 7u);
  EXPECT_EQ(folder_.Read("out.txt"), "two words\nx\n" + folder_.path() + "\n");
}

TEST_F(ProcessTest, AnUnquotedPathStopsAtTheFirstBlank) {
  // Both programs exist, so the exit code tells which one ran: 7 for this script, 3 for the file
  // "tool".
  Script("tool dir/child", 7);
  folder_.Write("tool", "#!/bin/sh\nexit 3\n");  // what an unquoted "tool dir/child" names
  chmod(folder_.Host("tool").c_str(), 0755);
  const std::string out = folder_.Host("out.txt");
  EXPECT_EQ(Run(folder_.Host("tool dir/child") + " " + out), 3u);
}

TEST_F(ProcessTest, RunningProcessAndExitCode) {
  StartupInfoA startup{};
  startup.size = sizeof startup;
  ProcessInformation info{};
  ASSERT_TRUE(CreateProcessA(nullptr, "sleep 0.3", nullptr, nullptr, false, 0, nullptr, nullptr,
                             &startup, &info));
  DWORD code = 0;
  // The running state has to be seen within the child's 0.3 seconds, so these checks come before
  // the long wait.
  EXPECT_TRUE(GetExitCodeProcess(info.process, &code));
  EXPECT_EQ(code, kStillActive);
  EXPECT_EQ(WaitForSingleObject(info.process, 0), kWaitTimeout);
  EXPECT_EQ(WaitForSingleObject(info.process, 20000), kWaitObject0);
  EXPECT_TRUE(GetExitCodeProcess(info.process, &code));
  EXPECT_EQ(code, 0u);
  CloseHandle(info.process);
  CloseHandle(info.thread);
  EXPECT_FALSE(GetExitCodeProcess(info.process, &code));
  EXPECT_EQ(GetLastError(), kErrorInvalidHandle);
}

TEST_F(ProcessTest, Failures) {
  folder_.Write("plain.txt", "not a program");
  StartupInfoA startup{};
  startup.size = sizeof startup;
  struct Case {
    const char* application;
    std::string line;
    const char* folder;
    // Copied into startup.size, so that a row can pass a wrong structure size.
    DWORD size;
    DWORD error;
  } cases[] = {
      {nullptr, folder_.Host("missing") + " a", nullptr, sizeof startup, kErrorFileNotFound},
      {nullptr, folder_.Host("no/such/prog"), nullptr, sizeof startup, kErrorPathNotFound},
      {nullptr, folder_.Host("plain.txt"), nullptr, sizeof startup, kErrorAccessDenied},
      {nullptr, "no-such-program-anywhere", nullptr, sizeof startup, kErrorFileNotFound},
      {nullptr, "true", "/no/such/folder", sizeof startup, kErrorDirectory},
      {nullptr, "\"\" x", nullptr, sizeof startup, kErrorInvalidParameter},
      {"true", "true", nullptr, sizeof startup, kErrorInvalidParameter},
      {nullptr, "true", nullptr, 68, kErrorInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    startup.size = c.size;
    ProcessInformation info{};
    EXPECT_FALSE(CreateProcessA(c.application, c.line.c_str(), nullptr, nullptr, false, 0, nullptr,
                                c.folder, &startup, &info));
    EXPECT_EQ(GetLastError(), c.error);
    // `info` was zeroed for this row, so a null handle shows that the failed call did not fill it.
    EXPECT_EQ(info.process, nullptr);
  }
}

TEST_F(ProcessTest, EnvironmentBlock) {
  folder_.Write("env.sh", "#!/bin/sh\n[ \"$VESK_CHILD_TEST\" = yes ] && exit 5\nexit 6\n");
  chmod(folder_.Host("env.sh").c_str(), 0755);
  StartupInfoA startup{};
  startup.size = sizeof startup;
  ProcessInformation info{};
  // The literal's own closing zero follows the last written one and forms the empty string that
  // ends the block.
  const char block[] = "VESK_CHILD_TEST=yes\0PATH=/usr/bin:/bin\0";
  ASSERT_TRUE(CreateProcessA(nullptr, folder_.Host("env.sh").c_str(), nullptr, nullptr, false, 0,
                             block, nullptr, &startup, &info));
  WaitForSingleObject(info.process, 20000);
  DWORD code = 0;
  GetExitCodeProcess(info.process, &code);
  EXPECT_EQ(code, 5u);
  CloseHandle(info.process);
  CloseHandle(info.thread);
}

TEST(TickCountTest, Advances) {
  const DWORD first = GetTickCount();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const DWORD later = GetTickCount();
  // Unsigned subtraction stays right when the counter wraps between the readings: 5 - 0xFFFFFFF6
  // is 15. The lower bound sits 5 ms under the sleep to leave room for a coarse tick.
  EXPECT_GE(static_cast<DWORD>(later - first), 15u);
  EXPECT_LT(static_cast<DWORD>(later - first), 10000u);
}

}  // namespace
}  // namespace platform
