// Drives the core library through its five exports only, loaded the way the
// engine server loads it: the platform's module loader opens "<bin>\vesk.dll",
// the exports are resolved by name, and documents travel in platform global
// memory blocks. Each test loads a fresh copy of the library, so it starts
// with no context open.
#include "core/frame/vesk_api.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"
#include "platform/file.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "platform/testing/full_disk.h"

namespace {

namespace fs = std::filesystem;
using platform::HGLOBAL;

using vesk::harness::OutputBlock;
using vesk::harness::ParseOutput;
using vesk::harness::SpanRecord;
using vesk::harness::UnicodeBlock;

std::string Utf16Bytes(const std::u16string& text) {
  std::string out;
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

// The double-NUL list of dictionary prefixes.
std::string PathList(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) {
    list += p;
    list.push_back('\0');
  }
  list.push_back('\0');
  return list;
}

// One loaded copy of the library with its five exports.
class CoreLibrary {
 public:
  bool loaded() const {
    return core_.loaded() && core_.translate_file() && core_.translate_clipboard();
  }

  int32_t Init(const std::string& list, uint8_t alternatives = 0, uint8_t suppress = 0,
               int32_t options = 0, VeskProgressCallback progress = nullptr,
               uint8_t direction = 0) {
    return core_.init()(direction, list.data(), 0, alternatives, suppress, options, progress, 1);
  }
  int32_t Close() { return core_.close()(); }
  int32_t File(int32_t format, const std::string& source, const std::string& target) {
    return core_.translate_file()(format, source.c_str(), target.c_str());
  }
  int32_t Clipboard(int32_t format) { return core_.translate_clipboard()(format); }
  int32_t Mem(int32_t format, HGLOBAL input, HGLOBAL* output) {
    return core_.translate_mem()(format, input, output);
  }

 private:
  vesk::harness::LoadedCore core_;
};

class VeskExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    folder_ = fs::temp_directory_path() /
              ("vesk_exports_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override {
    core_.Close();
    fs::remove_all(folder_);
  }

  // A dictionary that opens: empty data file and empty hash index.
  std::string MakeDictionary(const std::string& name, bool with_index = true) {
    std::ofstream(folder_ / (name + "ER.dic")).put('\0');
    if (with_index) std::ofstream(folder_ / (name + "ER.NDH")).put('\0');
    return (folder_ / name).string();
  }
  std::string OneDictionary() { return PathList({MakeDictionary("gen_")}); }

  // True when no handle of this process holds the file open.
  bool FileIsClosed(const std::string& path) {
    platform::FileHandle h = platform::CreateFile(path, platform::kGenericRead,
                                                  platform::kFileShareNone, platform::kOpenExisting);
    if (h == nullptr) return false;
    platform::CloseFile(h);
    return true;
  }

  // Runs a memory job on `text`; the result and the output block (null when
  // none came back).
  int32_t TranslateText(const std::u16string& text, HGLOBAL* output) {
    HGLOBAL input = UnicodeBlock(text);
    *output = nullptr;
    int32_t result = core_.Mem(kVeskFormatUnicodeText, input, output);
    platform::GlobalFree(input);
    return result;
  }

  CoreLibrary core_;
  fs::path folder_;
  size_t blocks_before_ = 0;
};

TEST(VeskLibraryTest, TheFiveEntryPointsAreItsOnlyExports) {
  platform::ModuleHandle module = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
  ASSERT_NE(module, nullptr);
  for (const char* name :
       {"InitContext", "CloseContext", "TranslateFile", "TranslateClipboard", "TranslateMem"}) {
    EXPECT_NE(platform::GetProcAddress(module, name), nullptr) << name;
  }
  // Names of the core's own units and of the standard library's inline
  // templates stay inside.
  for (const char* name : {"_ZN4vesk11InitContextEhPKchhhiPFiiEh", "_ZN4vesk9g_contextE",
                           "_ZSt19piecewise_construct", "_ZNSt15strong_ordering4lessE",
                           "GlobalAlloc", "malloc"}) {
    EXPECT_EQ(platform::GetProcAddress(module, name), nullptr) << name;
  }
  EXPECT_TRUE(platform::FreeLibrary(module));
}

