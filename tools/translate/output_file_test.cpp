// The file translate writes with -o, as a user and a second writer meet it:
// a link planted at a temporary name is never followed, two runs writing
// one file never mix, a run ended by a signal leaves nothing behind (and
// what a killed one left is swept by the next), and a full disk is named.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;
using translate_test::ProgramRun;
using translate_test::ReadFile;

// Adds a folder listing to the shared fixture. The names are sorted because a directory iterator
// gives them in no fixed order, so a test can compare the whole list and catch a file left behind.
class OutputFileTest : public translate_test::TranslateInFolderTest {
 protected:
  // The names in `folder`, in order.
  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

// A paragraph of ordinary English, `times` over.
std::string Paragraphs(const std::string& paragraph, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += paragraph + "\n\n";
  return text;
}

TEST_F(OutputFileTest, ALinkAtATemporaryNameIsNeverFollowed) {
  const fs::path victim = folder_ / "victim.txt";
  // The unnamed stream is closed at the end of the statement, so the text is in the file before
  // the program starts. The other one-line writes in these tests rely on the same.
  std::ofstream(victim) << "precious";
  const fs::path output = folder_ / "out.txt";
  // Where earlier versions wrote, and a guess at a run's own name.
  fs::create_symlink(victim, folder_ / "out.txt.translating");
  const ProgramRun run = Translate("-o \"" + output.string() + "\"", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(output), "Здесь.\n");
  EXPECT_EQ(ReadFile(victim), "precious");
  // is_symlink looks at the link and not at what it names, so this shows that the run neither
  // replaced nor removed it. With no "-" after "translating", the name is also outside what the
  // sweep takes.
  EXPECT_TRUE(fs::is_symlink(folder_ / "out.txt.translating"));
  // A new file takes the permissions a new file takes.
  const mode_t mask = umask(0);
  umask(mask);
  // The program inherits this process's umask, so both work from the same mask: 022 gives 0644.
  EXPECT_EQ(static_cast<mode_t>(fs::status(output).permissions()), 0666 & ~mask);
}

TEST_F(OutputFileTest, TwoRunsWritingOneFileEachReplaceItWhole) {
  // 55 bytes a paragraph make 330,000 bytes, several input blocks, which gives the two runs time
  // to overlap.
  const std::string first = Paragraphs("The cat sat on the mat, and the dog ran to the house.", 6000);
  const std::string second = Paragraphs("We read the old book in the garden every morning.", 6000);
  fs::create_directories(folder_ / "a");
  fs::create_directories(folder_ / "b");
  // Each text is first translated alone to standard output. These results are the references, so
  // the test does not depend on the wording of the translation.
  const ProgramRun alone_first = translate_test::RunTranslate(folder_ / "a", "", "", first);
  const ProgramRun alone_second = translate_test::RunTranslate(folder_ / "b", "", "", second);
  ASSERT_EQ(alone_first.status, 0) << alone_first.err;
  ASSERT_EQ(alone_second.status, 0) << alone_second.err;
  const fs::path output = folder_ / "shared.txt";
  const std::string arguments = "-o \"" + output.string() + "\"";
  // How the two runs interleave differs from time to time, so several rounds give a mixture more
  // chances to show.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    ProgramRun a, b;
    std::thread other([&] { b = translate_test::RunTranslate(folder_ / "b", "", arguments, second); });
    a = translate_test::RunTranslate(folder_ / "a", "", arguments, first);
    // `b` is written by the other thread and may be read only after this join.
    other.join();
    EXPECT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0) << b.err;
    const std::string result = ReadFile(output);
    // The run that renames last wins, and either may be it. What must not appear is a file made of
    // both.
    EXPECT_TRUE(result == alone_first.out || result == alone_second.out)
        << "a mixture of " << result.size() << " bytes";
  }
  // The complete list also shows that neither run left its temporary file.
  EXPECT_EQ(Names(folder_), (std::vector<std::string>{"a", "b", "shared.txt"}));
}

