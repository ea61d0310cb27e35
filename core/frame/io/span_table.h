// Span tables: the word correspondences of a memory job. The source table
// records where each source word lies in the input, the translation table
// where each translated word lies in the output and which source span it
// renders. Positions and lengths count the format's characters (UTF-16 units
// or bytes). A table is written after the output text as a 16-bit count and
// 12-byte records {position, length, id}, little-endian.
//
// A table records at most 65535 spans: once full it stops recording and
// answers 0 ("no span") without changing the records it holds.
#ifndef CORE_FRAME_IO_SPAN_TABLE_H_
#define CORE_FRAME_IO_SPAN_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

class Stream;

struct SpanRecord {
  int32_t position = 0;
  int32_t length = 0;
  int32_t id = 0;
};

struct SpanTable {
  static constexpr size_t kGrowth = 32;
  static constexpr size_t kMaxCount = 0xFFFF;
  static constexpr size_t kRecordBytes = 12;

  // The records. `capacity` is the room the table has claimed, in steps of
  // 32 records; the vector underneath grows geometrically, so a long
  // document does not copy its table at every step. A table without
  // storage (`recording` false) records nothing.
  std::vector<SpanRecord> records;
  uint16_t capacity = 0;
  bool recording = false;
  int32_t next_id = 1;

  uint16_t count() const { return static_cast<uint16_t>(records.size()); }
};

// The two tables of the running job: source spans, then translation spans.
struct JobSpanTables {
  SpanTable source;
  SpanTable translation;
};
extern JobSpanTables g_span_tables;

// InitSpanTable: storage for 32 records, count 0, next id 1.
// Throws std::bad_alloc when memory is short.
void InitSpanTable(SpanTable& t);

// InitEmptySpanTable: no storage, count 0, next id 1.
void InitEmptySpanTable(SpanTable& t);

// AddSpan: records {position, length, id} and returns the low 16 bits of the
// recorded id. id -1 takes the table's next automatic id. A position inside
// the last recorded span records nothing and answers that span's id. A table
// without storage, or a full one, records nothing and answers 0. Storage
// grows 32 records at a time; when it cannot grow, recording stops.
uint16_t AddSpan(SpanTable& t, int64_t position, int64_t length, int32_t id);

// CloseSpan: gives the last span, while its length is still 0, the length
// end - position.
void CloseSpan(SpanTable& t, int64_t end);

// SaveSpanTable: writes the count and the records through `stream`, then
// empties the table (its storage stays). Returns true; stream failures show
// in the stream's status.
bool SaveSpanTable(SpanTable& t, Stream& stream);

// FreeSpanTable: releases the storage; the table records nothing afterwards.
void FreeSpanTable(SpanTable& t);

}  // namespace vesk

#endif  // CORE_FRAME_IO_SPAN_TABLE_H_
