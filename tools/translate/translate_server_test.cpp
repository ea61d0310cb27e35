// translate --server as a user runs it: the same document through the
// engine server's object gives the same translation as the core's exports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

class TranslateServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("translate_server_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_ / "registry");
    run_ = translate_test::MakeShortRunFolder();
    ASSERT_FALSE(run_.empty());
  }
  void TearDown() override {
    fs::remove_all(folder_);
    if (!run_.empty()) fs::remove_all(run_);
  }

  // Runs the program with `arguments` and `input` on standard input, with a
  // registry of its own.
  ProgramRun Translate(const std::string& arguments, const std::string& input) {
    return translate_test::RunTranslate(
        folder_,
        "VESK_REGISTRY_DIR=\"" + (folder_ / "registry").string() + "\" VESK_COM_RUNTIME=\"" +
            run_.string() + "\" ",
        arguments, input);
  }

  // A translate process started with `arguments`, its standard input a
  // pipe the test writes (`in`) and its standard output a pipe the test
  // reads (`out`), or /dev/null when `out` is null. Every other descriptor
  // of the test is closed in it.
  pid_t Start(const std::vector<std::string>& arguments, int* in, int* out) {
    int input[2];
    int output[2] = {-1, -1};
    if (pipe2(input, O_CLOEXEC) != 0) return -1;
    if (out != nullptr && pipe2(output, O_CLOEXEC) != 0) return -1;
    const std::string registry = (folder_ / "registry").string();
    const std::string run = run_.string();
    std::vector<std::string> words = {VESK_TRANSLATE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      dup2(input[0], 0);
      if (out != nullptr) {
        dup2(output[1], 1);
      } else {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
      }
      setenv("VESK_REGISTRY_DIR", registry.c_str(), 1);
      setenv("VESK_COM_RUNTIME", run.c_str(), 1);
      // A server started for nothing would wait ten minutes for a host.
      setenv("VESK_COM_FIRST_CLIENT_TIMEOUT_MS", "600000", 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(input[0]);
    *in = input[1];
    if (out != nullptr) {
      close(output[1]);
      *out = output[0];
    }
    return pid;
  }

  // The one live process serving from the runtime folder, once there is
  // one within `within`; 0 otherwise.
  pid_t ServerWithin(std::chrono::seconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline) {
      for (const pid_t pid : translate_test::ServingPids(run_)) {
        if (kill(pid, 0) == 0) return pid;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }

  fs::path folder_;
  fs::path run_;  // the COM runtime folder, of a short path
};

// Whether process `pid` holds a socket, within `within`: a host that has
// reached its server does.
bool HoldsASocketWithin(pid_t pid, std::chrono::seconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  const fs::path descriptors = fs::path("/proc") / std::to_string(pid) / "fd";
  for (;;) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(descriptors, error)) {
      std::error_code unreadable;
      if (fs::read_symlink(entry.path(), unreadable).string().starts_with("socket:")) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST_F(TranslateServerTest, PrintsWhatTheCorePrints) {
  for (const char* text : {"Here.\n", "The dog barks.\nDogs & cats <b> sleep."}) {
    SCOPED_TRACE(text);
    const ProgramRun direct = Translate("", text);
    ASSERT_EQ(direct.status, 0) << direct.err;
    for (const char* arguments :
         {"--server", "--server --in-process", "--server --option UILanguage=de"}) {
      SCOPED_TRACE(arguments);
      const ProgramRun served = Translate(arguments, text);
      EXPECT_EQ(served.status, 0) << served.err;
      EXPECT_EQ(served.out, direct.out);
      EXPECT_EQ(served.err, "");
    }
  }
}

TEST_F(TranslateServerTest, Utf16DocumentsToo) {
  const std::string text(
      "\xFF\xFE"
      "H\0e\0r\0e\0.\0",
      12);
  const ProgramRun direct = Translate("--format utf16", text);
  ASSERT_EQ(direct.status, 0) << direct.err;
  const ProgramRun served = Translate("--server --format utf16", text);
  EXPECT_EQ(served.status, 0) << served.err;
  EXPECT_EQ(served.out, direct.out);
}

// A document long enough to go to the engine in several pieces.
TEST_F(TranslateServerTest, ALongDocumentInPiecesToo) {
  std::string text = "\xEF\xBB\xBFThe first line.\r\n\r\n";
  for (int i = 0; text.size() < 80000; ++i) {
    text += i % 7 == 3 ? "* The dog barks at Mr. Smith.\n\n"
                       : "The old man sat by the window; his daughter came home.\r\nShe said "
                         "\"yes\" -- and left.\n \n";
  }
  text += "The end.\n";
  const ProgramRun direct = Translate("", text);
  ASSERT_EQ(direct.status, 0) << direct.err;
  const ProgramRun served = Translate("--server", text);
  EXPECT_EQ(served.status, 0) << served.err;
  EXPECT_TRUE(served.out == direct.out);
  EXPECT_EQ(served.err, "");
}

// A pipeline through translate --server ends when translate ends, also
// when the engine server that translate started goes on serving another
// host: the server holds none of the pipes of the host that started it.
TEST_F(TranslateServerTest, APipelineEndsWhenTranslateEnds) {
  // translate reaches the engine once it has the head of its input (what
  // kind of document it is), before it reads on: a text longer than that
  // head, still open.
  std::string text;
  while (text.size() < 5000) text += "The dog barks.\n";
  int piped_in = -1;
  int piped_out = -1;
  const pid_t piped = Start({"--server"}, &piped_in, &piped_out);
  ASSERT_GT(piped, 0);
  ASSERT_EQ(write(piped_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  // The server that comes up is the one it started.
  const pid_t server = ServerWithin(std::chrono::seconds(60));
  ASSERT_NE(server, 0);
  int holder_in = -1;
  const pid_t holder = Start({"--server"}, &holder_in, nullptr);
  ASSERT_GT(holder, 0);
  ASSERT_EQ(write(holder_in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ASSERT_TRUE(HoldsASocketWithin(holder, std::chrono::seconds(60)));

  close(piped_in);
  int status = -1;
  ASSERT_EQ(waitpid(piped, &status, 0), piped);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The reader of the pipe sees its end while the server still serves.
  std::string out;
  bool ended = false;
  for (;;) {
    pollfd wait_for{piped_out, POLLIN, 0};
    if (poll(&wait_for, 1, 30000) != 1) break;
    char buffer[4096];
    const ssize_t n = read(piped_out, buffer, sizeof buffer);
    if (n <= 0) {
      ended = n == 0;
      break;
    }
    out.append(buffer, static_cast<size_t>(n));
  }
  EXPECT_TRUE(ended) << "the pipe stayed open after translate ended";
  EXPECT_EQ(kill(server, 0), 0) << "the server ended before the pipe was read";
  EXPECT_NE(out.find("\xD0\xA1\xD0\xBE\xD0\xB1\xD0\xB0\xD0\xBA\xD0\xB0"), std::string::npos)
      << out;  // "Собака"
  close(piped_out);

  close(holder_in);
  ASSERT_EQ(waitpid(holder, &status, 0), holder);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(translate_test::ProcessGone(server, std::chrono::seconds(30)));
}

// Hosts that start together from a cold start share one engine server:
// the first to find none starts it, the others wait for it and use it.
TEST_F(TranslateServerTest, HostsStartingTogetherShareOneServer) {
  constexpr int kHosts = 16;
  // Each host reaches the engine once it has the head of its input, and
  // holds it until its input ends.
  std::string text;
  while (text.size() < 5000) text += "The dog barks.\n";
  std::vector<pid_t> hosts;
  std::vector<int> inputs;
  for (int i = 0; i < kHosts; ++i) {
    int in = -1;
    const pid_t host = Start({"--server"}, &in, nullptr);
    ASSERT_GT(host, 0);
    hosts.push_back(host);
    inputs.push_back(in);
  }
  for (const int in : inputs) {
    ASSERT_EQ(write(in, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Every server publishes its socket in the runtime folder while it runs.
  std::set<pid_t> servers;
  for (const pid_t host : hosts) {
    while (!HoldsASocketWithin(host, std::chrono::seconds(0))) {
      for (const pid_t pid : translate_test::ServingPids(run_)) servers.insert(pid);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ASSERT_EQ(waitpid(host, nullptr, WNOHANG), 0) << "a host ended early";
    }
  }
  for (const pid_t pid : translate_test::ServingPids(run_)) servers.insert(pid);
  for (const int in : inputs) close(in);
  for (const pid_t host : hosts) {
    int status = -1;
    ASSERT_EQ(waitpid(host, &status, 0), host);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(servers.size(), 1u);
  for (const pid_t pid : servers) {
    EXPECT_TRUE(translate_test::ProcessGone(pid, std::chrono::seconds(30)));
  }
}

TEST_F(TranslateServerTest, BadArgumentsAreRefused) {
  for (const char* arguments :
       {"--option UILanguage=de", "--server --option UILanguage", "--server --option =de",
        "--server --format rtf", "--server --direction ru-en", "--server --spans"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = Translate(arguments, "Here.\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err, "");
  }
}

}  // namespace