// Runs translate with `arguments`, standard input from `input` and TMPDIR
// `temporary`; returns its process id.
pid_t Start(const std::string& arguments, const fs::path& input, const fs::path& temporary) {
  const pid_t pid = fork();
  if (pid == 0) {
    // A process group of its own keeps the run apart from signals a terminal sends to the test's
    // group.
    setpgid(0, 0);
    // `exec` puts the program in the shell's place under the same process id. The caller's kill
    // then reaches translate itself, and waitpid gives translate's own end and not a shell's.
    const std::string command = "TMPDIR=\"" + temporary.string() + "\" exec \"" +
                                std::string(VESK_TRANSLATE) + "\" " + arguments + " < \"" +
                                input.string() + "\" > /dev/null 2>&1";
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only when the shell could not be started. _exit skips the exit handlers and stream
    // buffers the child copied from the test.
    _exit(127);
  }
  return pid;
}

// Whether `folder` holds an entry whose name starts with `start`.
bool Holds(const fs::path& folder, const std::string& start) {
  for (const auto& entry : fs::directory_iterator(folder)) {
    // Searching backwards from position 0 can match only at the start of the name.
    if (entry.path().filename().string().rfind(start, 0) == 0) return true;
  }
  return false;
}

TEST_F(OutputFileTest, ARunEndedByASignalLeavesNothingBehind) {
  const fs::path temporary = folder_ / "tmp";
  const fs::path work = folder_ / "work";
  fs::create_directories(temporary);
  fs::create_directories(work);
  const fs::path text = folder_ / "text.txt";
  const fs::path rtf = folder_ / "page.rtf";
  // 78 bytes a paragraph make about 3 MB, so that the run is still busy when the signal arrives.
  const std::string paragraphs =
      Paragraphs("The committee will review the proposal and send the results to every member.", 40000);
  std::ofstream(text) << paragraphs;
  {
    // The block closes the stream, so the document is complete on disk before a run reads it.
    std::ofstream document(rtf);
    document << "{\\rtf1\\ansi ";
    for (int i = 0; i < 40000; ++i) {
      document << "The committee will review the proposal and send the results.\\par\n";
    }
    document << "}";
  }
  const fs::path output = work / "out.txt";
  const struct {
    const char* arguments;
    const fs::path* input;
    bool folder;  // the run makes a folder under TMPDIR
  } roads[] = {{"", &text, false}, {"--format ansi", &text, true}, {"--format rtf", &rtf, true}};
  for (const auto& road : roads) {
    for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(std::string(road.arguments) + " " + strsignal(number));
      // The old text is written anew for each run, so the last check of a round speaks of that run
      // alone.
      std::ofstream(output) << "the old translation\n";
      const pid_t pid = Start(std::string(road.arguments) + " -o \"" + output.string() + "\"",
                              *road.input, temporary);
      ASSERT_GT(pid, 0);
      // Once the run has made its files, and is at work.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Where a folder under TMPDIR is expected, both names are waited for: a signal sent before
      // the folder exists would prove nothing about its removal. The deadline keeps a run that
      // never makes them from hanging the test.
      while ((!Holds(work, "out.txt.translating") || (road.folder && !Holds(temporary, "translate-"))) &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      // A failure here does not end the test, so the run is still signalled and waited for below.
      EXPECT_TRUE(Holds(work, "out.txt.translating"));
      kill(pid, number);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // The run must die by the signal itself, not exit with a code of its own: the handler cleans
      // up and raises the signal again under its default action.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == number) << status;
      EXPECT_EQ(Names(work), std::vector<std::string>{"out.txt"});
      EXPECT_TRUE(Names(temporary).empty());
      EXPECT_EQ(ReadFile(output), "the old translation\n");
    }
  }
}

