/*
 * Runs translation, scan and browse jobs against a scripted core and recording host objects, then
 * checks what reached the host: the fragments, the number of reads and the Done calls. The script
 * fails a piece by how its text begins, so many tests steer the outcome through the pieces alone.
 * RunJob gives back the worker's final state, which is checked next to the Done value because the
 * two can part.
 */
#include "server/engine/job_workers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/dictionary_browsing.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {
namespace {

using fake_core::MakeBlock;
using fake_core::Utf16Bytes;
using test_host::CoreFolderTest;
using test_host::MemorySource;
using test_host::Owned;
using test_host::RecordingCallback;
using test_host::RecordingSink;
using test_host::RunJob;

std::u16string Translated(const std::u16string& text) {
  return u"<Translation>" + text + u"</Translation>\n";
}

// A search backwards from position 0 can match only at the start, so this is a prefix test. The
// fragment may go on with a translation after its errors.
bool HasErrors(const std::u16string& fragment) { return fragment.rfind(u"<Errors>", 0) == 0; }

class JobWorkersTest : public CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    LoadFakeCore();
    // Each piece comes back in capitals, unless it begins with "fail".
    script_.translate = [](const std::u16string& input, platform::HGLOBAL* output) {
      // A result other than 0 is a failure, and no output is stored. The code comes back in
      // hexadecimal in the message "hresult = 1005".
      if (input.rfind(u"fail", 0) == 0) return 0x1005;
      // Only a to z change. The block gets a closing zero unit, so "one" is stored as the four
      // units O, N, E and 0.
      std::u16string upper = input;
      for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
      }
      *output = MakeBlock(Utf16Bytes(upper + u'\0'));
      return 0;
    };
  }

  int32_t Translate(MemorySource* source, RecordingSink* sink, const std::u16string& options = u"") {
    return RunJob(new VESKEngineTranslationThread(options, source, sink));
  }
};

// A single failure costs only its own piece: the third fragment carries the error and then the
// source text unchanged, and the job still counts as a success.
TEST_F(JobWorkersTest, SevenPiecesWhoseThirdFails) {
  Owned<MemorySource> source(
      std::vector<std::u16string>{u"one", u"two", u"fail three", u"four", u"five", u"six", u"seven"});
  Owned<RecordingSink> sink;
  // Taken before the job, so that only the loads the job itself causes are compared.
  int loads_before = script_.loads.load();
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFinished);
  ASSERT_EQ(sink->fragments.size(), 7u);
  EXPECT_EQ(sink->fragments[0], Translated(u"ONE"));
  EXPECT_EQ(sink->fragments[1], Translated(u"TWO"));
  EXPECT_EQ(sink->fragments[2],
            u"<Errors>System error, hresult = 1005.</Errors>\n" + Translated(u"fail three"));
  // The core was loaded afresh and the later pieces translate on it.
  EXPECT_EQ(script_.loads.load(), loads_before + 1);
  EXPECT_EQ(sink->fragments[3], Translated(u"FOUR"));
  EXPECT_EQ(sink->fragments[6], Translated(u"SEVEN"));
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  // Seven pieces and the empty one that ends the input.
  EXPECT_EQ(source->reads(), 8);
}

// The fifth fragment is still written with its errors. The stop is noticed only when the next
// piece reaches the translation step, which gives six reads but five calls of the core.
TEST_F(JobWorkersTest, FifthFailureStopsTheJob) {
  Owned<MemorySource> source(std::vector<std::u16string>(7, u"fail"));
  Owned<RecordingSink> sink;
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFailed);
  ASSERT_EQ(sink->fragments.size(), 5u);
  for (const std::u16string& fragment : sink->fragments) EXPECT_TRUE(HasErrors(fragment));
  // The sixth piece is read but not translated.
  EXPECT_EQ(source->reads(), 6);
  EXPECT_EQ(script_.translate_calls.load(), 5);
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