TEST_F(VeskExportsTest, EveryTranslateExportAnswers4106WithoutContext) {
  // The context test comes before the format test, so any format gets 4106.
  for (int32_t format : {13, 1, 7, 0}) {
    SCOPED_TRACE(format);
    HGLOBAL input = UnicodeBlock(u"Hello.");
    HGLOBAL output = input;  // must stay untouched
    EXPECT_EQ(core_.Mem(format, input, &output), kVeskNoContext);
    EXPECT_EQ(output, input);
    platform::GlobalFree(input);
    EXPECT_EQ(core_.Clipboard(format), kVeskNoContext);
    EXPECT_EQ(core_.File(format, (folder_ / "a.txt").string(), (folder_ / "b.txt").string()),
              kVeskNoContext);
  }
  EXPECT_FALSE(fs::exists(folder_ / "b.txt"));
}

TEST_F(VeskExportsTest, CloseContextEndsTheContextAndIsHarmlessTwice) {
  EXPECT_EQ(core_.Close(), 1);  // without any context
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(u"Hello.", &output), 0);
  platform::GlobalFree(output);
  EXPECT_EQ(core_.Close(), 1);
  EXPECT_EQ(core_.Close(), 1);
  EXPECT_EQ(TranslateText(u"Hello.", &output), kVeskNoContext);
  EXPECT_EQ(output, nullptr);
}

TEST_F(VeskExportsTest, EmptyDictionaryListFailsAndLeavesNoContext) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  // The open context is closed first, even though the new one fails.
  EXPECT_EQ(core_.Init(PathList({})), 0x1002);
  HGLOBAL output = nullptr;
  EXPECT_EQ(TranslateText(u"Hello.", &output), kVeskNoContext);
  EXPECT_TRUE(FileIsClosed((folder_ / "gen_ER.dic").string()));
}

TEST_F(VeskExportsTest, DictionaryFailuresGiveTheirCodeAndCloseEveryDictionary) {
  struct Case {
    const char* name;
    std::vector<std::string> names;  // prefixes made in the folder
    int broken;                      // index of the prefix that fails
    enum { kNoIndex, kNoData, kDataIsFolder } how;
    int32_t expected;
  };
  const Case cases[] = {
      {"first index missing", {"a_"}, 0, Case::kNoIndex, 0x1020},
      {"second index missing", {"a_", "b_"}, 1, Case::kNoIndex, 0x1021},
      {"third data file missing", {"a_", "b_", "c_"}, 2, Case::kNoData, 0x1032},
      {"first data file missing", {"a_", "b_"}, 0, Case::kNoData, 0x1030},
      {"second data file refused", {"a_", "b_"}, 1, Case::kDataIsFolder, 0x1011},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::vector<std::string> prefixes;
    for (size_t i = 0; i < c.names.size(); ++i) {
      const std::string& name = c.names[i];
      bool broken = static_cast<int>(i) == c.broken;
      if (broken && c.how == Case::kDataIsFolder) {
        fs::create_directories(folder_ / (name + "ER.dic"));
        std::ofstream(folder_ / (name + "ER.NDH")).put('\0');
        prefixes.push_back((folder_ / name).string());
      } else if (broken && c.how == Case::kNoData) {
        prefixes.push_back((folder_ / name).string());
      } else {
        prefixes.push_back(MakeDictionary(name, !(broken && c.how == Case::kNoIndex)));
      }
    }
    EXPECT_EQ(core_.Init(PathList(prefixes)), c.expected);
    HGLOBAL output = nullptr;
    EXPECT_EQ(TranslateText(u"Hello.", &output), kVeskNoContext);
    for (const std::string& name : c.names) {
      fs::path data = folder_ / (name + "ER.dic");
      if (fs::is_regular_file(data)) {
        EXPECT_TRUE(FileIsClosed(data.string())) << name;
      }
    }
  }
}

