// userdict and translate --server as a user runs them: a user dictionary
// made, filled, searched and listed with userdict is used by translate's
// UDs_ option, all through `maravel` and `harnock` in processes of their
// own, started by COM from a program folder of the test's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/path.h"
#include "platform/registry.h"
#include "server/engine/server_registration.h"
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

  // Runs userdict with `arguments` and `environment` before the usual
  // settings, its output in files of its own: for runs side by side.
  int UserdictAside(const std::string& environment, const std::string& arguments,
                    const std::string& name) {
    const std::string command = environment + environment_ + "\"" +
                                (program_ / "userdict").string() + "\" " + arguments +
                                " < /dev/null > \"" + (folder_ / (name + ".out")).string() +
                                "\" 2> \"" + (folder_ / (name + ".err")).string() + "\"";
    const int raw = std::system(command.c_str());
    return raw == -1 ? -1 : (raw >> 8) & 0xFF;
  }

  // Runs the shell `script` with a small file system of its own (64 KiB,
  // seen by these processes alone) mounted on `folder`, its output in the
  // files "out" and "err" of the test's folder, and stores its exit status
  // in *status. False when no such file system can be mounted here.
  bool RunOnSmallDisk(const fs::path& folder, const std::string& script, int* status) {
    const std::string command =
        environment_ + "unshare -rm sh -c 'mount -t tmpfs -o size=64k,mode=0700 none \"" +
        folder.string() + "\" || exit 99; " + script + "' > \"" + (folder_ / "out").string() +
        "\" 2> \"" + (folder_ / "err").string() + "\"";
    const int raw = std::system(command.c_str());
    *status = raw == -1 ? -1 : (raw >> 8) & 0xFF;
    const std::string err = translate_test::ReadFile(folder_ / "err");
    return !(*status == 99 || (*status == 1 && err.find("unshare") != std::string::npos));
  }

  // The running processes of the program `name` of the program folder.
  std::set<pid_t> ProcessesOf(const std::string& name) {
    std::set<pid_t> found;
    const fs::path program = fs::canonical(program_ / name);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
      const std::string pid = entry.path().filename().string();
      if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
      std::error_code gone;
      if (fs::read_symlink(entry.path() / "exe", gone) == program) {
        found.insert(static_cast<pid_t>(std::stol(pid)));
      }
    }
    return found;
  }

  // The source words of the entries of dictionary `name`, one a line.
  std::string Sources(const std::string& name) {
    const ProgramRun run = Userdict("search " + name);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string sources;
    for (size_t at = 0; at < run.out.size();) {
      const size_t tab = run.out.find('\t', at);
      const size_t end = run.out.find('\n', at);
      if (tab == std::string::npos || end == std::string::npos) break;
      sources += run.out.substr(at, tab - at) + "\n";
      at = end + 1;
    }
    return sources;
  }

  fs::path folder_;
  fs::path program_;
  std::string environment_;
};

// The n-th word of a made-up vocabulary: "wa", "wb", ... "waa", ...
std::string Word(int n) {
  std::string word = "w";
  do {
    word += static_cast<char>('a' + n % 26);
    n /= 26;
  } while (n > 0);
  return word;
}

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

  // So is a dictionary that does not exist, and one whose files do not hold
  // together (here a copy of Home whose index is lost).
  fs::copy_file(program_ / "User Dictionaries" / "Home_er.dic",
                program_ / "User Dictionaries" / "Torn_er.dic");
  const ProgramRun unusable = Translate(
      "--server --option UDs_0=Nowhere --option UDs_1=Torn --option UDs_2=Home", sentence);
  EXPECT_EQ(unusable.status, 1);
  EXPECT_EQ(unusable.out, with.out);
  EXPECT_NE(unusable.err.find("User dictionary not found: Nowhere"), std::string::npos)
      << unusable.err;
  EXPECT_NE(unusable.err.find("User dictionary Torn is left out: Torn_er.NDH is missing"),
            std::string::npos)
      << unusable.err;
  fs::remove(program_ / "User Dictionaries" / "Torn_er.dic");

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

