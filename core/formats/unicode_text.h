// The UTF-16 text format (document type 10, clipboard format 13): plain
// little-endian UTF-16 text, the format of every request the engine server
// makes.
//
// The reader hands the driver one cp1251 character at a time and turns the
// line structure into markup items: paragraph breaks (blank lines, an
// indented first line, bullet and rule lines, numbered lines), margins and
// quotation marks. A bare LF ends a line like CR LF. A unit that cp1251
// cannot hold travels through the core as 0x7F and four upper-case hex
// digits and comes back unchanged. A hyphen at the end of a line joins the
// word's two halves.
//
// The writer, UnicodeTextWriter, puts the words back with their spacing,
// quotation marks, paragraph breaks, alternatives marks (U+0003, a length
// unit, the alternatives separated by "|", U+0004; "[" and "]" without the
// marks option) and, in a memory job with spans, the translation spans.
// A memory job with spans ends its text with a zero unit and the two span
// tables. Only file jobs read and write a byte-order mark.
#ifndef CORE_FORMATS_UNICODE_TEXT_H_
#define CORE_FORMATS_UNICODE_TEXT_H_

#include <cstdint>
#include <string_view>

#include "core/frame/io/text_writer.h"

namespace vesk {

class Stream;

// Installs the format for a job reading `input` (the job's input stream,
// already in place) and writing `output` (not owned). Returns 0, or 3 when a
// buffer or the writer cannot be allocated (nothing is left allocated).
int16_t SetupUnicodeText(Stream* input, Stream* output, bool file_job, bool spans, bool marks);

// FinishHook of the format.
void FinishUnicodeText(bool failed, Stream* output);

class UnicodeTextWriter : public TextWriter {
 public:
  UnicodeTextWriter(Stream* output, bool marks_on);

  void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) override;
  void PutItems(MarkupItem* items) override;

 private:
  // One UTF-16 unit, little-endian.
  void PutUnit(uint16_t unit);
  // The output position in units.
  int64_t UnitPosition() const;
  // Writes the pending indentation at a line start.
  void WriteIndentation();
  // The word's cp1251 characters as UTF-16; escapes become their unit.
  void WriteWordText(std::string_view text);

  bool in_group_ = false;
  int16_t margin_ = 0;
  int16_t line_width_ = 70;
  int32_t column_ = 0;
  int16_t pending_indentation_ = 0;
  bool group_has_output_ = false;
  bool glue_ = false;
  int32_t span_id_ = -1;
  int64_t mark_position_ = -1;
  bool marks_on_;
  uint16_t closing_mark_;
  uint16_t opening_mark_;
};

}  // namespace vesk

#endif  // CORE_FORMATS_UNICODE_TEXT_H_