TEST_F(VeskExportsTest, OnlyTheFirstEightPathsAreOpened) {
  std::vector<std::string> prefixes;
  for (int i = 0; i < 8; ++i) prefixes.push_back(MakeDictionary("d" + std::to_string(i) + "_"));
  // Paths nine and ten name no files: opening them would fail.
  prefixes.push_back((folder_ / "missing9_").string());
  prefixes.push_back((folder_ / "missing10_").string());
  EXPECT_EQ(core_.Init(PathList(prefixes)), 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(FileIsClosed((folder_ / ("d" + std::to_string(i) + "_ER.dic")).string())) << i;
  }
}

TEST_F(VeskExportsTest, ANewContextKeepsOnlyItsOwnDictionaries) {
  std::string a = MakeDictionary("a_");
  std::string b = MakeDictionary("b_");
  std::string c = MakeDictionary("c_");
  ASSERT_EQ(core_.Init(PathList({a, b, c})), 0);
  ASSERT_EQ(core_.Init(PathList({a, b})), 0);
  EXPECT_FALSE(FileIsClosed(a + "ER.dic"));
  EXPECT_FALSE(FileIsClosed(b + "ER.dic"));
  EXPECT_TRUE(FileIsClosed(c + "ER.dic"));
}

TEST_F(VeskExportsTest, AFormatTheCoreDoesNotReadAnswers4107) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  const int32_t formats[] = {
      7,  // CF_OEMTEXT, although a document type inside the core uses it
      0, 2, 12, 0xFFFF,
  };
  for (int32_t format : formats) {
    SCOPED_TRACE(format);
    HGLOBAL input = UnicodeBlock(u"Hello.");
    HGLOBAL output = input;
    EXPECT_EQ(core_.Mem(format, input, &output), kVeskUnknownFormat);
    EXPECT_EQ(output, input);
    platform::GlobalFree(input);
    EXPECT_EQ(core_.File(format, (folder_ / "a.txt").string(), (folder_ / "b.txt").string()),
              kVeskUnknownFormat);
    EXPECT_EQ(core_.Clipboard(format), kVeskUnknownFormat);
  }
  EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
}

TEST_F(VeskExportsTest, ZeroInputHandleAnswers0x1005) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  HGLOBAL output = reinterpret_cast<HGLOBAL>(&output);  // any non-null value
  EXPECT_EQ(core_.Mem(kVeskFormatUnicodeText, nullptr, &output), 0x1005);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
}

TEST_F(VeskExportsTest, OutputBlockWithoutSpansIsTextThenAZeroUnit) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(u"Hello, world.", &output), 0);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(platform::GlobalLockCount(output), 0u);  // handed over unlocked
  OutputBlock out = ParseOutput(output, false);
  EXPECT_TRUE(out.well_formed);  // the text ends in a zero unit inside the block
  EXPECT_EQ(out.units, u"Hello, world.");
  EXPECT_GE(platform::GlobalSize(output), 2 * out.units.size() + 2);
  platform::GlobalFree(output);
}

TEST_F(VeskExportsTest, OutputBlockWithSpansHasBothTablesAndAFinalZero) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(u"Hello, world.", &output), 0);
  ASSERT_NE(output, nullptr);
  OutputBlock out = ParseOutput(output, true);
  ASSERT_TRUE(out.well_formed);
  // Source spans count UTF-16 units of the input, ids 1, 2, ... in order.
  ASSERT_EQ(out.source_spans.size(), 2u);
  EXPECT_EQ(out.source_spans[0].position, 0);
  EXPECT_EQ(out.source_spans[0].length, 5);
  EXPECT_EQ(out.source_spans[0].id, 1);
  EXPECT_EQ(out.source_spans[1].position, 7);
  EXPECT_EQ(out.source_spans[1].length, 5);
  EXPECT_EQ(out.source_spans[1].id, 2);
  // Translation spans lie inside the output text and name source spans.
  ASSERT_FALSE(out.translation_spans.empty());
  for (const SpanRecord& r : out.translation_spans) {
    EXPECT_GE(r.position, 0);
    EXPECT_GT(r.length, 0);
    EXPECT_LE(static_cast<size_t>(r.position + r.length), out.units.size());
    EXPECT_GE(r.id, 0);
    EXPECT_LE(r.id, 2);
  }
  platform::GlobalFree(output);
}