// A request option the engine does not know would change nothing, unseen:
// it is refused with the names the engine knows, and nothing is made.
TEST_F(UserdictTest, AnUnknownRequestOptionIsRefused) {
  for (const char* arguments : {"--option Frob=1 create Home", "--option UDFolder_0=x list"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Userdict(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("the engine knows no request option"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("UDFolders_N"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(program_ / "User Dictionaries" / "Home_er.dic"));
  EXPECT_EQ(Userdict("--option SourceLanguage=English list").status, 0);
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

// A home or data folder another user may write (or owns) could hold their
// dictionaries, or lose ours: neither userdict nor a translation uses it,
// and both name it and say why.
TEST_F(UserdictTest, AUserFolderAnotherUserMayWriteIsRefused) {
  const fs::path home = folder_ / "home";
  const fs::path data = folder_ / "data";
  fs::create_directories(home);
  fs::create_directories(data);
  fs::create_directories(folder_ / "run");
  fs::permissions(folder_ / "run", fs::perms::owner_all);
  std::string as_user = environment_ + "TMPDIR=\"" + home.string() + "\" ";
  std::string user;
  const bool root = geteuid() == 0;
  if (root) {
    // The superuser writes everywhere: the programs run as "nobody".
    for (const fs::path& own : {home, data, folder_ / "registry", folder_ / "run"}) {
      ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0) << own;
    }
    user = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  } else {
    fs::permissions(program_, fs::perms::owner_write | fs::perms::group_write |
                                  fs::perms::others_write, fs::perm_options::remove);
  }
  struct Case {
    std::string environment;
    fs::path open;       // the folder others may write
    bool other_owner;    // owned by another user rather than writable by all
  };
  std::vector<Case> cases = {
      {"HOME=\"" + home.string() + "\" ", home, false},
      {"HOME=\"" + home.string() + "\" XDG_DATA_HOME=\"" + data.string() + "\" ", data, false},
  };
  if (root) {
    cases.push_back({"HOME=\"" + home.string() + "\" XDG_DATA_HOME=\"" + data.string() + "\" ",
                     data, true});
  } else {
    std::cout << "[ note ] the folder owned by another user is tried only as root\n";
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment + (c.other_owner ? "(owned by another user)" : ""));
    if (c.other_owner) {
      ASSERT_EQ(chown(c.open.c_str(), 4242, 4242), 0);
      fs::permissions(c.open, fs::perms::owner_all | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    } else {
      fs::permissions(c.open, fs::perms::all);
    }
    auto run = [&](const std::string& program, const std::string& arguments,
                   const std::string& input = "") {
      return translate_test::RunProgram(folder_, as_user + c.environment + user,
                                        (program_ / program).string(), arguments, input);
    };
    const std::string why = c.other_owner ? "\"" + c.open.string() + "\" is owned by another user"
                                          : "\"" + c.open.string() + "\" may be written by other users";
    ProgramRun result = run("userdict", "create Mine");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(why), std::string::npos) << result.err;
    EXPECT_FALSE(fs::exists(c.open / "vesk")) << "made in the open folder";
    EXPECT_FALSE(fs::exists(c.open / ".local")) << "made in the open folder";
    result = run("translate", "--server --option UDs_0=Mine", "The lamp is new.\n");
    EXPECT_NE(result.err.find("Mine is left out: " + why), std::string::npos) << result.err;
    // Closed again, the folder serves.
    if (c.other_owner) {
      ASSERT_EQ(chown(c.open.c_str(), root ? 65534 : geteuid(), root ? 65534 : getegid()), 0);
    }
    fs::permissions(c.open, fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    result = run("userdict", "create Mine");
    EXPECT_EQ(result.status, 0) << result.err;
    result = run("userdict", "delete Mine");
    EXPECT_EQ(result.status, 0) << result.err;
    fs::remove_all(c.open / "vesk");
    fs::remove_all(c.open / ".local");
  }
  EXPECT_TRUE(NothingServes(std::chrono::seconds(20)));
}

// Another installation of the same user registered its programs after this
// installation's engine server was reached (the store names this
// installation's engine server but the other's dictionary server): the
// engine server still starts the dictionary server beside it.
TEST_F(UserdictTest, TheEngineServerStartsTheDictionaryServerOfItsInstallation) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  ASSERT_TRUE(NothingServes(std::chrono::seconds(20)));
  // The other installation's dictionary server says that it ran.
  const fs::path other = folder_ / "other";
  fs::create_directories(other);
  const fs::path marker = folder_ / "other-ran";
  {
    std::ofstream script(other / "harnock");
    script << "#!/bin/sh\necho ran > \"" << marker.string() << "\"\nexit 1\n";
  }
  fs::permissions(other / "harnock", fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
  ASSERT_EQ(setenv("VESK_REGISTRY_DIR", (folder_ / "registry").c_str(), 1), 0);
  platform::HKEY key = nullptr;
  const std::string path =
      std::string("CLSID\\") + maravel::kDictionaryServerClsidText + "\\LocalServer32";
  ASSERT_EQ(platform::RegCreateKeyEx(platform::kHkeyClassesRoot, path.c_str(),
                                     platform::kKeyAllAccess, &key, nullptr),
            0);
  const std::string command = "\"" + platform::WindowsPathOf((other / "harnock").string()) + "\"";
  ASSERT_EQ(platform::RegSetValueEx(key, "", platform::kRegSz,
                                    reinterpret_cast<const platform::BYTE*>(command.c_str()),
                                    static_cast<platform::DWORD>(command.size() + 1)),
            0);
  platform::RegCloseKey(key);
  unsetenv("VESK_REGISTRY_DIR");
  const ProgramRun run = Userdict(std::string("add Home ") + kLamp);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(fs::exists(marker)) << "the other installation's dictionary server was started";
  EXPECT_EQ(Userdict("search Home").out, "lamp\tлюстр\n");
}

// Hosts that start together from a cold start share one engine server, and
// adds that run side by side each keep their entry: every change is made to
// what the dictionary holds at that moment, under its lock.
TEST_F(UserdictTest, ParallelAddsFromAColdStartKeepEveryEntry) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  ASSERT_TRUE(NothingServes(std::chrono::seconds(20)));
  constexpr int kAdds = 32;
  std::vector<std::thread> hosts;
  std::vector<int> statuses(kAdds, -1);
  for (int i = 0; i < kAdds; ++i) {
    hosts.emplace_back([&, i] {
      // A server started for nothing would wait ten minutes for a host
      // that never comes, and still serve when the adds are done.
      statuses[i] = UserdictAside("VESK_COM_FIRST_CLIENT_TIMEOUT_MS=600000 ",
                                  "add Home " + Word(i) +
                                      " люстр POS=Noun Gender=Feminine Inflection_Pattern=лампа",
                                  "add" + std::to_string(i));
    });
  }
  for (std::thread& host : hosts) host.join();
  for (int i = 0; i < kAdds; ++i) {
    EXPECT_EQ(statuses[i], 0)
        << translate_test::ReadFile(folder_ / ("add" + std::to_string(i) + ".err"));
  }
  // Every server that was started served a host, and ended with it.
  EXPECT_TRUE(NothingServes(std::chrono::seconds(20)));
  std::vector<std::string> want;
  for (int i = 0; i < kAdds; ++i) want.push_back(Word(i));
  std::sort(want.begin(), want.end());
  std::vector<std::string> got;
  const std::string sources = Sources("Home");
  for (size_t at = 0; at < sources.size();) {
    const size_t end = sources.find('\n', at);
    got.push_back(sources.substr(at, end - at));
    at = end + 1;
  }
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, want);
}

// A name of blanks alone is no dictionary's.
TEST_F(UserdictTest, ANameOfBlanksIsRefused) {
  EXPECT_NE(Userdict("create ' '").status, 0);
  EXPECT_FALSE(fs::exists(program_ / "User Dictionaries" / " _er.dic"));
}

#ifdef VESK_FAULT_INJECTION
// The dictionary server killed at each step of writing a change leaves the
// dictionary whole: the old entries before the change is complete on disk,
// old and new once it is, and never one file new and the other old.
TEST_F(UserdictTest, AKilledWriterLeavesTheDictionaryWhole) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  std::string before;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Userdict("add Home " + Word(i) + " люстр POS=Noun Gender=Feminine "
                       "Inflection_Pattern=лампа").status, 0);
    before += Word(i) + "\n";
  }
  for (int step = 1; step <= 7; ++step) {
    SCOPED_TRACE(step);
    const std::string added = Word(100 + step);
    const int status = UserdictAside("VESK_TEST_KILL_AT_WRITE_STEP=" + std::to_string(step) + " ",
                                     "add Home " + added + " люстр POS=Noun Gender=Feminine "
                                     "Inflection_Pattern=лампа",
                                     "killed");
    EXPECT_NE(status, 0);
    ASSERT_TRUE(NothingServes(std::chrono::seconds(20)));
    const std::string sources = Sources("Home");
    // From the mark on, the change is finished by the next one to open it.
    if (step >= 5) before += added + "\n";
    std::string sorted_before;
    {
      std::vector<std::string> lines;
      for (size_t at = 0; at < before.size();) {
        const size_t end = before.find('\n', at);
        lines.push_back(before.substr(at, end + 1 - at));
        at = end + 1;
      }
      std::sort(lines.begin(), lines.end());
      for (const std::string& line : lines) sorted_before += line;
    }
    EXPECT_EQ(sources, sorted_before);
    // The core reads the pair whole too: before the mark, and between the
    // two renames.
    if (step != 3 && step != 6) continue;
    const ProgramRun run = Translate("--server --option UDs_0=Home", "The " + Word(0) + " is new.\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Люстра"), std::string::npos) << run.out;
  }
  for (const auto& entry : fs::directory_iterator(program_ / "User Dictionaries")) {
    EXPECT_EQ(entry.path().extension() == ".new" || entry.path().extension() == ".commit", false)
        << entry.path();
  }
}
#endif

