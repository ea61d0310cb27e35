// userdict and translate --server as a user runs them: a user dictionary
// made, filled, searched and listed with userdict is used by translate's
// UDs_ option, all through `maravel` and `harnock` in processes of their
// own, started by COM from a program folder of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;
using translate_test::ProgramRun;
using Clock = std::chrono::steady_clock;

class UserdictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Short: a socket's path must fit in a socket address.
    folder_ = fs::temp_directory_path() / ("ud" + std::to_string(getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "registry");
    program_ = folder_ / "program";
    ASSERT_TRUE(translate_test::MakeProgramFolder(program_,
                                                  {"maravel", "harnock", "translate", "userdict"}));
    environment_ = "VESK_REGISTRY_DIR=\"" + (folder_ / "registry").string() +
                   "\" VESK_COM_RUNTIME=\"" + (folder_ / "run").string() + "\" ";
  }
  void TearDown() override {
    // Servers a failed test left serving are ended here.
    for (const pid_t left : translate_test::ServingPids(folder_ / "run")) kill(left, SIGKILL);
    fs::remove_all(folder_);
  }

  ProgramRun Userdict(const std::string& arguments) {
    return translate_test::RunProgram(folder_, environment_, (program_ / "userdict").string(),
                                      arguments, "");
  }
  ProgramRun Translate(const std::string& arguments, const std::string& input) {
    return translate_test::RunProgram(folder_, environment_, (program_ / "translate").string(),
                                      arguments, input);
  }

  // True once no process serves from the runtime folder, within `within`.
  bool NothingServes(std::chrono::seconds within) {
    const auto deadline = Clock::now() + within;
    while (Clock::now() < deadline) {
      bool serving = false;
      for (const pid_t pid : translate_test::ServingPids(folder_ / "run")) {
        serving = serving || kill(pid, 0) == 0;
      }
      if (!serving) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  fs::path folder_;
  fs::path program_;
  std::string environment_;
};

constexpr char kLamp[] =
    "lamp люстр POS=Noun Gender=Feminine Inflection_Pattern=лампа";

TEST_F(UserdictTest, ADictionaryMadeWithUserdictTranslates) {
  ProgramRun run = Userdict("create Home");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(program_ / "User Dictionaries" / "Home_er.dic"));
  run = Userdict(std::string("add Home ") + kLamp);
  ASSERT_EQ(run.status, 0) << run.err;

  run = Userdict("search Home la");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "lamp\tлюстр\n");
  run = Userdict("search Home x");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  run = Userdict("list");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Home\t1\n"), std::string::npos) << run.out;

  const std::string sentence = "The lamp is new.\n";
  const ProgramRun plain = Translate("--server", sentence);
  ASSERT_EQ(plain.status, 0) << plain.err;
  const ProgramRun with = Translate("--server --option UDs_0=Home", sentence);
  EXPECT_EQ(with.status, 0) << with.err;
  EXPECT_NE(with.out.find("Люстра новая."), std::string::npos) << with.out;
  EXPECT_NE(with.out, plain.out);

  // A name that could lead elsewhere is told and left out; the text is
  // translated all the same, with the dictionaries that are fine.
  const ProgramRun unsafe =
      Translate("--server --option 'UDs_0=..\\DIC\\gen' --option UDs_1=Home", sentence);
  EXPECT_EQ(unsafe.status, 1);
  EXPECT_EQ(unsafe.out, with.out);
  EXPECT_NE(unsafe.err.find("Invalid dictionary name: ..\\DIC\\gen"), std::string::npos)
      << unsafe.err;

  run = Userdict(std::string("remove Home ") + kLamp);
  EXPECT_EQ(run.status, 0) << run.err;
  run = Userdict("search Home");
  EXPECT_EQ(run.out, "");
  run = Userdict("delete Home");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(program_ / "User Dictionaries" / "Home_er.dic"));
  run = Userdict("list");
  EXPECT_EQ(run.out.find("Home"), std::string::npos) << run.out;

  // Every server ended with its last object.
  EXPECT_TRUE(NothingServes(std::chrono::seconds(20)));
}

TEST_F(UserdictTest, WrongCommandLinesAreRefused) {
  for (const char* arguments : {"", "list extra", "create", "search", "add Home lamp",
                                "add Home lamp lamp POS", "--option x list", "frobnicate"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Userdict(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage: userdict"), std::string::npos) << run.err;
  }
}

}  // namespace