TEST_F(VeskExportsTest, UnicodeTextRoundTripsWithoutLosingACharacter) {
  // No dictionary knows these words, so each comes out as it was written:
  // characters cp1251 cannot hold (CJK, emoji as surrogate pairs, accented
  // Latin letters) and those it can (Cyrillic, its symbols) all come back.
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  const std::u16string texts[] = {
      u"Xyz, qwv; zzk: pfft! Qrr? (jjx) [vvq] {kk} a/b 50% #7 @x *y* ~z.",
      u"漢字と仮名、中文。",
      u"Emoji 😀 and 🎉 here.",
      u"Café déjà vu, Ångström, naïve Øre, façade, señor.",
      u"Привет, мир! Ёлка и ёж.",
      u"Symbols № 5 and €10 and ‰ and ™ stay.",
      u"Mixed Zürich 東京 Москва 😀 end.",
  };
  std::vector<std::u16string> cases(std::begin(texts), std::end(texts));
  // More blank lines than one paragraph break can count.
  std::u16string blank_lines;
  for (int i = 0; i < 40001; ++i) blank_lines += u"\r\n";
  cases.push_back(u"Xyz." + blank_lines + u"Qrr.");
  for (const std::u16string& text : cases) {
    SCOPED_TRACE(vesk::harness::Utf8(text.substr(0, 60)));
    HGLOBAL output = nullptr;
    ASSERT_EQ(TranslateText(text, &output), 0);
    ASSERT_NE(output, nullptr);
    OutputBlock out = ParseOutput(output, false);
    EXPECT_TRUE(out.well_formed);
    EXPECT_EQ(vesk::harness::Utf8(out.units), vesk::harness::Utf8(text));
    platform::GlobalFree(output);
  }
}

TEST_F(VeskExportsTest, SpansCountUtf16UnitsOfCharactersOutsideCp1251) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  const std::u16string text = u"Café 漢字 😀x Ёж.";
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(text, &output), 0);
  ASSERT_NE(output, nullptr);
  OutputBlock out = ParseOutput(output, true);
  ASSERT_TRUE(out.well_formed);
  EXPECT_EQ(out.units, text);
  // The emoji is two units; every word keeps its place in both texts.
  const std::vector<SpanRecord> expected = {{0, 4, 1}, {5, 2, 2}, {8, 3, 3}, {12, 2, 4}};
  EXPECT_EQ(out.source_spans, expected);
  EXPECT_EQ(out.translation_spans, expected);
  platform::GlobalFree(output);
}

TEST_F(VeskExportsTest, SuppressedOutputLeavesTheHandleVariableAlone) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 1, kVeskRecordSpans), 0);
  HGLOBAL input = UnicodeBlock(u"One sentence. Another one.");
  HGLOBAL output = input;  // a value the core must not touch
  EXPECT_EQ(core_.Mem(kVeskFormatUnicodeText, input, &output), 0);
  EXPECT_EQ(output, input);
  platform::GlobalFree(input);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
}

int progress_calls = 0;
int32_t last_percent = -1;
int32_t StopAfterFirstSentence(int32_t percent) {
  ++progress_calls;
  last_percent = percent;
  return 1;
}
int32_t NeverStop(int32_t percent) {
  ++progress_calls;
  last_percent = percent;
  return 0;
}

TEST_F(VeskExportsTest, ProgressCallbackCanStopAfterTheFirstSentence) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans, StopAfterFirstSentence), 0);
  progress_calls = 0;
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(u"First one. Second one. Third one.", &output), 0);
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(progress_calls, 1);
  EXPECT_GE(last_percent, 0);
  EXPECT_LE(last_percent, 100);
  OutputBlock out = ParseOutput(output, true);
  ASSERT_TRUE(out.well_formed);  // finished normally, tables included
  EXPECT_EQ(out.source_spans.size(), 2u);  // "First", "one"
  EXPECT_EQ(out.units.find(u"Second"), std::u16string::npos);
  platform::GlobalFree(output);
}