// A host whose engine server stops answering (stopped, not ended) gives
// up once the server has been silent for the call time limit, with a
// message that names the server; it does not wait for ever.
TEST_F(UserdictTest, AStoppedServerMakesTheHostFailWithinTheLimit) {
  const fs::path fifo = folder_ / "text";
  const fs::path output = folder_ / "translation.txt";
  std::ofstream(output) << "the old translation\n";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  int status = -1;
  std::thread host([&] {
    const std::string command = "VESK_COM_CALL_TIMEOUT_MS=30000 " + environment_ + "\"" +
                                (program_ / "translate").string() + "\" --server -o \"" +
                                output.string() + "\" < \"" + fifo.string() + "\" 2> \"" +
                                (folder_ / "err").string() + "\"";
    const int raw = std::system(command.c_str());
    status = raw == -1 ? -1 : (raw >> 8) & 0xFF;
  });
  // A translate that ended early must fail the test, not end it.
  signal(SIGPIPE, SIG_IGN);
  const int text = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(text, 0);
  // translate waits for more input (the system call read on descriptor 0)
  // once it holds the engine and has translated what it was given.
  const auto waiting_for_input = [&] {
    int unread = 0;
    if (ioctl(text, FIONREAD, &unread) != 0 || unread != 0) return false;
    for (const pid_t pid : ProcessesOf("translate")) {
      const std::string call =
          translate_test::ReadFile("/proc/" + std::to_string(pid) + "/syscall");
      if (call.rfind("0 0x0 ", 0) == 0) return true;
    }
    return false;
  };
  // Enough paragraphs for pieces of the document to be translated before
  // the server stops.
  std::string first;
  while (first.size() < 300000) first += "The lamp is new.\n\n";
  for (size_t at = 0; at < first.size();) {
    const ssize_t written = write(text, first.data() + at, first.size() - at);
    if (written <= 0) {
      close(text);
      host.join();
      FAIL() << "translate ended early: " << translate_test::ReadFile(folder_ / "err");
    }
    at += static_cast<size_t>(written);
  }
  while (!waiting_for_input()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::set<pid_t> servers = ProcessesOf("maravel");
  EXPECT_EQ(servers.size(), 1u);
  for (const pid_t pid : servers) kill(pid, SIGSTOP);
  const std::string last = "The house is old.\n";
  ASSERT_EQ(write(text, last.data(), last.size()), static_cast<ssize_t>(last.size()));
  close(text);
  host.join();
  for (const pid_t pid : servers) {
    kill(pid, SIGKILL);
    kill(pid, SIGCONT);
  }
  EXPECT_EQ(status, 1);
  const std::string err = translate_test::ReadFile(folder_ / "err");
  EXPECT_NE(err.find("maravel"), std::string::npos) << err;
  EXPECT_NE(err.find("80010108"), std::string::npos) << err;
  // The output file named with -o is replaced by a whole translation only.
  EXPECT_EQ(translate_test::ReadFile(output), "the old translation\n");
  EXPECT_FALSE(fs::exists(output.string() + ".translating"));
}

// The engine server is registered by running it, never through a shell:
// a program folder whose name a shell would read as a command, or that
// holds a quote, is only a name.
TEST_F(UserdictTest, AProgramFolderNameIsNeverRunAsACommand) {
  for (const std::string name : {"odd$(touch${IFS}PWNED)dir", "q\"uote"}) {
    SCOPED_TRACE(name);
    const fs::path odd = folder_ / name;
    ASSERT_TRUE(translate_test::MakeProgramFolder(odd, {"maravel", "harnock", "translate"}));
    std::ofstream(folder_ / "in") << "The lamp is new.\n";
    // Single quotes: the test's own shell leaves the name alone.
    const std::string command = "cd '" + folder_.string() + "' && " + environment_ + "'" +
                                (odd / "translate").string() + "' --server < in > out 2> err";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(raw == -1 ? -1 : (raw >> 8) & 0xFF, 0)
        << translate_test::ReadFile(folder_ / "err");
    EXPECT_EQ(translate_test::ReadFile(folder_ / "out"), "Лампа новая.\n");
    EXPECT_FALSE(fs::exists(folder_ / "PWNED"));
    EXPECT_FALSE(fs::exists(odd / "PWNED"));
    EXPECT_TRUE(NothingServes(std::chrono::seconds(20)));
  }
}

// ё goes into a dictionary as е, as every dictionary keeps it (and as the
// core reads a text's ё): the entry is added, found, used and removed as
// it was given.
TEST_F(UserdictTest, YoIsKeptAsYe) {
  ASSERT_EQ(Userdict("create T1").status, 0);
  const std::string entry = "hedgehog ёж POS=Noun Gender=Masculine";
  ProgramRun run = Userdict("add T1 " + entry);
  ASSERT_EQ(run.status, 0) << run.err;
  run = Userdict("search T1");
  EXPECT_EQ(run.out, "hedgehog\tеж\n");
  run = Userdict("add T1 " + entry);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("already holds"), std::string::npos) << run.err;
  run = Translate("--server --option UDs_0=T1", "The hedgehog is small.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Еж", 0), 0u) << run.out;
  run = Userdict("remove T1 " + entry);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Userdict("search T1").out, "");
}

