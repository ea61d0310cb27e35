#include "core/frame/context.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/io/format_hooks.h"
#include "platform/clipboard.h"
#include "platform/testing/temp_folder.h"

namespace vesk {
namespace {

// The core is linked into this program, whose folder holds no data files:
// its contexts read the build's.
class BuiltDataFolder : public ::testing::Environment {
 public:
  void SetUp() override { SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/")); }
};
[[maybe_unused]] ::testing::Environment* const built_data_folder =
    ::testing::AddGlobalTestEnvironment(new BuiltDataFolder);

// A context without its linguistic data does not open, and its result
// names the file; the dictionaries are not opened at all.
TEST(ContextTest, MissingLinguisticDataFailsTheContextNamingTheFile) {
  platform::testing::TempFolder folder("vesk_context_data");
  ASSERT_TRUE(folder.ok());
  SetDataDirectory(Text255(folder.path() + "/"));
  const std::string list = std::string("no such dictionary") + '\0' + '\0';
  EXPECT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0x1040);
  EXPECT_EQ(g_context.context_open, 0);
  EXPECT_EQ(g_context.error_variable, 0x80041040u);
  EXPECT_EQ(dictionary_set.count, 0);
  SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/"));
  EXPECT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0x1030);
}

TEST(ContextTest, ClipboardFormatsMapToTheirDocumentTypes) {
  // The library load registered the two document formats.
  const uint32_t rtf = platform::RegisterClipboardFormat("Rich Text Format");
  const uint32_t html = platform::RegisterClipboardFormat("HTML Format");
  EXPECT_EQ(g_context.document_clipboard_formats[kDocumentRtf], rtf);
  EXPECT_EQ(g_context.document_clipboard_formats[kDocumentHtml], html);
  struct Case {
    uint32_t format;
    int type;
  };
  const Case cases[] = {
      {1, kDocumentPlainText},
      {13, kDocumentUnicodeText},
      {rtf, kDocumentRtf},
      {html, kDocumentHtml},
      // CF_OEMTEXT is the format of type 0 inside the core, yet no export
      // reads it.
      {7, kUnknownDocumentType},
      {0, kUnknownDocumentType},
      {2, kUnknownDocumentType},
      {0xFFFF, kUnknownDocumentType},
      {platform::RegisterClipboardFormat("Some Other Format"), kUnknownDocumentType},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(MapClipboardFormat(c.format), c.type);
  }
}

TEST(ContextTest, PathsAreCopiedCutTo255AndAtMostEight) {
  std::string list;
  const std::string long_path(300, 'p');
  list += long_path;
  list.push_back('\0');
  for (int i = 2; i <= 10; ++i) {
    list += "path" + std::to_string(i);
    list.push_back('\0');
  }
  list.push_back('\0');
  // No such dictionary exists: the context fails, the copied list stays.
  EXPECT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0x1030);
  const auto& paths = g_context.job_context.dictionary_paths;
  EXPECT_EQ(paths[0].str(), long_path.substr(0, 255));
  for (int i = 2; i <= 8; ++i) EXPECT_EQ(paths[i - 1].str(), "path" + std::to_string(i));
  // A shorter list leaves no entry of the longer one behind.
  const char two[] = "a_\0b_\0";
  EXPECT_EQ(InitContext(0, two, 0, 0, 0, 0, nullptr, 1), 0x1030);
  EXPECT_EQ(paths[0].str(), "a_");
  EXPECT_EQ(paths[1].str(), "b_");
  for (int i = 2; i < kMaxContextPaths; ++i) EXPECT_TRUE(paths[i].empty()) << i;
  EXPECT_EQ(g_context.context_open, 0);

}

// The first translation of `key` in dictionary `n` of the open context,
// "-" when it has none.
std::string FirstTranslation(const char* key, int n) {
  if (LookUpWord(dictionary_set, Text255(key), n) != kLookUpFound) return "-";
  UnpackedBlock source, translation;
  if (!NextTranslation(dictionary_set, source, translation)) return "-";
  std::string words;
  for (size_t w = 0; w < translation.block.word_count; ++w) {
    words += translation.block.words[w].text.view();
  }
  return words;
}

