// The translate program as a user runs it: the translation on standard
// output, a clear message and a non-zero exit status on every failure.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "tools/translate/testdata/program_run.h"

namespace {

namespace fs = std::filesystem;

using translate_test::ProgramRun;

class TranslateProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("translate_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with `arguments`, `input` on standard input.
  ProgramRun Translate(const std::string& arguments, const std::string& input = "") {
    return translate_test::RunTranslate(folder_, "", arguments, input);
  }

  fs::path folder_;
};

TEST_F(TranslateProgramTest, TranslatesStandardInputAndFiles) {
  ProgramRun run = Translate("", "Here.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь.\n");
  EXPECT_EQ(run.err, "");

  std::ofstream(folder_ / "text.txt") << "There.";
  run = Translate("--format text \"" + (folder_ / "text.txt").string() + "\"");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Там.");

  // UTF-16 in, UTF-16 out; a byte-order mark is skipped.
  run = Translate("--format utf16 -", std::string("\xFF\xFEH\0e\0r\0e\0.\0", 12));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\x17\x04\x34\x04\x35\x04\x41\x04\x4C\x04.\0", 12));
}

TEST_F(TranslateProgramTest, RussianToEnglishWorksOutOfTheBox) {
  ProgramRun run = Translate("--direction ru-en", "Я вижу большой дом.\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("I see"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("big"), std::string::npos) << run.out;
}

TEST_F(TranslateProgramTest, SpansAndAlternativesFollowTheText) {
  ProgramRun run = Translate("--spans", "Here.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Здесь.\n"
            "source spans (position length id):\n0 4 1\n\n"
            "translation spans (position length id):\n0 5 1\n");
  // A name inside the sentence is offered in both alphabets; the marks are
  // written as the core gives them.
  run = Translate("--alternatives", "Here Smith.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Здесь Smith\x03\x05Смит\x04.");
}

TEST_F(TranslateProgramTest, EveryFailureSaysWhatWentWrong) {
  struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"--bogus", 2, "unknown option \"--bogus\""},
      {"--format", 2, "--format needs a value"},
      {"--format pdf", 2, "unknown format \"pdf\""},
      {"--direction en-de", 2, "unknown direction \"en-de\""},
      {"a b", 2, "only one FILE may be given"},
      {"\"" + (folder_ / "missing.txt").string() + "\"", 1, "cannot open"},
      {"--format rtf", 1, "the core does not read this document format (result 4107)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProgramRun run = Translate(c.arguments, "Here.");
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST_F(TranslateProgramTest, AnsiTextIsCp1251InAndOut) {
  // "Здесь." in cp1251.
  ProgramRun run = Translate("--format ansi", "Here.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "\xC7\xE4\xE5\xF1\xFC.");
  // The alternatives marks carry their length in two bytes; a zero byte
  // among them is no end of the text.
  run = Translate("--format ansi --alternatives", "Here Smith.");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string("\xC7\xE4\xE5\xF1\xFC Smith\x03\x05\x00\xD1\xEC\xE8\xF2\x04.", 20));
}

}  // namespace