// What the engine could not store, or would store otherwise than asked, is
// refused before anything is written, in words.
TEST_F(UserdictTest, EntriesAndNamesTheEngineCannotStoreAreRefusedInWords) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  const struct {
    std::string arguments;
    std::string message;
  } cases[] = {
      {"add Home lamp люстр POS=Noun Gender=Feminine Inflection_Pattern=zzzz",
       "Inflection_Pattern \"zzzz\" names no word of the engine's inflection tables"},
      {"add Home run бега POS=Verb Inflection_Pattern=лампа",
       "Inflection_Pattern \"лампа\" names no word of the engine's inflection tables for POS=Verb"},
      {"add Home " + std::string(30, 'a') + " люстр POS=Noun", "The entry cannot be stored: a word may hold at most 29 letters"},
      {"create " + std::string(255, 'n'), "the dictionary name is too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = Userdict(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("userdict: " + c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("80004005"), std::string::npos) << run.err;
  }
  EXPECT_EQ(Userdict("search Home").out, "");
  EXPECT_EQ(Userdict("list").out.find("nnnnn"), std::string::npos);
}

// A dictionary whose index was emptied is left out by translations, and
// userdict says so too rather than show its entries.
TEST_F(UserdictTest, ADictionaryTranslationsLeaveOutIsShownSo) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  ASSERT_EQ(Userdict(std::string("add Home ") + kLamp).status, 0);
  std::ofstream(program_ / "User Dictionaries" / "Home_er.NDH", std::ios::trunc);
  const ProgramRun translated = Translate("--server --option UDs_0=Home", "The lamp is new.\n");
  EXPECT_EQ(translated.status, 1);
  EXPECT_NE(translated.err.find("User dictionary Home is left out: its index is empty"),
            std::string::npos)
      << translated.err;
  ProgramRun run = Userdict("list");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Home\t\n"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Home is left out of translations: its index is empty"),
            std::string::npos)
      << run.err;
  for (const std::string& command : {std::string("search Home"), std::string("add Home cat кошк POS=Noun")}) {
    SCOPED_TRACE(command);
    run = Userdict(command);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("\"Home\" is left out of translations: its index is empty"),
              std::string::npos)
        << run.err;
  }
}

