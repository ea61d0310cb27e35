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
// The reader and writer machinery is shared with the 8-bit text format
// (text_line_reader.h, line_text_writer.h). In a file job a 0 or 0x1A unit
// is carried through to the output and the text after it is translated; in
// a memory or clipboard job it ends the text.
// A memory job with spans ends its text with a zero unit and the two span
// tables. Only file jobs read and write a byte-order mark.
#ifndef CORE_FORMATS_UNICODE_TEXT_H_
#define CORE_FORMATS_UNICODE_TEXT_H_

#include <cstdint>
#include <string_view>

#include "core/formats/line_text_writer.h"
#include "core/frame/plug_ins.h"

namespace vesk {

class Stream;

// Installs the format for a job reading `input` (the job's input stream,
// already in place) and writing `output` (not owned). Returns 0, or 3 when a
// buffer or the writer cannot be allocated (nothing is left allocated).
int16_t SetupUnicodeText(Stream* input, Stream* output, bool file_job, bool spans, bool marks);

// FinishHook of the format.
void FinishUnicodeText(bool failed, Stream* output);

// The UTF-16 writer: each cp1251 character of a word becomes its unit, and
// an escape (0x7F and four hex digits) becomes the unit it spells.
class UnicodeTextWriter : public LineTextWriter {
 public:
  UnicodeTextWriter(Stream* output, bool marks_on);

 protected:
  void WriteWordText(std::string_view text) override;
};

// The Unicode text format (DocumentType 10).
extern const DocumentFormat kUnicodeTextFormat;

}  // namespace vesk

#endif  // CORE_FORMATS_UNICODE_TEXT_H_