TEST_F(OutputFileTest, WhatAKilledRunLeftIsSweptByTheNext) {
  // A process that has ended: its id names no running process.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  // Until it is waited for, an ended child keeps its process id and kill(pid, 0) still succeeds,
  // so the sweep would take it for a running process.
  waitpid(ended, nullptr, 0);
  const fs::path temporary = folder_ / "tmp";
  fs::create_directories(temporary);
  const std::string dead = std::to_string(ended);
  // The test's own id stands for a run still at work, since this process lives through the whole
  // test.
  const std::string alive = std::to_string(getpid());
  // Of these four files only the first may go. The second names a living process, the third has no
  // process id after the "-", and the fourth belongs to an output of another name.
  std::ofstream(folder_ / ("out.txt.translating-" + dead + "-a1b2c3")) << "half";
  std::ofstream(folder_ / ("out.txt.translating-" + alive + "-a1b2c3")) << "in use";
  std::ofstream(folder_ / "out.txt.translating-notes") << "not ours";
  std::ofstream(folder_ / ("other.txt.translating-" + dead + "-a1b2c3")) << "another file's";
  fs::create_directories(temporary / ("translate-" + dead + "-x1y2z3"));
  // The folder is not empty, so sweeping it takes a recursive removal.
  std::ofstream(temporary / ("translate-" + dead + "-x1y2z3") / "document") << "copy";
  fs::create_directories(temporary / ("translate-" + alive + "-x1y2z3"));
  const fs::path output = folder_ / "out.txt";
  // One run covers both sweeps: -o sweeps beside the output, and this format makes a folder under
  // TMPDIR, which sweeps there first.
  const ProgramRun run = translate_test::RunTranslate(
      folder_, "TMPDIR=\"" + temporary.string() + "\" ",
      "--format ansi -o \"" + output.string() + "\"", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(output), "\xC7\xE4\xE5\xF1\xFC.\n");
  EXPECT_FALSE(fs::exists(folder_ / ("out.txt.translating-" + dead + "-a1b2c3")));
  EXPECT_TRUE(fs::exists(folder_ / ("out.txt.translating-" + alive + "-a1b2c3")));
  EXPECT_TRUE(fs::exists(folder_ / "out.txt.translating-notes"));
  EXPECT_TRUE(fs::exists(folder_ / ("other.txt.translating-" + dead + "-a1b2c3")));
  // The dead run's folder is gone, and so is the one this run made for itself; the living
  // process's folder stays.
  EXPECT_EQ(Names(temporary), std::vector<std::string>{"translate-" + alive + "-x1y2z3"});
}

// A full disk under the output file or under standard output is told as
// such, on every road.
TEST_F(OutputFileTest, AFullDiskIsNamed) {
  const fs::path full = folder_ / "full";
  fs::create_directories(full);
  // 62 bytes a paragraph make 186,000 bytes of input, against the 65,536 bytes of the file system
  // mounted below.
  const std::string input =
      Paragraphs("The committee will review the proposal and send the results.", 3000);
  std::ofstream(folder_ / "page.html")
      << "<html><body><p>" << input << "</p></body></html>\n";
  std::ofstream(folder_ / "text.txt") << input;
  const struct {
    const char* arguments;
    const char* input;
  } roads[] = {{"", "text.txt"},
               {"--format ansi", "text.txt"},
               {"--format html", "page.html"},
               {"--spans --format ansi", "text.txt"}};
  for (const auto& road : roads) {
    SCOPED_TRACE(road.arguments);
    // A small file system of its own, mounted where only this run sees it.
    const std::string command =
        "unshare -rm sh -c 'mount -t tmpfs -o size=64k none \"" + full.string() + "\" || exit 99; "
        "exec \"" + std::string(VESK_TRANSLATE) + "\" " + road.arguments + " -o \"" +
        (full / "out").string() + "\" \"" + (folder_ / road.input).string() + "\"' 2> \"" +
        (folder_ / "err").string() + "\"";
    const int raw = std::system(command.c_str());
    // system returns a wait status with the exit code in bits 8 to 15: a raw value of 0x0100 is
    // exit code 1.
    const int status = raw == -1 ? -1 : (raw >> 8) & 0xFF;
    // 99 is the command's own sign that the mount failed. A refused unshare exits with 1, just as
    // a failed translation does, so its name in the error text tells the two apart.
    if (status == 99 || (status == 1 && ReadFile(folder_ / "err").find("unshare") != std::string::npos)) {
      GTEST_SKIP() << "no file system of a test's own can be mounted here";
    }
    const std::string err = ReadFile(folder_ / "err");
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find("No space left on device"), std::string::npos) << err;
    EXPECT_EQ(err.find("Is a directory"), std::string::npos) << err;
  }
  // /dev/full opens normally but fails each write for lack of space, so no mount is needed here.
  // The pipeline's status is that of its last command, translate.
  const std::string to_full = "echo Here. | \"" + std::string(VESK_TRANSLATE) + "\" > /dev/full 2> \"" +
                              (folder_ / "err").string() + "\"";
  const int raw = std::system(to_full.c_str());
  EXPECT_EQ(raw == -1 ? -1 : (raw >> 8) & 0xFF, 1);
  const std::string err = ReadFile(folder_ / "err");
  EXPECT_NE(err.find("cannot write the translation: No space left on device"), std::string::npos)
      << err;
}

}  // namespace
