// Runs the built programs as a user would, from the tests of the tools:
// standard input from a file, standard output and error captured.
#ifndef TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_
#define TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_

#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace translate_test {

// How one run of the program ended.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// The whole file, byte for byte; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `program` with `arguments` and `input` on standard input; its files
// "in", "out" and "err" go into `folder`. `environment` (assignments such as
// NAME="value" followed by a space, or nothing) stands before the command.
inline ProgramRun RunProgram(const std::filesystem::path& folder, const std::string& environment,
                             const std::string& program, const std::string& arguments,
                             const std::string& input) {
  std::ofstream(folder / "in", std::ios::binary) << input;
  const std::string command = environment + "\"" + program + "\" " + arguments + " < \"" +
                              (folder / "in").string() + "\" > \"" +
                              (folder / "out").string() + "\" 2> \"" +
                              (folder / "err").string() + "\"";
  ProgramRun run;
  const int raw = std::system(command.c_str());
  run.status = raw == -1 ? -1 : (raw >> 8) & 0xFF;
  run.out = ReadFile(folder / "out");
  run.err = ReadFile(folder / "err");
  return run;
}

#ifdef VESK_TRANSLATE
// RunProgram with the built translate program.
inline ProgramRun RunTranslate(const std::filesystem::path& folder,
                               const std::string& environment,
                               const std::string& arguments, const std::string& input) {
  return RunProgram(folder, environment, VESK_TRANSLATE, arguments, input);
}

// A test that runs translate in a temporary folder of its own, named after
// the test, made before and removed after it.
class TranslateInFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("translate_" + std::string(test->test_suite_name()) + "_" + test->name());
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Runs the program with `arguments`, `input` on standard input.
  ProgramRun Translate(const std::string& arguments, const std::string& input = "") {
    return RunTranslate(folder_, "", arguments, input);
  }

  std::filesystem::path folder_;
};
#endif

// A new empty folder of a short path, for a COM runtime folder: a server's
// socket path must stay under about a hundred bytes, which a folder named
// after its test under a long TMPDIR may not leave. Empty when it cannot be
// made.
inline std::filesystem::path MakeShortRunFolder() {
  std::string pattern = "/tmp/vrunXXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// The processes serving from the COM runtime folder `run`, by their
// sockets ("PID.sock"), in the folder's order.
inline std::vector<pid_t> ServingPids(const std::filesystem::path& run) {
  std::vector<pid_t> pids;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(run, error)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with(".sock")) pids.push_back(static_cast<pid_t>(std::stol(name)));
  }
  return pids;
}

// True once process `pid` has ended, within `within`.
inline bool ProcessGone(pid_t pid, std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    if (kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// Makes `folder` a program folder of a test's own, so that what the programs
// write beside themselves stays in the test's folders: each of `programs`
// (the build's program files by name) as a file of its own, since a
// program's folder is the one its file lies in; every other entry of the
// build's program folder linked in; and an empty "User Dictionaries".
// Returns false when it cannot be made.
inline bool MakeProgramFolder(const std::filesystem::path& folder,
                              const std::vector<std::string>& programs) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::create_directories(folder / "User Dictionaries", error);
  if (error) return false;
  for (const fs::directory_entry& entry : fs::directory_iterator(VESK_BIN_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "User Dictionaries" || name == "Technical Dictionaries") continue;
    if (std::find(programs.begin(), programs.end(), name) != programs.end()) {
      fs::create_hard_link(entry.path(), folder / name, error);
      if (error && !fs::copy_file(entry.path(), folder / name, error)) return false;
    } else {
      fs::create_symlink(entry.path(), folder / name, error);
      if (error) return false;
    }
  }
  return true;
}

}  // namespace translate_test

#endif  // TOOLS_TRANSLATE_TESTDATA_PROGRAM_RUN_H_