// User dictionaries are private: made readable and writable by their owner
// alone, and so they stay when they change.
TEST_F(UserdictTest, UserDictionariesArePrivate) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  for (int step = 0; step < 2; ++step) {
    for (const char* file : {"Home_er.dic", "Home_er.NDH"}) {
      SCOPED_TRACE(file);
      EXPECT_EQ(fs::status(program_ / "User Dictionaries" / file).permissions(),
                fs::perms::owner_read | fs::perms::owner_write);
    }
    ASSERT_EQ(Userdict("add Home " + Word(step) + " люстр POS=Noun").status, 0);
  }
}

// A full disk under the dictionaries is said as such.
TEST_F(UserdictTest, AFullDiskIsNamed) {
  const fs::path dictionaries = program_ / "User Dictionaries";
  const std::string userdict = "\"" + (program_ / "userdict").string() + "\"";
  // A dictionary made on a small disk of its own, then the disk filled.
  int status = 0;
  if (!RunOnSmallDisk(dictionaries,
                      userdict + " create Home || exit 98; cat /dev/zero > \"" +
                          dictionaries.string() + "/filler\" 2> /dev/null; " + userdict +
                          " add Home " + kLamp,
                      &status)) {
    GTEST_SKIP() << "no file system of a test's own can be mounted here";
  }
  const std::string err = translate_test::ReadFile(folder_ / "err");
  EXPECT_EQ(status, 1) << err;
  EXPECT_NE(err.find("the disk is full"), std::string::npos) << err;
  EXPECT_EQ(err.find("80004005"), std::string::npos) << err;
}

