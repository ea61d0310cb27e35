#include "server/engine/core_output.h"

#include <bit>
#include <cstring>

#include "server/support/text/unit_scan.h"

namespace maravel {

namespace {

uint16_t ReadUnit(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int32_t ReadInt32(const uint8_t* p) {
  uint32_t value = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                   (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  int32_t result;
  std::memcpy(&result, &value, sizeof result);
  return result;
}

// The offset of the first whole unit at or after `offset` that is U+0000
// or the alternatives mark, or of the first byte after the whole units.
// Looks at eight units at a time: the output of a piece runs to hundreds of
// kilobytes, nearly all of it neither.
size_t NextZeroOrMark(const uint8_t* bytes, size_t size, size_t offset) {
  while (size - offset >= sizeof(UnitVector)) {
    UnitVector units;
    std::memcpy(&units, bytes + offset, sizeof units);
    const size_t lane =
        FirstClearLane((units != SplatUnit(0)) & (units != SplatUnit(kAlternativesStart)));
    if (lane < 8) return offset + 2 * lane;
    offset += sizeof units;
  }
  while (size - offset >= 2) {
    const uint16_t unit = ReadUnit(bytes + offset);
    if (unit == 0 || unit == kAlternativesStart) break;
    offset += 2;
  }
  return offset;
}

constexpr size_t kSpanRecordBytes = 12;

// Reads one table at *offset into `spans`; false when it does not fit.
bool ReadSpanTable(const uint8_t* bytes, size_t size, size_t* offset,
                   std::vector<SpanRecord>* spans) {
  if (size - *offset < 2) return false;
  size_t count = ReadUnit(bytes + *offset);
  *offset += 2;
  if ((size - *offset) / kSpanRecordBytes < count) return false;
  spans->reserve(count);
  for (size_t i = 0; i < count; ++i, *offset += kSpanRecordBytes) {
    const uint8_t* record = bytes + *offset;
    SpanRecord span;
    span.position = ReadInt32(record);
    span.length = ReadInt32(record + 4);
    int32_t id = ReadInt32(record + 8);
    span.index = id > 0 ? id - 1 : -1;
    spans->push_back(span);
  }
  return true;
}

}  // namespace

CoreOutput ReadCoreOutputSpans(const uint8_t* bytes, size_t size, bool want_spans,
                               size_t* text_bytes) {
  CoreOutput output;
  *text_bytes = 0;
  if (bytes == nullptr) return output;
  size_t offset = 0;
  bool ended = false;
  while (size - offset >= 2) {
    offset = NextZeroOrMark(bytes, size, offset);
    if (size - offset < 2) break;
    if (ReadUnit(bytes + offset) == 0) {
      ended = true;
      break;
    }
    // The mark of an alternatives group and the word length after it: any
    // value, zero included, is text.
    offset += 2;
    if (size - offset >= 2) offset += 2;
  }
  *text_bytes = offset;
  if (ended) offset += 2;
  if (!want_spans || !ended) return output;
  std::vector<SpanRecord> source;
  std::vector<SpanRecord> translation;
  if (ReadSpanTable(bytes, size, &offset, &source) &&
      ReadSpanTable(bytes, size, &offset, &translation)) {
    output.source_spans = std::move(source);
    output.translation_spans = std::move(translation);
  }
  return output;
}

CoreOutput ReadCoreOutput(const uint8_t* bytes, size_t size, bool want_spans) {
  size_t text_bytes = 0;
  CoreOutput output = ReadCoreOutputSpans(bytes, size, want_spans, &text_bytes);
  static_assert(std::endian::native == std::endian::little, "the block's units are little-endian");
  // The text's units were counted first; they are copied in one go.
  output.text.resize(text_bytes / 2);
  if (text_bytes > 0) std::memcpy(output.text.data(), bytes, text_bytes);
  return output;
}

}  // namespace maravel
