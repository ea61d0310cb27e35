/*
 * Checks how a span table records runs of positions and what it saves. AddSpan either answers with
 * the id of the last span or appends a new one, CloseSpan fills in a length left at 0, and
 * SaveSpanTable writes the entries out and leaves the table empty. The Saved helper therefore
 * changes the table it is given, so checks of count() that need the entries come before it.
 */
#include "core/frame/io/span_table.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/io/memory_stream.h"

namespace vesk {
namespace {

std::string Saved(SpanTable& t) {
  StreamPtr<GrowingMemoryStream> out = NewGrowingMemoryStream(4);
  EXPECT_TRUE(SaveSpanTable(t, *out));
  return std::string(reinterpret_cast<const char*>(out->data()), out->GetSize());
}

TEST(SpanTableTest, APositionInsideTheLastSpanBelongsToIt) {
  SpanTable t;
  InitSpanTable(t);
  ASSERT_EQ(AddSpan(t, 10, 5, 7), 7);
  struct Case {
    int64_t position;
    uint16_t result;
    size_t count;
  };
  // The cases share one table, so their order matters: 12, 14 and even the earlier 9 fall to span
  // 7, while 15 is the first position past 10 + 5 and appends an entry.
  const Case cases[] = {{12, 7, 1}, {14, 7, 1}, {9, 7, 1}, {15, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(AddSpan(t, c.position, 0, -1), c.result);
    EXPECT_EQ(t.count(), c.count);
  }
  FreeSpanTable(t);
}

TEST(SpanTableTest, AutomaticIdsCountFromOneAndCloseSpanSetsTheLength) {
  SpanTable t;
  InitSpanTable(t);
  EXPECT_EQ(AddSpan(t, 0, 0, -1), 1);
  CloseSpan(t, 5);
  CloseSpan(t, 9);  // a closed span keeps its length
  EXPECT_EQ(AddSpan(t, 6, 0, -1), 2);
  CloseSpan(t, 8);
  // Two count bytes, then 12 bytes per span, low byte first: position 0, length 5 - 0 = 5, id 1,
  // then position 6, length 8 - 6 = 2, id 2. The explicit 26 is needed because the literal
  // contains zero bytes.
  EXPECT_EQ(Saved(t), std::string("\x02\x00"
                                  "\x00\x00\x00\x00\x05\x00\x00\x00\x01\x00\x00\x00"
                                  "\x06\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00",
                                  26));
  EXPECT_EQ(t.count(), 0);  // saving empties the table
  EXPECT_EQ(Saved(t), std::string("\x00\x00", 2));
  FreeSpanTable(t);
}

TEST(SpanTableTest, StorageGrowsInStepsOf32) {
  SpanTable t;
  InitSpanTable(t);
  EXPECT_EQ(t.capacity, 32);
  for (int i = 0; i < 32; ++i) AddSpan(t, i, 1, -1);
  EXPECT_EQ(t.capacity, 32);
  AddSpan(t, 32, 1, -1);
  EXPECT_EQ(t.capacity, 64);
  EXPECT_EQ(t.count(), 33);
  FreeSpanTable(t);
}

TEST(SpanTableTest, ATableWithoutStorageRecordsNothing) {
  SpanTable t;
  InitEmptySpanTable(t);
  EXPECT_EQ(AddSpan(t, 0, 3, -1), 0);
  CloseSpan(t, 10);
  EXPECT_EQ(t.count(), 0);
  EXPECT_EQ(Saved(t), std::string("\x00\x00", 2));
}

TEST(SpanTableTest, AFullTableStopsRecordingWithoutWrapping) {
  SpanTable t;
  InitSpanTable(t);
  // Steps of 2 with length 1 leave a gap, so no position falls in the span before it and each call
  // needs its own entry.
  for (int64_t i = 0; i < 65535; ++i) ASSERT_NE(AddSpan(t, 2 * i, 1, -1), 0);
  EXPECT_EQ(t.count(), 65535);
  EXPECT_EQ(AddSpan(t, 1 << 20, 1, -1), 0);
  EXPECT_EQ(t.count(), 65535);
  std::string saved = Saved(t);
  ASSERT_EQ(saved.size(), 2u + 65535u * 12u);
  EXPECT_EQ(saved.substr(0, 2), "\xFF\xFF");
  FreeSpanTable(t);
}

}  // namespace
}  // namespace vesk