// A change made while the registry's disk is full, where the entry count
// it keeps can be neither forgotten nor stored, is counted afresh by the
// next listing once the disk has room again.
TEST_F(UserdictTest, ACountKeptOnAFullRegistryDiskIsCountedAfresh) {
  const fs::path registry = folder_ / "registry";
  const std::string userdict = "\"" + (program_ / "userdict").string() + "\"";
  // The registry on a small disk of its own, filled for the second add.
  int status = 0;
  if (!RunOnSmallDisk(registry,
                      userdict + " create Home || exit 98; " + userdict + " add Home " + Word(0) +
                          " люстр POS=Noun || exit 97; " + userdict + " list > \"" +
                          (folder_ / "before").string() + "\" || exit 96; cat /dev/zero > \"" +
                          registry.string() + "/filler\" 2> /dev/null; " + userdict +
                          " add Home " + Word(1) + " люстр POS=Noun; rm -f \"" +
                          registry.string() + "/filler\"; " + userdict + " list",
                      &status)) {
    GTEST_SKIP() << "no file system of a test's own can be mounted here";
  }
  const std::string err = translate_test::ReadFile(folder_ / "err");
  ASSERT_EQ(status, 0) << err;
  EXPECT_NE(translate_test::ReadFile(folder_ / "before").find("Home\t1\n"), std::string::npos);
  const std::string out = translate_test::ReadFile(folder_ / "out");
  EXPECT_NE(out.find("Home\t2\n"), std::string::npos) << out << err;
}

