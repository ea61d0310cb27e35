/*
 * Collects span records in memory and writes them out as little-endian bytes. A table is prepared
 * by InitSpanTable, filled by AddSpan, may have its last record completed by CloseSpan, and is
 * written and emptied by SaveSpanTable. The `recording` flag gates AddSpan, so a table without
 * storage answers 0 until it is initialised again. Automatic ids run on across a save, as only the
 * two Init functions reset them.
 */
#include "core/frame/io/span_table.h"

#include <new>

#include "core/frame/io/stream.h"

namespace vesk {

JobSpanTables g_span_tables;

namespace {

int32_t Clamp32(int64_t v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

void PutLe32(uint8_t* out, int32_t value) {
  // Split as unsigned, lowest byte first: 258 becomes 02 01 00 00.
  uint32_t v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

void EncodeRecord(const SpanRecord& r, uint8_t* out) {
  PutLe32(out, r.position);
  PutLe32(out + 4, r.length);
  PutLe32(out + 8, r.id);
}

}  // namespace

void InitSpanTable(SpanTable& t) {
  t.records.clear();
  t.records.reserve(SpanTable::kGrowth);
  t.capacity = SpanTable::kGrowth;
  t.recording = true;
  t.next_id = 1;
}

void InitEmptySpanTable(SpanTable& t) {
  // Swapping with a temporary gives the memory back, which clear() would not do.
  std::vector<SpanRecord>().swap(t.records);
  t.capacity = 0;
  t.recording = false;
  t.next_id = 1;
}

uint16_t AddSpan(SpanTable& t, int64_t position, int64_t length, int32_t id) {
  if (!t.recording) return 0;
  if (!t.records.empty()) {
    const SpanRecord& last = t.records.back();
    // After a span at 10 of length 5, position 14 answers its id and 15 starts a new record. The
    // sum is taken in 64 bits so that it cannot overflow.
    if (position < static_cast<int64_t>(last.position) + last.length) {
      return static_cast<uint16_t>(last.id);
    }
  }
  // The count is 16 bits wide where the table is written: a full table
  // stops recording rather than wrap.
  if (t.records.size() >= SpanTable::kMaxCount) return 0;
  SpanRecord record;
  record.position = Clamp32(position);
  record.length = Clamp32(length);
  record.id = id == -1 ? t.next_id : id;
  try {
    t.records.push_back(record);
  } catch (const std::bad_alloc&) {
    return 0;  // no room to grow: the span is not recorded
  }
  // Advances only after the record is stored, so a failed add uses up no id.
  if (id == -1 && t.next_id < INT32_MAX) ++t.next_id;
  if (t.records.size() > t.capacity) {
    // The 33rd record raises the claim from 32 to 64. At the top, 65504 + 32 would wrap to 0 in 16
    // bits, so it is held at 65535.
    size_t grown = t.capacity + SpanTable::kGrowth;
    t.capacity = static_cast<uint16_t>(grown > SpanTable::kMaxCount ? SpanTable::kMaxCount : grown);
  }
  return static_cast<uint16_t>(record.id);
}

void CloseSpan(SpanTable& t, int64_t end) {
  if (t.records.empty()) return;
  SpanRecord& last = t.records.back();
  // Only a length of 0 is filled in; one given to AddSpan or set by an earlier close stands.
  if (last.length == 0) last.length = Clamp32(end - last.position);
}

bool SaveSpanTable(SpanTable& t, Stream& stream) {
  uint16_t count = t.count();
  uint8_t head[2] = {static_cast<uint8_t>(count & 0xFF), static_cast<uint8_t>(count >> 8)};
  // The records go out in one write where memory allows: a growing memory
  // stream regrows its block on every write that passes its end.
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(2 + count * SpanTable::kRecordBytes);
  } catch (const std::bad_alloc&) {
    bytes.clear();
  }
  // The buffer holds at least the two count bytes, so empty means the allocation failed. The
  // records then go out one by one, giving the same bytes.
  if (bytes.empty()) {
    stream.Write(head, 2);
    for (const SpanRecord& r : t.records) {
      uint8_t one[SpanTable::kRecordBytes];
      EncodeRecord(r, one);
      stream.Write(one, static_cast<int32_t>(SpanTable::kRecordBytes));
    }
  } else {
    bytes[0] = head[0];
    bytes[1] = head[1];
    uint8_t* out = bytes.data() + 2;
    for (const SpanRecord& r : t.records) {
      EncodeRecord(r, out);
      out += SpanTable::kRecordBytes;
    }
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  }
  t.records.clear();
  return true;
}

void FreeSpanTable(SpanTable& t) {
  std::vector<SpanRecord>().swap(t.records);
  t.capacity = 0;
  t.recording = false;
}

}  // namespace vesk
