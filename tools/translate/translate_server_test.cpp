// translate --server as a user runs it: the same document through the
// engine server's object gives the same translation as the core's exports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs the program with `arguments` and `input` on standard input, with a
  // registry of its own.
  ProgramRun Translate(const std::string& arguments, const std::string& input) {
    return translate_test::RunTranslate(
        folder_,
        "VESK_REGISTRY_DIR=\"" + (folder_ / "registry").string() + "\" VESK_COM_RUNTIME=\"" +
            (folder_ / "run").string() + "\" ",
        arguments, input);
  }

  fs::path folder_;
};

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