#ifdef VESK_FAULT_INJECTION
// The dictionary server ended after the change was marked complete: the
// user is told that the change may have been made and how to see it, and
// the next listing counts what the dictionary holds.
TEST_F(UserdictTest, AnAnswerLostAfterTheChangeSaysWhatToRelyOn) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Userdict("add Home " + Word(i) + " люстр POS=Noun").status, 0);
  }
  EXPECT_NE(Userdict("list").out.find("Home\t3\n"), std::string::npos);
  const int status = UserdictAside("VESK_TEST_KILL_AT_WRITE_STEP=5 ",
                                   "add Home " + Word(3) + " люстр POS=Noun", "killed");
  EXPECT_EQ(status, 1);
  const std::string err = translate_test::ReadFile(folder_ / "killed.err");
  EXPECT_NE(err.find("the change may have been made; userdict search Home " + Word(3) +
                     " shows it"),
            std::string::npos)
      << err;
  ASSERT_TRUE(NothingServes(std::chrono::seconds(20)));
  const ProgramRun run = Userdict("list");
  EXPECT_NE(run.out.find("Home\t4\n"), std::string::npos) << run.out;
  EXPECT_EQ(Userdict("search Home " + Word(3)).out, Word(3) + "\tлюстр\n");
}

// A dictionary server stopped while it keeps the dictionary folder's lock
// holds up the other dictionary operations only for a bound (here a tenth
// of a 20-second call limit for the lock), and they name it.
TEST_F(UserdictTest, AStoppedServerKeepingTheLockIsNamed) {
  ASSERT_EQ(Userdict("create Home").status, 0);
  ASSERT_TRUE(NothingServes(std::chrono::seconds(20)));
  const std::string limit = "VESK_COM_CALL_TIMEOUT_MS=20000 ";
  int first = -1;
  std::thread stopped([&] {
    first = UserdictAside(limit + "VESK_TEST_STOP_AT_WRITE_STEP=2 ",
                          "add Home " + Word(0) + " люстр POS=Noun", "stopped");
  });
  // The dictionary server that stopped itself in the middle of the change.
  pid_t holder = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(60);
  while (holder == 0 && Clock::now() < deadline) {
    for (const pid_t pid : ProcessesOf("harnock")) {
      const std::string stat = translate_test::ReadFile("/proc/" + std::to_string(pid) + "/stat");
      const size_t end = stat.rfind(')');
      if (end != std::string::npos && stat.compare(end + 2, 1, "T") == 0) holder = pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_NE(holder, 0);
  const int status = UserdictAside(limit, "search Home", "waiting");
  const std::string err = translate_test::ReadFile(folder_ / "waiting.err");
  kill(holder, SIGKILL);
  kill(holder, SIGCONT);
  stopped.join();
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("is kept locked by process " + std::to_string(holder) + " (harnock)"),
            std::string::npos)
      << err;
  EXPECT_EQ(first, 1) << translate_test::ReadFile(folder_ / "stopped.err");
}
#endif

}  // namespace
