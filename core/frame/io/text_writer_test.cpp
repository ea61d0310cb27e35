/*
 * Tests a text writer's buffering, its error state, its exchange of items between two lists and
 * the installed job writer, by way of a subclass that adds nothing to the bytes. Bytes wait in the
 * writer's buffer until it overflows or is flushed, so the tests look at the stream before and
 * after FlushWriter.
 */
#include "core/frame/io/text_writer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/io/memory_stream.h"
#include "core/frame/io/text_input.h"

namespace vesk {
namespace {

// A writer that writes each word's bytes as they are.
class RawWriter : public TextWriter {
 public:
  RawWriter(Stream* output, const MarkupKindSet& kinds) : TextWriter(output, kinds) {}
  void PutWord(std::string_view word, MarkupItem* items, uint16_t) override {
    PutString(word);
    // The items are handed over with the word, so an override that has no use for them still has
    // to free them.
    FreeItems(items);
  }
  void PutItems(MarkupItem* items) override { FreeItems(items); }
};

// Gives a null head for no kinds; the caller frees the chain.
MarkupItem* Chain(const std::vector<uint8_t>& kinds) {
  MarkupItem* head = nullptr;
  for (uint8_t k : kinds) AppendItem(head, NewItem(k, 0));
  return head;
}

std::vector<uint8_t> Kinds(const MarkupItem* list) {
  std::vector<uint8_t> kinds;
  for (; list != nullptr; list = list->next) kinds.push_back(list->kind);
  return kinds;
}

TEST(TextWriterTest, PutBytesFlushesWholeBuffersOnly) {
  struct Case {
    size_t before, put, reaching_stream, left;
  };
  // First row: 100 + 25000 = 25100 bytes overflow the 10240-byte buffer twice, so 20480 reach the
  // stream and 4620 stay buffered.
  const Case cases[] = {
      {100, 25000, 20480, 4620},
      {0, 10240, 0, 10240},  // exactly full: no flush yet
      {10240, 1, 10240, 1},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(16);
    RawWriter writer(out.get(), MarkupKindSet());
    std::string bytes(c.before + c.put, 'x');
    // 10240 is no multiple of 26, so a buffer lost or written twice would shift the letters and
    // fail the last comparison.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    writer.PutBytes(bytes.data(), c.before);
    writer.PutBytes(bytes.data() + c.before, c.put);
    EXPECT_EQ(static_cast<size_t>(out->GetSize()), c.reaching_stream);
    EXPECT_EQ(writer.buffered(), c.left);
    EXPECT_EQ(writer.OutputPosition(), static_cast<int64_t>(c.before + c.put));
    writer.FlushWriter();
    ASSERT_EQ(static_cast<size_t>(out->GetSize()), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out->data()), bytes.size()), bytes);
  }
}

TEST(TextWriterTest, AFailingStreamSetsTheOutputState) {
  SetTextIoState(kTextIoOk);
  StreamPtr<MemoryStream> out = NewMemoryStream(0, 4);  // fixed, too small
  RawWriter writer(out.get(), MarkupKindSet());
  writer.PutString("more than four bytes");
  // The 20 bytes still fit the buffer; the stream refuses them only at the flush.
  EXPECT_EQ(g_text_input.text_io_state, kTextIoOk);
  writer.FlushWriter();
  EXPECT_EQ(g_text_input.text_io_state, kTextIoOutputFailed);
  // The state is global: left as failed, it would carry over into later tests.
  SetTextIoState(kTextIoOk);
}

TEST(TextWriterTest, ExchangeItemsKeepsTheWritersKindsAtTheirPosition) {
  struct Case {
    std::vector<uint8_t> kinds, a, b, a_after, b_after;
  };
  // Second row: the writer has kinds 4 and 5, so 5 leaves a for the end of b and 4 leaves b for
  // the end of a, while 1 and 2 stay.
  const Case cases[] = {
      {{1}, {1, 2}, {3}, {2}, {3, 1}},
      {{4, 5}, {5, 1}, {4, 2}, {1, 4}, {2, 5}},
      {{4}, {}, {4}, {4}, {}},
      {{}, {1}, {2}, {1}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.a) + " " + ::testing::PrintToString(c.b));
    MarkupKindSet kinds;
    for (uint8_t k : c.kinds) kinds.set(k);
    RawWriter writer(nullptr, kinds);
    MarkupItem* a = Chain(c.a);
    MarkupItem* b = Chain(c.b);
    writer.ExchangeItems(a, b);
    EXPECT_EQ(Kinds(a), c.a_after);
    EXPECT_EQ(Kinds(b), c.b_after);
    FreeItems(a);
    FreeItems(b);
  }
}

TEST(TextWriterTest, JobWriterIsInstalledAndDestroyedOnce) {
  EXPECT_EQ(JobWriter(), nullptr);
  InstallJobWriter(std::make_unique<RawWriter>(nullptr, MarkupKindSet()));
  EXPECT_NE(JobWriter(), nullptr);
  DestroyJobWriter(false);
  EXPECT_EQ(JobWriter(), nullptr);
  DestroyJobWriter(false);  // nothing left: harmless
}

}  // namespace
}  // namespace vesk
