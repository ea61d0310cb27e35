// The output block of a memory translation job (format 13) as the engine
// reads it: the translation as little-endian UTF-16 units and, when the
// context was opened with word spans, a zero unit and two span tables (a
// 16-bit count, then records of three little-endian 32-bit ints: position,
// length, id).
//
// The reader never reads past the block. The text ends at the first zero
// unit that is not the length unit right after a U+0003 alternatives mark
// (such a unit may be 0), or at the end of the block. Span tables are read
// only when asked for and only when both fit in the block whole; otherwise
// no spans are given.
#ifndef SERVER_ENGINE_CORE_OUTPUT_H_
#define SERVER_ENGINE_CORE_OUTPUT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace maravel {

// One span of the core: position and length in UTF-16 units of the text it
// was read from or written to, and `index`, the core's span id minus 1 (so
// -1 marks a span without a correspondence).
struct SpanRecord {
  int32_t position = 0;
  int32_t length = 0;
  int32_t index = -1;

  friend bool operator==(const SpanRecord&, const SpanRecord&) = default;
};

// The most spans a table holds: its count is 16 bits wide, and the core
// stops recording once a table is full, so a full table has lost the words
// after it.
constexpr size_t kMaxCoreSpans = 0xFFFF;

struct CoreOutput {
  std::u16string text;
  std::vector<SpanRecord> source_spans;
  std::vector<SpanRecord> translation_spans;
};

// The alternatives marks inside the text.
constexpr char16_t kAlternativesStart = 0x0003;
constexpr char16_t kAlternativesEnd = 0x0004;

// Reads `size` bytes at `bytes` (may be null when size is 0).
CoreOutput ReadCoreOutput(const uint8_t* bytes, size_t size, bool want_spans);

// ReadCoreOutput without the copy of the text: the spans as it reads them,
// an empty text, and *text_bytes := the number of bytes (even) of the text
// at the block's start, for a caller that reads the text in place.
CoreOutput ReadCoreOutputSpans(const uint8_t* bytes, size_t size, bool want_spans,
                               size_t* text_bytes);

}  // namespace maravel

#endif  // SERVER_ENGINE_CORE_OUTPUT_H_
