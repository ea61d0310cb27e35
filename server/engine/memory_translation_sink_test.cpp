/*
 * Checks the sink by writing fragments to it, taking the joined text and polling the event. The
 * cases cover where a fragment is cut, what is dropped as empty, the order of copied and moved
 * fragments, and that a take leaves the sink empty but usable. The event is expected to be
 * signalled by Done and to stay unset after successful writes.
 */
#include "server/engine/memory_translation_sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bstr.h"
#include "platform/sync.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/threads/event.h"

namespace maravel {
namespace {

using test_host::Owned;

// A timeout of 0 makes this a poll: it answers at once and cannot hang a test whose event is never
// set.
bool Signalled(platform::HANDLE event) {
  return platform::WaitForSingleObject(event, 0) == platform::kWaitObject0;
}

// The string TakeText makes belongs to the caller, so it is copied and then freed here.
std::u16string Take(MemoryTranslationSink* sink) {
  BSTR text = nullptr;
  EXPECT_EQ(sink->TakeText(&text), platform::kSOk);
  std::u16string taken(platform::BstrView(text));
  platform::SysFreeString(text);
  return taken;
}

TEST(MemoryTranslationSinkTest, CollectsFragmentsUpToTheirFirstZero) {
  Event done;
  Owned<MemoryTranslationSink> sink(done.Handle());
  // The length is given because the constructor would otherwise stop at the zero: 3 units of
  // "<b>", the zero and 6 of "hidden" make 10.
  const std::u16string with_zero(u"<b>\0hidden", 10);
  BSTR first =
      platform::SysAllocStringLen(with_zero.data(), static_cast<uint32_t>(with_zero.size()));
  BSTR second = platform::SysAllocString(u"<Translation>x</Translation>\n");
  EXPECT_EQ(sink->WriteText(first), platform::kSOk);
  // A null BSTR counts as empty text: the call succeeds and adds nothing.
  EXPECT_EQ(sink->WriteText(nullptr), platform::kSOk);
  EXPECT_EQ(sink->WriteText(second), platform::kSOk);
  platform::SysFreeString(first);
  platform::SysFreeString(second);
  EXPECT_FALSE(Signalled(done.Handle()));
  EXPECT_EQ(Take(sink.get()), u"<b><Translation>x</Translation>\n");
  // Taking empties what was collected.
  EXPECT_EQ(Take(sink.get()), u"");
  EXPECT_EQ(sink->TakeText(nullptr), platform::kEFail);
}

TEST(MemoryTranslationSinkTest, TakesWhatWasWrittenSinceTheLastTake) {
  const struct {
    const char* name;
    std::vector<std::u16string> written;
    std::u16string taken;
  } kCases[] = {
      {"nothing", {}, u""},
      {"one fragment", {u"<Translation>a</Translation>\n"}, u"<Translation>a</Translation>\n"},
      {"empty fragments are nothing", {u"", u"x", u""}, u"x"},
      {"several fragments in order", {u"a", u"bc", u"", u"d"}, u"abcd"},
      {"a long one", {std::u16string(70000, u'\u0416')}, std::u16string(70000, u'\u0416')},
  };
  Event done;
  // One sink serves all cases, so text left behind by one take would show up in the next case.
  Owned<MemoryTranslationSink> sink(done.Handle());
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::u16string& fragment : c.written) {
      BSTR text =
          platform::SysAllocStringLen(fragment.data(), static_cast<uint32_t>(fragment.size()));
      EXPECT_EQ(sink->WriteText(text), platform::kSOk);
      platform::SysFreeString(text);
    }
    EXPECT_EQ(Take(sink.get()), c.taken);
  }
}

TEST(MemoryTranslationSinkTest, TakenFragmentsJoinWrittenOnes) {
  Event done;
  Owned<MemoryTranslationSink> sink(done.Handle());
  BSTR written = platform::SysAllocString(u"<a>");
  EXPECT_EQ(sink->WriteText(written), platform::kSOk);
  platform::SysFreeString(written);
  EXPECT_EQ(sink->TakeFragment(u"<b>"), platform::kSOk);
  // An empty fragment is accepted but not kept, as with WriteText.
  EXPECT_EQ(sink->TakeFragment(u""), platform::kSOk);
  EXPECT_EQ(sink->TakeFragment(u"<c>"), platform::kSOk);
  EXPECT_EQ(Take(sink.get()), u"<a><b><c>");
  // The sink goes on collecting after a take, and "<d>" comes back without the earlier text.
  EXPECT_EQ(sink->TakeFragment(u"<d>"), platform::kSOk);
  EXPECT_EQ(Take(sink.get()), u"<d>");
  EXPECT_FALSE(Signalled(done.Handle()));
}

TEST(MemoryTranslationSinkTest, DoneSignalsTheEventWhateverTheOutcome) {
  for (BYTE success : {BYTE{1}, BYTE{0}}) {
    SCOPED_TRACE(static_cast<int>(success));
    // Each round has its own event, so the signal of the first cannot satisfy the check of the
    // second.
    Event done;
    Owned<MemoryTranslationSink> sink(done.Handle());
    EXPECT_EQ(sink->Done(success), platform::kSOk);
    EXPECT_TRUE(Signalled(done.Handle()));
  }
}

TEST(MemoryTranslationSinkTest, DoneWithoutAnEventIsRefused) {
  // Only Done needs the event on this path; collecting and taking text work without one.
  Owned<MemoryTranslationSink> sink(nullptr);
  EXPECT_EQ(sink->Done(1), platform::kEInvalidArg);
  BSTR text = platform::SysAllocString(u"x");
  EXPECT_EQ(sink->WriteText(text), platform::kSOk);
  platform::SysFreeString(text);
  EXPECT_EQ(Take(sink.get()), u"x");
}

}  // namespace
}  // namespace maravel
