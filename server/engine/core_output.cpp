#include "server/engine/core_output.h"

#include <cstring>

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

CoreOutput ReadCoreOutput(const uint8_t* bytes, size_t size, bool want_spans) {
  CoreOutput output;
  if (bytes == nullptr) return output;
  size_t offset = 0;
  bool ended = false;
  bool length_unit_next = false;
  // The text's units are counted first, then copied in one go.
  while (size - offset >= 2) {
    char16_t unit = static_cast<char16_t>(ReadUnit(bytes + offset));
    if (length_unit_next) {
      // The word length of an alternatives group: any value, zero included.
      length_unit_next = false;
    } else if (unit == 0) {
      ended = true;
      break;
    } else if (unit == kAlternativesStart) {
      length_unit_next = true;
    }
    offset += 2;
  }
  output.text.resize(offset / 2);
  for (size_t i = 0; i < output.text.size(); ++i) {
    output.text[i] = static_cast<char16_t>(ReadUnit(bytes + 2 * i));
  }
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

}  // namespace maravel