TEST_F(VeskExportsTest, ProgressCallbackSeesPercentagesUpTo100) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans, NeverStop), 0);
  progress_calls = 0;
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(u"First one. Second one. Third one.", &output), 0);
  EXPECT_GE(progress_calls, 3);
  EXPECT_LE(last_percent, 100);
  EXPECT_GT(last_percent, 50);
  OutputBlock out = ParseOutput(output, true);
  ASSERT_TRUE(out.well_formed);
  EXPECT_EQ(out.source_spans.size(), 6u);  // every word was read
  platform::GlobalFree(output);
}

TEST_F(VeskExportsTest, AnEmptyInputBlockGivesAnEmptyText) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans, NeverStop), 0);
  for (size_t size : {0, 2}) {  // no bytes at all; only the closing zero
    SCOPED_TRACE(size);
    progress_calls = 0;
    last_percent = -1;
    HGLOBAL input = platform::GlobalAlloc(platform::kGHnd, size);
    HGLOBAL output = nullptr;
    ASSERT_EQ(core_.Mem(kVeskFormatUnicodeText, input, &output), 0);
    platform::GlobalFree(input);
    ASSERT_NE(output, nullptr);
    OutputBlock out = ParseOutput(output, true);
    EXPECT_TRUE(out.well_formed);
    EXPECT_TRUE(out.units.empty());
    EXPECT_TRUE(out.source_spans.empty());
    EXPECT_TRUE(out.translation_spans.empty());
    // The percentage of an empty input is taken against a size of 1.
    EXPECT_LE(last_percent, 100);
    platform::GlobalFree(output);
  }
}

TEST_F(VeskExportsTest, AFailedOutputStreamAnswers0x1004AndLeavesNoBlock) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  std::u16string text = u"Words that need a block larger than the input once spans follow.";
  HGLOBAL input = UnicodeBlock(text);
  size_t blocks = platform::GlobalBlockCount();
  // The output block starts as large as the input and may not grow.
  platform::SetGlobalBlockLimit(platform::GlobalSize(input));
  HGLOBAL output = input;
  int32_t result = core_.Mem(kVeskFormatUnicodeText, input, &output);
  platform::SetGlobalBlockLimit(platform::kMaxGlobalBlockSize);
  EXPECT_EQ(result, 0x1004);
  EXPECT_EQ(output, nullptr);
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);
  platform::GlobalFree(input);
}

TEST_F(VeskExportsTest, AHundredThousandLinesWithoutAParagraphBreakTranslate) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  std::u16string text;
  for (int i = 0; i < 100000; ++i) text += u"word\r\n";
  HGLOBAL output = nullptr;
  ASSERT_EQ(TranslateText(text, &output), 0);
  ASSERT_NE(output, nullptr);
  OutputBlock out = ParseOutput(output, true);
  EXPECT_TRUE(out.well_formed);
  // A full span table stops recording instead of wrapping its count.
  EXPECT_EQ(out.source_spans.size(), 65535u);
  // Every line's word comes out.
  size_t words = 0;
  bool in_word = false;
  for (char16_t u : out.units) {
    bool blank = u == u' ' || u == u'\r' || u == u'\n';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  EXPECT_EQ(words, 100000u);
  platform::GlobalFree(output);
}

class FileJobTest : public VeskExportsTest {
 protected:
  void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_F(FileJobTest, MissingSourceAnswers0x1003AndCreatesNoTarget) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  fs::path target = folder_ / "out.txt";
  EXPECT_EQ(core_.File(13, (folder_ / "missing.txt").string(), target.string()), 0x1003);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(FileJobTest, TranslatingAFileOntoItselfFailsAndKeepsTheSource) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  fs::path source = folder_ / "doc.txt";
  std::string bytes = "\xFF\xFE" + Utf16Bytes(u"Keep me intact.");
  Write(source, bytes);
  // Another spelling of the same name reaches the same file.
  std::string same = (folder_ / "DOC.TXT").string();
  EXPECT_EQ(core_.File(13, source.string(), source.string()), 0x1004);
  EXPECT_EQ(core_.File(13, source.string(), same), 0x1004);
  EXPECT_EQ(Read(source), bytes);
}

