// The engine's road with the real translation core, loaded from the program
// folder the way the server loads it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/alternative_words.h"
#include "server/engine/core_binding.h"
#include "server/engine/engine_lock.h"
#include "server/engine/job_workers.h"
#include "server/engine/piece_translation.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/kembrit_exception.h"
#include "server/support/xml_toolkit.h"

namespace maravel {
namespace {

using test_host::BinFolder;
using test_host::CoreFolderTest;
using test_host::MemorySource;
using test_host::Owned;
using test_host::RecordingSink;
using test_host::RunJob;

std::u16string Item(std::u16string_view name, std::u16string_view value) {
  return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
         u"</t:Option>";
}

RequestOptions Options(const std::u16string& text) {
  RequestOptions options;
  options.Load(text);
  return options;
}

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
