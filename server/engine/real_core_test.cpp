// The engine's road with the real translation core, loaded from the program
// folder the way the server loads it.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/alternative_words.h"
#include "server/engine/core_binding.h"
#include "server/engine/engine_lock.h"
#include "server/engine/job_workers.h"
#include "server/engine/piece_translation.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/xml/xml_toolkit.h"

namespace maravel {
namespace {

using test_host::BinFolder;
using test_host::CoreFolderTest;
using test_host::Item;
using test_host::MemorySource;
using test_host::Options;
using test_host::Owned;
using test_host::RecordingSink;
using test_host::RunJob;

bool IsTranslation(const std::u16string& fragment) {
  return fragment.rfind(u"<Translation>", 0) == 0 &&
         fragment.find(u"</Translation>\n") != std::u16string::npos &&
         fragment.find(u"<Errors>") == std::u16string::npos;
}

class RealCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_host::UseDataFolder(BinFolder());
    ASSERT_TRUE(CoreBinding::Instance().loaded()) << "no core in " << BinFolder();
  }
  void TearDown() override { CoreBinding::Instance().Unload(); }
};

TEST_F(RealCoreTest, JobTranslatesEveryPiece) {
  Owned<MemorySource> source(
      std::vector<std::u16string>{u"The dog barks.", u"Cats\u00A0sleep\u2026", u"<b> & </b>"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(RunJob(new VESKEngineTranslationThread(u"", source.get(), sink.get())),
            kThreadFinished);
  ASSERT_EQ(sink->fragments.size(), 3u);
  for (const std::u16string& fragment : sink->fragments) {
    EXPECT_TRUE(IsTranslation(fragment)) << std::string(fragment.begin(), fragment.end());
  }
  // Markup characters never reach the fragment raw.
  EXPECT_EQ(sink->fragments[2].find(u"<b>"), std::u16string::npos);
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
}

TEST_F(RealCoreTest, JobsWhoseCoreLosesItsContext) {
  // Before the reads listed, the core is loaded afresh behind the request's
  // back, so the next piece meets a core without a context (4106).
  const struct {
    const char* name;
    std::vector<int> reloads;
    int32_t state;
    size_t fragments;
    std::vector<size_t> failed;
    BYTE done;
  } kCases[] = {
      {"the third of seven fails", {2}, kThreadFinished, 7, {2}, 1},
      {"every piece fails: the fifth failure stops", {0, 1, 2, 3, 4, 5, 6},
       kThreadFailed, 5, {0, 1, 2, 3, 4}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<MemorySource> source(std::vector<std::u16string>{
        u"One.", u"Two dogs.", u"Three & four.", u"Five.", u"Six.", u"Seven.", u"Eight."});
    std::vector<int> reloads = c.reloads;
    source->on_read = [reloads](int read) {
      if (std::find(reloads.begin(), reloads.end(), read) != reloads.end()) {
        CoreBinding::Instance().Reload();
      }
    };
    Owned<RecordingSink> sink;
    EXPECT_EQ(RunJob(new VESKEngineTranslationThread(u"", source.get(), sink.get())), c.state);
    ASSERT_EQ(sink->fragments.size(), c.fragments);
    for (size_t i = 0; i < sink->fragments.size(); ++i) {
      SCOPED_TRACE(i);
      bool should_fail =
          std::find(c.failed.begin(), c.failed.end(), i) != c.failed.end();
      if (should_fail) {
        EXPECT_EQ(sink->fragments[i].rfind(u"<Errors>System error, hresult = 100a.</Errors>\n", 0),
                  0u);
      } else {
        EXPECT_TRUE(IsTranslation(sink->fragments[i]));
      }
    }
    EXPECT_EQ(sink->done, std::vector<BYTE>{c.done});
  }
}

TEST_F(RealCoreTest, CorrespondenceFollowsTheTranslation) {
  EngineLock lock(Options(Item(u"CorrespondingWord", u"1")));
  bool stop = true;
  std::u16string fragment = lock.TranslatePiece(u"The dog barks.", stop);
  EXPECT_FALSE(stop);
  EXPECT_TRUE(IsTranslation(fragment));
  size_t end = fragment.find(u"</Translation>\n") + 15;
  std::u16string rest = fragment.substr(end);
  ASSERT_EQ(rest.rfind(u"<Correspondance>", 0), 0u);
  EXPECT_EQ(rest.substr(rest.size() - 18), u"</Correspondance>\n");
  // The source words, by their positions in the piece.
  EXPECT_EQ(GetXmlElement(rest, u"Source"),
            u"<W>0 3 0 0</W>\n<W>4 3 1 0</W>\n<W>8 5 2 0</W>\n");
  WordCorrespondence read;
  read.ReadXml(rest);
  EXPECT_EQ(read.sharedWords.size(), 3u);
}

TEST_F(RealCoreTest, FreshCoreAnswersNoContextUntilReopened) {
  // A core loaded afresh has no context.
  std::u16string text = u"x";
  platform::HGLOBAL input = platform::GlobalAlloc(platform::kGPtr, 4);
  std::memcpy(platform::GlobalLock(input), text.data(), 2);
  platform::GlobalUnlock(input);
  platform::HGLOBAL output = nullptr;
  EXPECT_EQ(CoreBinding::Instance().translate_mem()(13, input, &output), kVeskNoContext);
  EXPECT_EQ(output, nullptr);
  platform::GlobalFree(input);

  EngineLock lock(Options(Item(u"UILanguage", u"en")));
  bool stop = false;
  ASSERT_TRUE(IsTranslation(lock.TranslatePiece(u"one", stop)));
  // The core loses its state under the request: the next piece fails with
  // 4106, and the pieces after it translate on a fresh core.
  CoreBinding::Instance().Reload();
  EXPECT_EQ(lock.TranslatePiece(u"two & three", stop),
            u"<Errors>System error, hresult = 100a.</Errors>\n"
            u"<Translation>two &amp; three</Translation>\n");
  EXPECT_FALSE(stop);
  EXPECT_TRUE(lock.ContextOpen());
  EXPECT_EQ(lock.request()->failure_count(), 1);
  for (const char16_t* piece : {u"four", u"five"}) {
    SCOPED_TRACE(std::string(piece, piece + 4));
    EXPECT_TRUE(IsTranslation(lock.TranslatePiece(piece, stop)));
  }
}

TEST_F(RealCoreTest, AlternativesAlwaysHoldTheHostsWord) {
  IntermediateTranslationRecord record;
  record.ReadXml(
      u"<t:sourceText>The dog.</t:sourceText><Translation>The dog.</Translation><index>0</index>"
      u"<Correspondance><Shared><E></E>\n</Shared>\n<Source><W>4 3 0 0</W>\n</Source>\n"
      u"<Trans><W>4 3 0 0</W>\n</Trans>\n</Correspondance>\n");
  EngineLock lock(Options(u""));
  std::u16string answer = lock.AlternateWords(record);
  EXPECT_EQ(answer.rfind(u"<A>dog</A>\n", 0), 0u);
}

// The real core with its data and general dictionary, copied into a data
// folder of the test's own, so that the test may take pieces of it away.
TEST_F(RealCoreTest, AlternativesOfAWordTheCoreMarks) {
  // The host translates with word correspondence, then asks about one word
  // of its translation, handing back what it got: "light" has a noun and an
  // adjective reading, so the core marks the word it chose.
  const std::u16string source = u"Give me the light.";
  std::u16string fragment;
  {
    EngineLock lock(Options(Item(u"CorrespondingWord", u"1")));
    bool stop = false;
    fragment = lock.TranslatePiece(source, stop);
  }
  ASSERT_TRUE(IsTranslation(fragment));
  IntermediateTranslationRecord record;
  record.ReadXml(u"<t:sourceText>" + XmlEscape(source, false, nullptr, true) + u"</t:sourceText>" +
                 fragment + u"<index>3</index>");
  const WordSpan* shown = nullptr;
  for (const WordSpan& span : record.correspondence.translationWords) {
    if (span.index == 3) shown = &span;
  }
  ASSERT_NE(shown, nullptr) << "no translated word for \"light\"";
  const std::u16string word = record.translationText.substr(shown->position, shown->length);

  EngineLock lock(Options(u""));
  const std::u16string answer = lock.AlternateWords(record);
  std::vector<std::u16string> alternatives;
  for (int position = 0;;) {
    std::u16string item = FindXmlElement(answer, u"A", position);
    if (position < 0) break;
    alternatives.push_back(item);
  }
  // The word as the host shows it, then the core's other choices, each once.
  ASSERT_GE(alternatives.size(), 2u) << std::string(answer.begin(), answer.end());
  EXPECT_EQ(alternatives[0], word);
  for (size_t i = 0; i < alternatives.size(); ++i) {
    EXPECT_FALSE(alternatives[i].empty());
    for (size_t j = i + 1; j < alternatives.size(); ++j) {
      EXPECT_NE(alternatives[i], alternatives[j]);
    }
  }
  // The request's context was switched to the alternatives mode.
  EXPECT_TRUE(lock.ContextOpen());
}

class RealCoreCopyTest : public CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(BinFolder())) {
      // The data files and their check files.
      if (entry.path().extension() == ".dat" || entry.path().string().ends_with(".dat.sum")) {
        fs::copy_file(entry.path(), folder_ / entry.path().filename());
      }
    }
    fs::copy(fs::path(BinFolder()) / "DIC", folder_ / "DIC");
    LoadCoreFrom(BinFolder());
  }
};