TEST(ContextTest, AReopenedContextReadsAgainOnlyTheFilesThatChanged) {
  namespace fs = std::filesystem;
  const fs::path fixtures = fs::path(VESK_BIN_DIR) / "testdata/frame_data";
  platform::testing::TempFolder folder("vesk_context_");
  ASSERT_TRUE(folder.ok());
  for (const char* name : {"first_ER.dic", "first_ER.NDH", "second_ER.dic", "second_ER.NDH"}) {
    fs::copy_file(fixtures / name, fs::path(folder.Host(name)));
  }
  // Past the tick of the file system's clock: a later write shows.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  SetSettledNsForTesting(0);
  const std::string list = folder.Host("first_") + '\0' + folder.Host("second_") + '\0' + '\0';
  const std::string kFirst = "\xEF\xE5\xF0\xE2\xFB\xE9";   // the first dictionary's word
  const std::string kSecond = "\xE2\xF2\xEE\xF0\xEE\xE9";  // the second's

  // A direction no dictionary has opens nothing, where the real one opens
  // these dictionaries.
  for (const uint8_t direction : {2, 7, 255}) {
    EXPECT_EQ(InitContext(direction, list.data(), 0, 0, 0, 0, nullptr, 1), 0x1030)
        << int{direction};
    EXPECT_EQ(g_context.context_open, 0);
  }
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(FirstTranslation("shared", 1), kFirst);
  EXPECT_EQ(FirstTranslation("shared", 2), kSecond);
  const uint64_t first_contents = dictionary_set.slots[0].index.contents_serial;
  const uint64_t second_contents = dictionary_set.slots[1].index.contents_serial;
  EXPECT_NE(first_contents, 0u);
  EXPECT_NE(first_contents, second_contents);
  const int64_t taken = RetainedContentsTaken();
  // Reopened as it was: every file's copy is taken, none read again.
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(RetainedContentsTaken(), taken + 4);
  // The first dictionary's answers came along with its files, and both
  // dictionaries are known to hold what they held.
  EXPECT_EQ(dictionary_set.slots[0].index.cache.count, 1u);
  EXPECT_EQ(dictionary_set.slots[0].index.contents_serial, first_contents);
  EXPECT_EQ(dictionary_set.slots[1].index.contents_serial, second_contents);
  EXPECT_EQ(FirstTranslation("shared", 1), kFirst);
  EXPECT_EQ(FirstTranslation("shared", 2), kSecond);
  EXPECT_EQ(CloseContext(), 1);

  // The first dictionary replaced between two contexts: its new contents
  // are read, the second's copies taken.
  for (const char* extension : {"ER.dic", "ER.NDH"}) {
    fs::copy_file(fs::path(folder.Host(std::string("second_") + extension)),
                  fs::path(folder.Host(std::string("first_") + extension)),
                  fs::copy_options::overwrite_existing);
  }
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(RetainedContentsTaken(), taken + 6);
  // The replaced dictionary's answers were left behind; the other's came.
  EXPECT_EQ(dictionary_set.slots[0].index.cache.count, 0u);
  EXPECT_EQ(dictionary_set.slots[1].index.cache.count, 1u);
  EXPECT_NE(dictionary_set.slots[0].index.contents_serial, first_contents);
  EXPECT_NE(dictionary_set.slots[0].index.contents_serial, second_contents);
  EXPECT_EQ(dictionary_set.slots[1].index.contents_serial, second_contents);
  EXPECT_EQ(FirstTranslation("shared", 1), kSecond);
  EXPECT_EQ(FirstTranslation("shared", 2), kSecond);
  EXPECT_EQ(CloseContext(), 1);

  // A dictionary gone since: the context fails as it always did (the
  // first dictionary's copies were taken), and nothing kept is left over
  // for a later context.
  fs::remove(fs::path(folder.Host("second_ER.dic")));
  EXPECT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0x1031);
  EXPECT_EQ(g_context.context_open, 0);
  EXPECT_EQ(RetainedContentsTaken(), taken + 8);
  fs::copy_file(fixtures / "second_ER.dic", fs::path(folder.Host("second_ER.dic")));
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(RetainedContentsTaken(), taken + 8);
  EXPECT_EQ(FirstTranslation("shared", 2), kSecond);
  EXPECT_EQ(CloseContext(), 1);
  DropRetainedFiles();
  SetSettledNsForTesting(kSettledNs);
}

