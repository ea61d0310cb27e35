#include "core/frame/translation_job.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/formats/unicode_text.h"
#include "core/frame/context.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/run_time_error.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

class TranslationJobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / "vesk_translation_job_test";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "gen_ER.dic").put('\0');
    std::ofstream(folder_ / "gen_ER.NDH").put('\0');
    std::string list = (folder_ / "gen_").string();
    list.push_back('\0');
    list.push_back('\0');
    ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  }
  void TearDown() override {
    CloseContext();
    fs::remove_all(folder_);
  }

  platform::HGLOBAL MakeInput(const std::u16string& text) {
    platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, 2 * text.size() + 2);
    auto* bytes = static_cast<char16_t*>(platform::GlobalLock(block));
    std::memcpy(bytes, text.data(), 2 * text.size());
    bytes[text.size()] = 0;
    platform::GlobalUnlock(block);
    return block;
  }

  fs::path folder_;
};

TEST_F(TranslationJobTest, AViolationInsideAJobEndsItCleanly) {
  platform::HGLOBAL input = MakeInput(u"Some text.");
  size_t blocks = platform::GlobalBlockCount();
  // A writer left installed makes the format's set-up meet a range
  // violation when it installs its own.
  InstallJobWriter(std::make_unique<UnicodeTextWriter>(nullptr, false));
  JobHandles handles;
  handles.input = input;
  platform::HGLOBAL output = input;
  handles.output_variable = &output;
  EXPECT_EQ(TranslateDocument(kMemoryJob, 13, handles), kRangeError);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);
  EXPECT_EQ(JobWriter(), nullptr);
  // The next job runs normally.
  EXPECT_EQ(TranslateDocument(kMemoryJob, 13, handles), 0);
  ASSERT_NE(output, nullptr);
  platform::GlobalFree(output);
  platform::GlobalFree(input);
}

bool OverflowAfterTheFirstSentence() {
  RaiseRunTimeError(kOverflowError);
  return false;
}

TEST_F(TranslationJobTest, AViolationInTheMiddleOfAJobFreesItsPartOfTheOutput) {
  std::string list = (folder_ / "gen_").string();
  list.push_back('\0');
  list.push_back('\0');
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, kVeskRecordSpans, nullptr, 1), 0);
  // Long enough that the first sentence has reached the output block.
  std::u16string text;
  for (int i = 0; i < 2000; ++i) text += u"word ";
  platform::HGLOBAL input = MakeInput(text + u". Second sentence.");
  size_t blocks = platform::GlobalBlockCount();
  g_format_hooks.progress_hook = OverflowAfterTheFirstSentence;
  JobHandles handles;
  handles.input = input;
  platform::HGLOBAL output = input;
  handles.output_variable = &output;
  EXPECT_EQ(TranslateDocument(kMemoryJob, 13, handles), kOverflowError);
  g_format_hooks.progress_hook = NoProgress;
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);
  EXPECT_EQ(JobWriter(), nullptr);
  EXPECT_EQ(g_format_hooks.finish_hook, nullptr);
  // The next job runs normally and records its spans afresh.
  EXPECT_EQ(TranslateDocument(kMemoryJob, 13, handles), 0);
  ASSERT_NE(output, nullptr);
  platform::GlobalFree(output);
  platform::GlobalFree(input);
}

TEST_F(TranslationJobTest, FileJobNamesHoldBothNamesCutTo259) {
  std::string long_name(400, 'n');
  platform::HGLOBAL block = MakeFileJobNames("src.txt", long_name.c_str());
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(platform::GlobalSize(block), 524u);
  const auto* bytes = static_cast<const char*>(platform::GlobalLock(block));
  EXPECT_EQ(bytes[0], 4);
  EXPECT_STREQ(bytes + 4, "src.txt");
  EXPECT_EQ(std::string(bytes + 264), std::string(259, 'n'));
  platform::GlobalUnlock(block);
  platform::GlobalFree(block);
}

}  // namespace
}  // namespace vesk