TEST_F(JobWorkersTest, FailedReopenEndsTheJobWithoutReadingFurther) {
  Owned<MemorySource> source(std::vector<std::u16string>{u"one", u"fail", u"three", u"four"});
  Owned<RecordingSink> sink;
  // `inner` copies the present script before it is replaced; calling `script_.translate` from the
  // new one would call itself without end.
  script_.translate = [inner = script_.translate, this](const std::u16string& input,
                                                         platform::HGLOBAL* output) {
    // Armed during the failing call, when the job's first open is already over, so that the reopen
    // is what meets it.
    if (input == u"fail") script_.init_failures_left = 1;  // the reopen will fail
    return inner(input, output);
  };
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFailed);
  ASSERT_EQ(sink->fragments.size(), 2u);
  EXPECT_TRUE(HasErrors(sink->fragments[1]));
  // Here the job ends right after the second fragment is written, so no third piece is read,
  // unlike the stop after five failures.
  EXPECT_EQ(source->reads(), 2);
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

// An ended input is a success however it ends, even by a failed read. In the second row reads 0 to
// 2 give "a", "b" and "c" and read 3 fails: four reads, three fragments and Done(1).
TEST_F(JobWorkersTest, HowTheInputEnds) {
  const struct {
    const char* name;
    std::vector<std::u16string> pieces;
    // Counts reads from 0; -1 makes none of them fail.
    int fail_at;
    size_t fragments;
    int reads;
  } kCases[] = {
      {"empty first piece", {u""}, -1, 0, 1},
      {"three pieces then a failed read", {u"a", u"b", u"c", u"d"}, 3, 3, 4},
      {"pieces after an empty one are not read", {u"a", u"", u"c"}, -1, 1, 2},
      {"failed first read", {u"a"}, 0, 0, 1},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Owned<MemorySource> source(c.pieces, c.fail_at);
    Owned<RecordingSink> sink;
    EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFinished);
    EXPECT_EQ(sink->fragments.size(), c.fragments);
    EXPECT_EQ(source->reads(), c.reads);
    EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  }
}

TEST_F(JobWorkersTest, FailedWriteEndsTheJob) {
  Owned<MemorySource> source(std::vector<std::u16string>{u"a", u"b", u"c"});
  Owned<RecordingSink> sink;
  // Writes count from 0, so "a" is recorded and the write of "b" fails. That makes two reads, and
  // "c" is left unread.
  sink->fail_write_at = 1;
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFailed);
  EXPECT_EQ(sink->fragments.size(), 1u);
  EXPECT_EQ(source->reads(), 2);
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