// The linguistic data is read by the first context of the process and
// kept for the next ones, whichever thread opens them, as long as its
// files stay as they were read; a changed, replaced or missing file is read
// again, and so is every file of another direction.
TEST(ContextTest, TheLinguisticDataIsReadOnceAndKeptWhileItsFilesStayAsTheyWere) {
  namespace fs = std::filesystem;
  const fs::path built(VESK_BIN_DIR);
  platform::testing::TempFolder data("vesk_kept_data_");
  ASSERT_TRUE(data.ok());
  const char* const kFiles[] = {"flex0.dat",  "irve0.dat",  "armok.dat", "tabmv.dat",
                                "upper.dat",  "armokw.dat", "armoks.dat"};
  for (const char* name : kFiles) {
    fs::copy_file(built / name, fs::path(data.Host(name)));
    fs::copy_file(built / (std::string(name) + ".sum"), fs::path(data.Host(name)) += ".sum");
  }
  for (const char* name : {"first_ER.dic", "first_ER.NDH", "fourth_RE.dic", "fourth_RE.NDH"}) {
    fs::copy_file(built / "testdata/frame_data" / name, fs::path(data.Host(name)));
  }
  // Past the tick of the file system's clock: a later write shows.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  SetSettledNsForTesting(0);
  SetDataDirectory(Text255(data.path() + "/"));
  const std::string list = data.Host("first_") + '\0' + '\0';
  const std::string russian_list = data.Host("fourth_") + '\0' + '\0';
  // By direction: English to Russian, Russian to English.
  const std::string* const lists[] = {&list, &russian_list};
  auto open = [&](uint8_t direction) {
    const std::string& dictionaries = *lists[direction];
    const int32_t result = InitContext(direction, dictionaries.data(), 0, 0, 0, 0, nullptr, 1);
    CloseContext();
    return result;
  };
  auto rewrite = [&](const char* name) {
    fs::copy_file(built / name, fs::path(data.Host(name)), fs::copy_options::overwrite_existing);
  };
  struct Step {
    const char* what;
    std::function<void()> before;
    uint8_t direction;
    int32_t result;
    int64_t reads;  // loads that read the files
  };
  const Step steps[] = {
      {"the first context", [] {}, 0, 0, 1},
      {"the next context", [] {}, 0, 0, 0},
      {"a context on another thread",
       [&] { std::thread([&] { EXPECT_EQ(open(0), 0); }).join(); }, 0, 0, 0},
      {"a file written again", [&] { rewrite("armoks.dat"); }, 0, 0, 1},
      {"after it", [] {}, 0, 0, 0},
      // Every file is checked whichever the direction.
      {"a file of the other direction written", [&] { rewrite("armok.dat"); }, 0, 0, 1},
      {"the other direction", [] {}, 1, 0, 1},
      {"back again", [] {}, 0, 0, 1},
      {"a file gone", [&] { fs::remove(fs::path(data.Host("armokw.dat"))); }, 0, 0x1045, 1},
      {"still gone", [] {}, 0, 0x1045, 1},
      {"back in its place", [&] { rewrite("armokw.dat"); }, 0, 0, 1},
      {"kept again", [] {}, 0, 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.before();
    const int64_t reads = LinguisticDataLoads();
    EXPECT_EQ(open(step.direction), step.result);
    EXPECT_EQ(LinguisticDataLoads() - reads, step.reads);
  }
  // The kept tables are the ones the first context read: a context takes
  // them where they are.
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  const std::string* endings = linguistic_data.endings.data();
  ASSERT_EQ(InitContext(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
  EXPECT_EQ(linguistic_data.endings.data(), endings);
  EXPECT_FALSE(linguistic_data.paradigms.empty());
  CloseContext();

  // Files changed shortly before their read are read again every time.
  SetSettledNsForTesting(kSettledNs);
  for (int i = 0; i < 2; ++i) {
    rewrite("flex0.dat");
    const int64_t reads = LinguisticDataLoads();
    EXPECT_EQ(open(0), 0);
    EXPECT_EQ(LinguisticDataLoads() - reads, 1);
  }
  FreeLinguisticData();
  DropRetainedFiles();
  SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/"));
}

int64_t consumed = 0;
int64_t InputConsumed() { return consumed; }

int32_t seen_percent = -1;
int32_t answer = 0;
int32_t RecordPercent(int32_t percent) {
  seen_percent = percent;
  return answer;
}

TEST(ContextTest, ProgressThunkPassesThePercentageOfTheInputConsumed) {
  FormatHooks saved_hooks = g_format_hooks;
  VeskProgressCallback saved_callback = g_context.job_context.progress_callback;
  g_format_hooks.input_pos_hook = InputConsumed;
  g_context.job_context.progress_callback = RecordPercent;
  struct Case {
    int64_t consumed;
    int64_t size;
    int32_t percent;
  };
  const Case cases[] = {
      {0, 200, 0},
      {50, 200, 25},
      {199, 200, 99},  // truncated, not rounded
      {200, 200, 100},
      {0, 1, 0},       // an empty input counts as one byte
      {30000000, 30000000, 100},  // no overflow on large inputs
      {15000000, 30000000, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.consumed);
    consumed = c.consumed;
    g_format_hooks.input_size = c.size;
    for (int32_t stop : {0, 1, -1}) {
      answer = stop;
      seen_percent = -1;
      EXPECT_EQ(ProgressThunk(), stop != 0);
      EXPECT_EQ(seen_percent, c.percent);
    }
  }
  EXPECT_FALSE(NoProgress());
  g_context.job_context.progress_callback = saved_callback;
  g_format_hooks = saved_hooks;
}

}  // namespace
}  // namespace vesk