TEST_F(RealCoreCopyTest, FailedReopenEndsTheJobAfterTheFailedPiecesFragment) {
  // Before the second read the core is loaded afresh behind the request's
  // back (so that piece meets a core without a context) and something the
  // reopening needs is taken away.
  const struct {
    const char* name;
    const char* removed;
    const char16_t* message;
  } kCases[] = {
      {"general dictionary gone", "DIC", u"<Errors>System error, hresult = 100a.</Errors>\n"},
      {"core gone", "libvesk.so", u"<Errors>"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    if (!std::filesystem::exists(folder_ / "DIC")) {
      std::filesystem::copy(std::filesystem::path(BinFolder()) / "DIC", folder_ / "DIC");
    }
    if (!CoreBinding::Instance().loaded()) LoadCoreFrom(BinFolder());
    Owned<MemorySource> source(
        std::vector<std::u16string>{u"One.", u"Two & three.", u"Four.", u"Five."});
    const std::filesystem::path removed = folder_ / c.removed;
    source->on_read = [removed](int read) {
      if (read != 1) return;
      std::filesystem::remove_all(removed);
      CoreBinding::Instance().Reload();
    };
    Owned<RecordingSink> sink;
    EXPECT_EQ(RunJob(new VESKEngineTranslationThread(u"", source.get(), sink.get())),
              kThreadFailed);
    ASSERT_EQ(sink->fragments.size(), 2u);
    EXPECT_TRUE(IsTranslation(sink->fragments[0]));
    // The failed piece's fragment is still written: the message, then the
    // source.
    const std::u16string& failed = sink->fragments[1];
    EXPECT_EQ(failed.rfind(c.message, 0), 0u);
    EXPECT_NE(failed.find(u"<Translation>Two &amp; three.</Translation>\n"),
              std::u16string::npos);
    // No further piece is read.
    EXPECT_EQ(source->reads(), 2);
    EXPECT_EQ(sink->done, std::vector<BYTE>{0});
  }
}

class RealCoreWithoutDictionaryTest : public CoreFolderTest {};

TEST_F(RealCoreWithoutDictionaryTest, RequestThatCannotOpenEndsTheJob) {
  // The real core in a data folder without its general dictionary.
  LoadCoreFrom(BinFolder());
  ASSERT_TRUE(CoreBinding::Instance().loaded());
  fake_core::PublishScript(nullptr);
  Owned<MemorySource> source(std::vector<std::u16string>{u"a"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(RunJob(new VESKEngineTranslationThread(u"", source.get(), sink.get())),
            kThreadFailed);
  EXPECT_EQ(source->reads(), 0);
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

}  // namespace
}  // namespace maravel
