#include "core/frame/translation_job.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/context.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/plug_ins.h"
#include "core/frame/run_time_error.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

// A writer of the test's own: each word and a blank; items are dropped.
class WordListWriter : public TextWriter {
 public:
  explicit WordListWriter(Stream* output) : TextWriter(output, MarkupKindSet()) {}
  void PutWord(std::string_view word, MarkupItem* items, uint16_t /*flags*/) override {
    PutString(word);
    PutString(" ");
    FreeItems(items);
  }
  void PutItems(MarkupItem* items) override { FreeItems(items); }
};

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
  InstallJobWriter(std::make_unique<WordListWriter>(nullptr));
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

// A direction and a format of the test's own, plugged into the frame in
// place of the library's, so that a job runs through nothing but the frame
// and these tables.
struct SeamCalls {
  int analyses = 0;
  int forgotten = 0;
  int shifts = 0;
  int sentences = 0;
  bool input_ended = false;
};
SeamCalls seam;

// Finds nothing: every word enters with its own text.
void AnalyzeNothing(int /*words*/, std::span<const WordTextType> /*forms*/) {
  ++seam.analyses;
  if (sentence_model.pending_readings == nullptr) sentence_model.pending_readings = new Reading();
}
void ForgetWord(int /*position*/) { ++seam.forgotten; }
void ShiftWords() { ++seam.shifts; }
// Brackets every word of the sentence.
void BracketWords() {
  ++seam.sentences;
  for (int k = 1; k <= WordCount(); ++k) {
    Reading& r = *Words().MutableWord(k).first;
    std::string text = "[" + std::string(r.ReadVariant(1).translation.view()) + "]";
    r.variant(1).translation = TranslationText(text);
  }
}

constexpr SentencePass kBracketingRows[] = {{"test", "bracket words", BracketWords}};
constexpr SentencePasses kBracketingPasses = {kBracketingRows, nullptr};

const DirectionRules kBracketing = {
    .direction = 0,
    .source = &kEnglish,
    .target = &kRussian,
    .analyze_words = AnalyzeNothing,
    .forget_pending_word = ForgetWord,
    .shift_pending_words = ShiftWords,
    .sentence_passes = &kBracketingPasses,
};

// Reads the input's bytes up to a NUL or the end of the block.
uint8_t NextByte() {
  if (g_text_input.cursor == g_text_input.end) RefillInput();
  if (g_text_input.cursor == g_text_input.end || *g_text_input.cursor == 0) {
    seam.input_ended = true;
    return kEndOfTextChar;
  }
  return *g_text_input.cursor++;
}
bool InputEnded() { return seam.input_ended; }
bool TranslateEveryWord(MarkupItem* /*items*/) { return true; }
// The tail: "#" after a finished job.
void WriteTail(bool job_end, Stream* output) {
  if (!job_end) output->Write("#", 1);
}

int16_t SetupWordList(int /*mode*/, Stream* /*input*/, Stream* output, int32_t /*options*/,
                      bool /*suppress_output*/) {
  if (!SetUpInputBuffer(0)) return 3;
  seam.input_ended = false;
  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = NextByte;
  hooks.next_char_hook = NextByte;
  hooks.end_of_input_hook = InputEnded;
  hooks.input_pos_hook = InputPosition;
  hooks.word_filter_hook = TranslateEveryWord;
  hooks.input_item_hook = nullptr;
  hooks.output_item_hook = nullptr;
  hooks.finish_hook = WriteTail;
  hooks.word_end_chars.reset();
  hooks.phrase_end_chars.reset();
  hooks.sentence_end_chars.reset();
  hooks.spacing_chars.reset();
  for (uint8_t c : {' ', '.', ','}) hooks.word_end_chars.set(c);
  for (uint8_t c : {'.', ','}) hooks.phrase_end_chars.set(c);
  hooks.word_end_chars.set(kEndOfTextChar);
  hooks.phrase_end_chars.set(kEndOfTextChar);
  hooks.sentence_end_chars.set('.');
  hooks.sentence_end_chars.set(kEndOfTextChar);
  InstallJobWriter(std::make_unique<WordListWriter>(output));
  return 0;
}

const DocumentFormat kWordList = {.document_type = kDocumentPlainText, .setup = SetupWordList};

const DirectionRules* const kSeamDirections[] = {&kBracketing};
const DocumentFormat* const kSeamFormats[] = {&kWordList};
const PlugIns kSeamPlugIns = {kSeamDirections, kSeamFormats};

class PlugInSeamTest : public TranslationJobTest {
 protected:
  void SetUp() override {
    g_context.plug_ins = &kSeamPlugIns;
    seam = SeamCalls();
    TranslationJobTest::SetUp();
  }
  void TearDown() override {
    TranslationJobTest::TearDown();
    g_context.plug_ins = &kLibraryPlugIns;
  }

  // Runs a memory job of `format` over the bytes of `text`; the job's
  // result, and its output in `translated`.
  int32_t Translate(uint32_t format, const std::string& text, std::string& translated) {
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, text.size() + 1);
    auto* bytes = static_cast<char*>(platform::GlobalLock(input));
    std::memcpy(bytes, text.data(), text.size());
    bytes[text.size()] = 0;
    platform::GlobalUnlock(input);
    JobHandles handles;
    handles.input = input;
    platform::HGLOBAL output = nullptr;
    handles.output_variable = &output;
    int32_t result = TranslateDocument(kMemoryJob, format, handles);
    translated.clear();
    if (output != nullptr) {
      const auto* out = static_cast<const char*>(platform::GlobalLock(output));
      translated.assign(out, strnlen(out, platform::GlobalSize(output)));
      platform::GlobalUnlock(output);
      platform::GlobalFree(output);
    }
    platform::GlobalFree(input);
    return result;
  }
};

TEST_F(PlugInSeamTest, AJobRunsThroughTheDirectionAndFormatTablesItIsGiven) {
  std::string translated;
  ASSERT_EQ(Translate(1, "one two. three", translated), 0);
  // Every word entered with its own text, bracketed by the direction's
  // sentence pass and written by the format's writer; the end of the text
  // is an empty word; the finish hook wrote the tail.
  EXPECT_EQ(translated, "[one] [two] [.] [three] [] #");
  EXPECT_EQ(seam.sentences, 2);
  EXPECT_GE(seam.analyses, 3);
  EXPECT_GE(seam.shifts, 3);
  EXPECT_GE(seam.forgotten, 3);
}

TEST_F(PlugInSeamTest, WhatTheTablesLackIsRefused) {
  // No table for the Unicode text type: the job does not start.
  std::string translated;
  EXPECT_EQ(Translate(13, "one", translated), kVeskUnknownFormat);
  // No table for direction 1: no context.
  std::string list = (folder_ / "gen_").string();
  list.push_back('\0');
  list.push_back('\0');
  EXPECT_NE(InitContext(1, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(g_context.context_open, 0);
  EXPECT_EQ(Translate(1, "one", translated), kVeskNoContext);
}

}  // namespace
}  // namespace vesk