TEST_F(JobWorkersTest, RequestThatCannotOpenReadsNothing) {
  LoadNoCore();
  Owned<MemorySource> source(std::vector<std::u16string>{u"a"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFailed);
  EXPECT_EQ(source->reads(), 0);
  // There is no errors fragment either: one is written only for a CoreDataException that has a
  // message.
  EXPECT_TRUE(sink->fragments.empty());
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

TEST_F(JobWorkersTest, MissingSourceOrSink) {
  Owned<RecordingSink> sink;
  // The null source throws inside the read, which turns it into the end of the input. The job
  // finishes with nothing translated.
  EXPECT_EQ(Translate(nullptr, sink.get()), kThreadFinished);
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  Owned<MemorySource> source(std::vector<std::u16string>{u"a"});
  // A sink argument that is no sink: the job fails without completion.
  EXPECT_EQ(RunJob(new VESKEngineTranslationThread(u"", source.get(), source.get())),
            kThreadFailed);
  // The missing sink is noticed only at the first write, after one piece was read. Done needs the
  // same pointer and throws too, so nobody is told of the end.
  EXPECT_EQ(source->reads(), 1);
}

TEST_F(JobWorkersTest, DoneComesAfterTheLockIsReleased) {
  Owned<MemorySource> source(std::vector<std::u16string>{u"first"});
  Owned<MemorySource> next_source(std::vector<std::u16string>{u"second"});
  Owned<RecordingSink> sink;
  Owned<RecordingSink> next_sink;
  // The host starts its next request from inside Done; with the lock still
  // held by the first job this would never end.
  sink->on_done = [&] {
    EXPECT_EQ(script_.close_calls.load(), 1);
    // This runs inside the first job's Done and waits for the second job, which needs the engine
    // lock for itself.
    RunJob(new VESKEngineTranslationThread(u"", next_source.get(), next_sink.get()));
  };
  EXPECT_EQ(Translate(source.get(), sink.get()), kThreadFinished);
  EXPECT_EQ(next_sink->fragments, std::vector<std::u16string>{Translated(u"SECOND")});
  EXPECT_EQ(next_sink->done, std::vector<BYTE>{1});
}

TEST_F(JobWorkersTest, BrowseCompletionComesAfterTheLockIsReleased) {
  Owned<RecordingCallback> callback;
  Owned<MemorySource> next_source(std::vector<std::u16string>{u"next"});
  Owned<RecordingSink> next_sink;
  callback->on_done = [&] {
    // As many closes as opens means that no context of the browse job is still open when Done
    // arrives.
    EXPECT_EQ(script_.close_calls.load(), script_.init_calls.load());
    RunJob(new VESKEngineTranslationThread(u"", next_source.get(), next_sink.get()));
  };
  // Whatever the search finds, the job ends with one completion.
  RunJob(new VESKEngineBrowseThread(u"", u"", callback.get()));
  // The worker's state is not checked, since only the single completion matters here.
  EXPECT_EQ(callback->done.size(), 1u);
  EXPECT_EQ(next_sink->fragments, std::vector<std::u16string>{Translated(u"NEXT")});
}

// The empty fourth piece ends the input, so "d" is never read: four reads, three results.
TEST_F(JobWorkersTest, ScanWritesOneEmptyResultPerPiece) {
  Owned<MemorySource> source(std::vector<std::u16string>{u"a", u"b", u"c", u"", u"d"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(RunJob(new VeskEngineScanSentencesThread(u"", source.get(), sink.get())),
            kThreadFinished);
  EXPECT_EQ(sink->fragments, std::vector<std::u16string>(3, u""));
  EXPECT_EQ(source->reads(), 4);
  EXPECT_EQ(sink->done, std::vector<BYTE>{1});
  // A full context was opened although nothing reached the core.
  EXPECT_EQ(script_.init_calls.load(), 1);
  EXPECT_EQ(script_.translate_calls.load(), 0);
}

// The scan's sink gets its Done(0) although the loop never ran.
TEST_F(JobWorkersTest, ScanThatCannotOpenReportsFailure) {
  LoadNoCore();
  Owned<MemorySource> source(std::vector<std::u16string>{u"a"});
  Owned<RecordingSink> sink;
  EXPECT_EQ(RunJob(new VeskEngineScanSentencesThread(u"", source.get(), sink.get())),
            kThreadFailed);
  EXPECT_EQ(source->reads(), 0);
  EXPECT_EQ(sink->done, std::vector<BYTE>{0});
}

// A browse job whose search writes the search text back as its one entry,
// or fails when asked to.
class EchoBrowseThread : public EngineBrowseThread {
 public:
  using EngineBrowseThread::EngineBrowseThread;

 protected:
  void Browse() override {
    // Thrown before Get, so no reference is held at that point.
    if (search_text_ == u"fail") throw StringException("search failed");
    IDictionaryBrowseCallback* callback = callback_.Get();
    platform::UniqueBstr entry(platform::SysAllocString(search_text_.c_str()));
    callback->WriteEntry(entry.get());
    // Get added a reference for this method, and it is given back by hand.
    callback->Release();
  }
};

// A plain test without the core's fixture is enough, because this worker's Run takes no engine
// lock.
TEST(EngineBrowseThreadTest, CompletionFollowsTheSearch) {
  Owned<RecordingCallback> callback;
  EXPECT_EQ(RunJob(new EchoBrowseThread(u"dog", callback.get())), kThreadFinished);
  EXPECT_EQ(callback->entries, std::vector<std::u16string>{u"dog"});
  EXPECT_EQ(callback->done, std::vector<BYTE>{1});
  // A second callback keeps the first job's Done(1) out of the list checked below.
  Owned<RecordingCallback> failing;
  EXPECT_EQ(RunJob(new EchoBrowseThread(u"fail", failing.get())), kThreadFailed);
  EXPECT_EQ(failing->done, std::vector<BYTE>{0});
}

}  // namespace
}  // namespace maravel