TEST_F(FileJobTest, TargetInAMissingFolderAnswers0x1004) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  fs::path source = folder_ / "doc.txt";
  Write(source, Utf16Bytes(u"Text."));
  EXPECT_EQ(core_.File(13, source.string(), (folder_ / "no_such_folder" / "out.txt").string()),
            0x1004);
  EXPECT_FALSE(fs::exists(folder_ / "no_such_folder"));
}

TEST_F(FileJobTest, ATargetThatCannotBeWrittenAnswers0x1004) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  fs::path source = folder_ / "doc.txt";
  std::u16string text;
  for (int i = 0; i < 3000; ++i) text += u"Some words here. ";
  Write(source, Utf16Bytes(text));
  fs::path target = folder_ / "out.txt";
  int32_t result;
  {
    // A full disk: no file may grow past 16 KB while the job runs.
    platform::testing::ScopedFullDisk full_disk(16384);
    ASSERT_TRUE(full_disk.ok());
    result = core_.File(13, source.string(), target.string());
  }
  EXPECT_EQ(result, 0x1004);
  // The target keeps what was written before the failure; the source is
  // intact.
  EXPECT_LE(fs::file_size(target), 16384u);
  EXPECT_EQ(Read(source), Utf16Bytes(text));
}

TEST_F(FileJobTest, NamesLongerThan255AreRefusedNotCut) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  // A file whose name is exactly 255 characters long: what a longer name
  // would come to if it were cut.
  fs::path folder = folder_ / std::string(100, 'd');
  fs::create_directories(folder);
  std::string base = (folder / "f").string();
  ASSERT_LT(base.size(), 255u);
  fs::path kept = base + std::string(255 - base.size(), 'n');
  ASSERT_EQ(kept.string().size(), 255u);
  const std::string bytes = Utf16Bytes(u"Keep me.");
  Write(kept, bytes);
  fs::path source = folder_ / "doc.txt";
  Write(source, Utf16Bytes(u"Text."));
  for (size_t extra : {1, 4, 45}) {
    SCOPED_TRACE(extra);
    std::string longer = kept.string() + std::string(extra, 'n');
    EXPECT_EQ(core_.File(13, source.string(), longer), 0x1004);
    EXPECT_EQ(Read(kept), bytes);
    EXPECT_EQ(core_.File(13, longer, (folder_ / "out.txt").string()), 0x1003);
    EXPECT_FALSE(fs::exists(folder_ / "out.txt"));
  }
  // A name of exactly 255 characters is used as it is.
  EXPECT_EQ(core_.File(13, kept.string(), (folder_ / "out.txt").string()), 0);
  EXPECT_EQ(Read(folder_ / "out.txt"), bytes);
}

TEST_F(FileJobTest, ByteOrderMarkIsKeptOnlyWhenTheSourceHasOne) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  for (bool with_mark : {true, false}) {
    SCOPED_TRACE(with_mark);
    fs::path source = folder_ / "doc.txt";
    fs::path target = folder_ / "out.txt";
    Write(source, (with_mark ? std::string("\xFF\xFE") : std::string()) + Utf16Bytes(u"Text."));
    ASSERT_EQ(core_.File(13, source.string(), target.string()), 0);
    std::string out = Read(target);
    ASSERT_GE(out.size(), 4u);
    EXPECT_EQ(out.substr(0, 2) == "\xFF\xFE", with_mark);
    // A file job records no spans: the text holds no zero unit, which would
    // start the span tail.
    std::string text = out.substr(with_mark ? 2 : 0);
    ASSERT_EQ(text.size() % 2, 0u);
    EXPECT_FALSE(text.empty());
    for (size_t i = 0; i < text.size(); i += 2) {
      EXPECT_FALSE(text[i] == 0 && text[i + 1] == 0) << "zero unit at " << i;
    }
  }
}

