/*
 * Exercises unique names, owner-bound files and the list of files deleted at exit against a real
 * temporary folder that stands in for drive C. Calls under test take "C:\\" paths, while the
 * checks look at the same files through their host paths, so a result is confirmed independently
 * of the code that produced it. Deletion at exit can only be seen from outside the process, so
 * those cases register files in a child and inspect the folder once it has ended.
 */
#include "server/support/files/temp_file.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"
#include "platform/testing/temp_folder.h"

namespace maravel {
namespace {

namespace fs = std::filesystem;

// The declaration order matters: drive_c_ takes its value from drive_.path(), so drive_ must be
// built first. Destruction runs the other way, so the variable is dealt with before the folder.
class TempFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  std::string Host(const std::string& relative) { return drive_.Host(relative); }

  platform::testing::TempFolder drive_{"vesk_temp_"};
  platform::testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

// The number in a name made from "<prefix><number>".
int NumberAfter(const std::string& name, const std::string& prefix) {
  // EXPECT is used because the ASSERT macros need a function that returns void. The checks
  // therefore do not stop a bad name: one shorter than the prefix makes substr throw, and one
  // without digits makes stoi throw.
  EXPECT_EQ(name.compare(0, prefix.size(), prefix), 0) << name;
  std::string digits = name.substr(prefix.size());
  EXPECT_FALSE(digits.empty());
  EXPECT_TRUE(std::all_of(digits.begin(), digits.end(), ::isdigit)) << name;
  return std::stoi(digits);
}

TEST_F(TempFileTest, UniqueNamesInAFolder) {
  std::string name = MakeUniqueFileNameInFolder("C:\\x");
  int number = NumberAfter(name, "C:\\x\\F");
  EXPECT_GE(number, 0);
  EXPECT_LE(number, 32767);
  EXPECT_TRUE(fs::is_directory(Host("x"))) << "the folder is made";
  EXPECT_FALSE(fs::exists(Host("x/F" + std::to_string(number)))) << "the file is not";

  // A folder name is text, never a format: its '%' stays as it is.
  fs::create_directory(Host("100%d%s"));
  std::string odd = MakeUniqueFileNameInFolder("C:\\100%d%s");
  NumberAfter(odd, "C:\\100%d%s\\F");
}

TEST_F(TempFileTest, PatternsNeedExactlyOneNumber) {
  struct Case {
    const char* pattern;
    bool usable;
  } cases[] = {
      {"C:\\cap\\in%d.txt", true},
      {"C:\\cap\\100%%_%d", true},
      {"C:\\cap\\plain", false},
      {"C:\\cap\\%s%d", false},
      {"C:\\cap\\%d%d", false},
      {"C:\\cap\\%d%", false},
  };
  // The unusable patterns each fail for their own reason: no number at all, a conversion other
  // than %d, a second %d, and a final '%' with nothing after it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::string name = MakeUniqueFileName(c.pattern);
    EXPECT_EQ(!name.empty(), c.usable) << name;
  }
  std::string percent = MakeUniqueFileName("C:\\cap\\100%%_%d");
  NumberAfter(percent, "C:\\cap\\100%_");
}

TEST_F(TempFileTest, SearchesEndWhenEveryNameIsTaken) {
  // Every name this pattern gives resolves to the existing folder C:\d.
  fs::create_directory(Host("d"));
  // Both searches go through 1000 random tries and then all 32768 numbers before giving up. The
  // folder search gets that far only because an existing name counts as taken and does not stop
  // it.
  EXPECT_EQ(MakeUniqueFileName("C:\\d%d\\..\\d"), "");
  EXPECT_EQ(MakeUniqueFolder("C:\\d%d\\..\\d"), "");
}

TEST_F(TempFileTest, UniqueFoldersAreCreatedAndDistinctAcrossThreads) {
  // Each thread appends only to its own vector, so the names need no lock; they are read after the
  // joins.
  std::vector<std::string> names[4];
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&names, t] {
      for (int i = 0; i < 25; ++i) names[t].push_back(MakeUniqueFolder("C:\\jobs\\J%d"));
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> all;
  for (const auto& list : names) {
    for (const std::string& name : list) {
      NumberAfter(name, "C:\\jobs\\J");
      all.insert(name);
    }
  }
  // 4 threads with 25 names each give 100. A name handed out twice would collapse in the set and
  // lower the count.
  EXPECT_EQ(all.size(), 100u);
  EXPECT_EQ(std::distance(fs::directory_iterator(Host("jobs")), fs::directory_iterator()),
            100);
  EXPECT_EQ(MakeUniqueFolder("Q:\\none\\J%d"), "") << "a creation error ends the search";
}

TEST_F(TempFileTest, TempFileLivesAsLongAsItsOwner) {
  {
    TempFile capture;
    ASSERT_TRUE(capture.Open("C:\\srcInput.txt", "wb"));
    std::fputs("piece", capture.stream());
    std::fclose(capture.stream());
    // The destructor takes a non-null stream as the sign that Open() succeeded, so closing must
    // not clear it. The pointer is only compared here, never used again as a stream.
    EXPECT_NE(capture.stream(), nullptr) << "stays set after the owner closed it";
    EXPECT_TRUE(fs::exists(Host("srcInput.txt")));
  }
  EXPECT_FALSE(fs::exists(Host("srcInput.txt")));
  std::ofstream(Host("other.txt")) << "x";
  {
    TempFile failed;
    EXPECT_FALSE(failed.Open("C:\\missing\\other.txt", "wb"));
    EXPECT_EQ(failed.stream(), nullptr);
  }
  EXPECT_TRUE(fs::exists(Host("other.txt")));
}

TEST_F(TempFileTest, ListKeepsEachTextOnce) {
  // A local list, separate from the process's own. It is destroyed at the end of the test body,
  // while the fixture still maps drive C, so its deletions stay inside the temporary folder.
  TempFileList list;
  list.Register("C:\\a.tmp");
  list.Register("C:\\a.tmp");
  list.Register("C:\\A.tmp");
  EXPECT_EQ(list.Files(), (std::vector<std::string>{"C:\\a.tmp", "C:\\A.tmp"}));
  std::ofstream(Host("a.tmp")) << "x";
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&list, t] {
      // t * 50 + i runs from 0 to 199, and % 120 folds it onto 120 names, 80 of them registered
      // twice. With the two names from above that makes 122.
      for (int i = 0; i < 50; ++i) list.Register("C:\\f" + std::to_string((t * 50 + i) % 120));
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(list.Files().size(), 122u);
}  // the second deletion of the same file fails quietly

// Runs `body` in a child process that then ends with `how`.
template <typename Body>
int InChild(Body body, void (*how)(int)) {
  // Passing exit runs the static destructors, the list's among them, while _exit skips them. The
  // final return is reached only if `how` comes back.
  return platform::testing::RunInChild([&] {
    body();
    how(0);
    return 0;
  });
}

TEST_F(TempFileTest, ListedFilesAreDeletedAtNormalExit) {
  std::ofstream(Host("one.tmp")) << "x";
  std::ofstream(Host("two.tmp")) << "x";
  std::ofstream(Host("crash.tmp")) << "x";
  // The missing file shows that a failed deletion neither stops the others nor changes the exit
  // code.
  ASSERT_EQ(InChild(
                [] {
                  RegisterTempFileForDeletion("C:\\one.tmp");
                  RegisterTempFileForDeletion("C:\\TWO.TMP");
                  RegisterTempFileForDeletion("C:\\missing.tmp");
                },
                exit),
            0);
  EXPECT_FALSE(fs::exists(Host("one.tmp")));
  EXPECT_FALSE(fs::exists(Host("two.tmp")));
  // A process that dies without its normal exit keeps them.
  ASSERT_EQ(InChild([] { RegisterTempFileForDeletion("C:\\crash.tmp"); }, _exit), 0);
  EXPECT_TRUE(fs::exists(Host("crash.tmp")));
}

}  // namespace
}  // namespace maravel
