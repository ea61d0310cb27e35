// userdict and translate --server as a user runs them: a user dictionary
// made, filled, searched and listed with userdict is used by translate's
// UDs_ option, all through `maravel` and `harnock` in processes of their
// own, started by COM from a program folder of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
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

// The README's user-dictionary example, read from the README and run as it
// stands (build/bin standing for the test's program folder): each command
// succeeds, the translation is the one the README prints, and the entry and
// the dictionary are gone at the end.
TEST_F(UserdictTest, TheReadmeExampleWorksAsWritten) {
  std::istringstream readme(translate_test::ReadFile(fs::path(VESK_SOURCE_DIR) / "README.md"));
  std::vector<std::string> commands;
  std::string printed;
  for (std::string line; std::getline(readme, line);) {
    std::smatch said;
    if (std::regex_search(line, said, std::regex(R"re(^prints "([^"]+)")re"))) printed = said[1];
    if (line.find("[") != std::string::npos) continue;  // a synopsis, not a command
    if (line.rfind("    build/bin/userdict ", 0) == 0 ||
        (line.rfind("    echo ", 0) == 0 && line.find("build/bin/translate") != std::string::npos)) {
      commands.push_back(std::regex_replace(line.substr(4), std::regex("build/bin/"),
                                            "\"" + program_.string() + "\"/"));
    }
  }
  ASSERT_EQ(commands.size(), 5u);
  ASSERT_EQ(printed, "Люстра новая.");
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const ProgramRun run = translate_test::RunProgram(folder_, environment_, "sh",
                                                      "-c '" + command + "'", "");
    EXPECT_EQ(run.status, 0) << run.err;
    if (command.find("translate") != std::string::npos) {
      EXPECT_EQ(run.out, printed + "\n");
    }
  }
  EXPECT_EQ(Userdict("list").out.find("Home"), std::string::npos);
}

// Every failure is told in words, and nothing is stored by a command that
// names a field, a value or a dictionary wrongly.
TEST_F(UserdictTest, EveryFailureSaysWhatIsWrong) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  ASSERT_EQ(Userdict("add Home cat кошк POS=Noun").status, 0);
  struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"frobnicate", 2, "unknown command \"frobnicate\""},
      {"create", 2, "create takes one NAME"},
      {"create ../x", 2, "\"../x\" is not a valid dictionary name"},
      {"add Home cat кошк POS=Nown", 2, "POS cannot be \"Nown\"; it is one of Adjective, "},
      {"add Home cat кошк Foo=1", 2, "unknown field \"Foo\"; the fields are "},
      {"add Home cat кошк POS", 2, "\"POS\" is not FIELD=VALUE"},
      {"add Home cat \"\"", 2, "an entry needs a SOURCE and a TRANSLATION that are not empty"},
      {"delete Nope", 1, "there is no dictionary named \"Nope\""},
      {"search Nope", 1, "there is no dictionary named \"Nope\""},
      {"add Nope cat кошк", 1, "there is no dictionary named \"Nope\""},
      {"create Home", 1, "a dictionary named \"Home\" already exists"},
      {"add Home cat кошк POS=Noun", 1, "\"Home\" already holds cat -> кошк"},
      {"remove Home dog собак", 1, "\"Home\" holds no entry dog -> собак"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = Userdict(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find("userdict: " + c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  ProgramRun run = Userdict("search Home");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "cat\tкошк\n");
  EXPECT_FALSE(fs::exists(program_ / "User Dictionaries" / "Nope_er.dic"));
  run = Userdict("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.rfind("userdict (vesk) 1.", 0), 0u) << run.out;
  // The help names every field with its values, and where the
  // dictionaries are kept.
  run = Userdict("--help");
  EXPECT_EQ(run.status, 0);
  for (const std::string& piece : std::vector<std::string>{"POS: Adjective, Adverb", "Gender: Feminine", "Inflection_Pattern",
                                  "Noun_AnimateObject: 0, 1",
                                  "kept in \"" + (program_ / "User Dictionaries").string()}) {
    EXPECT_NE(run.out.find(piece), std::string::npos) << piece << "\n" << run.out;
  }
}

// The words of a text that look like options (-o, --name).
std::set<std::string> OptionsOf(const std::string& text) {
  std::set<std::string> options;
  static const std::regex option(R"((^|[\s,\[|(])(--?[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

// A manual page's source as text: "\-" as "-" and no font changes.
std::string ManualText(const fs::path& page) {
  std::string text = translate_test::ReadFile(page);
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
}

// The manual pages say what --help says: the same options, and for userdict
// every command and field.
TEST_F(UserdictTest, ManualPagesKeepInStepWithHelp) {
  struct {
    fs::path program;
    fs::path page;
  } pages[] = {
      {program_ / "userdict", fs::path(VESK_SOURCE_DIR) / "tools/userdict/userdict.1"},
      {program_ / "translate", fs::path(VESK_SOURCE_DIR) / "tools/translate/translate.1"},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page.string());
    const ProgramRun help =
        translate_test::RunProgram(folder_, environment_, p.program.string(), "--help", "");
    ASSERT_EQ(help.status, 0);
    const std::string manual = ManualText(p.page);
    ASSERT_FALSE(manual.empty());
    // Every option of the help is in the manual, and the options the
    // manual describes (the headings of its items) are the help's.
    const std::set<std::string> in_help = OptionsOf(help.out);
    const std::set<std::string> in_manual = OptionsOf(manual);
    for (const std::string& option : in_help) EXPECT_EQ(in_manual.count(option), 1u) << option;
    std::istringstream manual_lines(manual);
    std::string headings;
    bool heading = false;
    for (std::string line; std::getline(manual_lines, line);) {
      if (heading) headings += line + "\n";
      heading = line == ".TP";
    }
    EXPECT_EQ(OptionsOf(headings), in_help);
    if (p.program.filename() != "userdict") continue;
    for (const char* command : {"list", "create", "delete", "search", "add", "remove"}) {
      EXPECT_NE(headings.find(" " + std::string(command)), std::string::npos) << command;
    }
    // Each "FIELD: values" line of the help has its field in the manual.
    std::istringstream lines(help.out);
    int fields = 0;
    for (std::string line; std::getline(lines, line);) {
      std::smatch field;
      if (!std::regex_match(line, field, std::regex(R"(  ([A-Za-z_]+): .*)"))) continue;
      ++fields;
      EXPECT_NE(manual.find(field[1].str()), std::string::npos) << field[1];
    }
    EXPECT_EQ(fields, 15);
  }
}

// An installation the user may not write: user dictionaries go to the
// user's own data folder, and a folder that cannot be made is named.
TEST_F(UserdictTest, UserDataGoesToTheUsersFolderWhenTheProgramFolderIsNotWritable) {
  const fs::path home = folder_ / "home";
  fs::create_directories(home / "data");
  fs::create_directories(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  std::string as_user = environment_ + "HOME=\"" + home.string() + "\" TMPDIR=\"" +
                        home.string() + "\" XDG_DATA_HOME=\"" + (home / "data").string() + "\" ";
  if (geteuid() == 0) {
    // The superuser writes everywhere: the programs run as "nobody".
    for (const fs::path& own : {home, home / "data", folder_ / "registry", folder_ / "run"}) {
      ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0) << own;
    }
    as_user += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    fs::permissions(program_, fs::perms::owner_write | fs::perms::group_write |
                                  fs::perms::others_write, fs::perm_options::remove);
  }
  auto run = [&](const std::string& program, const std::string& arguments,
                 const std::string& input = "") {
    return translate_test::RunProgram(folder_, as_user, (program_ / program).string(), arguments,
                                      input);
  };
  const fs::path kept = home / "data" / "vesk" / "User Dictionaries";
  ProgramRun result = run("userdict", "create Mine");
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(fs::exists(kept / "Mine_er.dic"));
  EXPECT_FALSE(fs::exists(program_ / "User Dictionaries" / "Mine_er.dic"));
  result = run("userdict", std::string("add Mine ") + kLamp);
  ASSERT_EQ(result.status, 0) << result.err;
  result = run("userdict", "list");
  EXPECT_NE(result.out.find("Mine\t1\n"), std::string::npos) << result.out << result.err;
  result = run("translate", "--server --option UDs_0=Mine", "The lamp is new.\n");
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("Люстра новая."), std::string::npos) << result.out;
  result = run("userdict", "--help");
  EXPECT_NE(result.out.find("kept in \"" + kept.string() + "\""), std::string::npos) << result.out;

  // A data folder that cannot be made: its path and the reason.
  fs::remove_all(home / "data" / "vesk");
  fs::permissions(home / "data", fs::perms::owner_read | fs::perms::owner_exec);
  result = run("userdict", "create Other");
  fs::permissions(home / "data", fs::perms::owner_all);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("\"" + kept.string() + "\": Permission denied"), std::string::npos)
      << result.err;
  EXPECT_TRUE(NothingServes(std::chrono::seconds(20)));
}

}  // namespace