class ClipboardJobTest : public VeskExportsTest {
 protected:
  void TearDown() override {
    platform::SetClipboardHeldElsewhere(false);
    if (platform::OpenClipboard()) {
      platform::EmptyClipboard();
      platform::CloseClipboard();
    }
    VeskExportsTest::TearDown();
  }
  void PutText(const std::u16string& text) {
    ASSERT_TRUE(platform::OpenClipboard());
    platform::EmptyClipboard();
    platform::SetClipboardData(13, UnicodeBlock(text));
    platform::CloseClipboard();
  }
  std::u16string ClipboardText() {
    std::u16string text;
    if (!platform::OpenClipboard()) return text;
    HGLOBAL block = platform::GetClipboardData(13);
    if (block != nullptr) text = ParseOutput(block, false).units;
    platform::CloseClipboard();
    return text;
  }
};

TEST_F(ClipboardJobTest, FailuresAnswerTheirCodesAndKeepTheClipboard) {
  ASSERT_EQ(core_.Init(OneDictionary()), 0);
  // No text on the clipboard.
  ASSERT_TRUE(platform::OpenClipboard());
  platform::EmptyClipboard();
  platform::CloseClipboard();
  EXPECT_EQ(core_.Clipboard(13), 0x1008);
  // Held by another program.
  PutText(u"Held text.");
  platform::SetClipboardHeldElsewhere(true);
  EXPECT_EQ(core_.Clipboard(13), 0x1007);
  platform::SetClipboardHeldElsewhere(false);
  EXPECT_EQ(ClipboardText(), u"Held text.");
  // Listed without data.
  platform::ListClipboardFormatWithoutData(13);
  EXPECT_EQ(core_.Clipboard(13), 0x1005);
}

TEST_F(ClipboardJobTest, TranslationReplacesTheClipboardText) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 0, kVeskRecordSpans), 0);
  PutText(u"Clipboard text.");
  ASSERT_EQ(core_.Clipboard(13), 0);
  // Spans belong to memory jobs: the clipboard gets the text alone, and
  // every byte after it is zero (no span tables).
  EXPECT_EQ(ClipboardText(), u"Clipboard text.");
  ASSERT_TRUE(platform::OpenClipboard());
  HGLOBAL block = platform::GetClipboardData(13);
  ASSERT_NE(block, nullptr);
  size_t size = platform::GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(platform::GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  const size_t text_bytes = 2 * std::u16string(u"Clipboard text.").size();
  ASSERT_GE(size, text_bytes + 2);
  for (size_t i = text_bytes; i < size; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  platform::GlobalUnlock(block);
  platform::CloseClipboard();
}

TEST_F(ClipboardJobTest, ASuppressedJobLeavesTheClipboardAsItWas) {
  ASSERT_EQ(core_.Init(OneDictionary(), 0, 1), 0);
  PutText(u"Clipboard text stays.");
  EXPECT_EQ(core_.Clipboard(13), 0);
  EXPECT_EQ(ClipboardText(), u"Clipboard text stays.");
}

bool hold_clipboard_now = false;
int32_t HoldClipboard(int32_t) {
  if (hold_clipboard_now) platform::SetClipboardHeldElsewhere(true);
  return 0;
}

TEST_F(ClipboardJobTest, AJobThatCannotCommitLeavesTheClipboardAsItWas) {
  // A name no dictionary knows is transcribed: "Jojo" is "Джоджо", so the
  // translation is longer than its text.
  ASSERT_EQ(core_.Init(OneDictionary(), 1, 0, 0, HoldClipboard), 0);
  const std::u16string original = u"First Jojo. Second Jojo.";
  // Another program takes the clipboard while the job runs.
  PutText(original);
  hold_clipboard_now = true;
  EXPECT_EQ(core_.Clipboard(13), 0x1004);
  hold_clipboard_now = false;
  platform::SetClipboardHeldElsewhere(false);
  EXPECT_EQ(ClipboardText(), original);
  // The translation cannot be written: it needs a larger block than the
  // input's, and no block that large is granted.
  PutText(original);
  ASSERT_EQ(core_.Clipboard(13), 0);
  ASSERT_GT(ClipboardText().size(), original.size()) << "the translation must be the longer";
  PutText(original);
  platform::SetGlobalBlockLimit(2 * original.size() + 2);
  EXPECT_EQ(core_.Clipboard(13), 0x1004);
  platform::SetGlobalBlockLimit(platform::kMaxGlobalBlockSize);
  EXPECT_EQ(ClipboardText(), original);
}

}  // namespace
