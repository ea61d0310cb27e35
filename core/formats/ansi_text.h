// The 8-bit text format (document type 1, clipboard format 1, CF_TEXT):
// plain cp1251 text, one byte a character, read and written by the line
// machinery of the UTF-16 format (text_line_reader.h, line_text_writer.h)
// with no conversion of characters, plus:
//
// - Markers, written "{" and a name and "}" in any letter case:
//   "{TROFF}" ends translation: the text after it is copied byte for byte
//   until "{TRON}", after which translation resumes (neither marker is
//   copied; a blank or line end before "{TROFF}" is kept). "{ContOn}"
//   starts the continuous mode, in which every line is a paragraph of its
//   own and a run of dots becomes one; "{ContOff}" ends it at the next
//   numbered line. A "{" followed by anything else is an ordinary character.
// - Quotation marks " 0x82 0x84 0x8B 0x91-0x94 0x9B « » come back around the
//   word they enclosed; hyphens 0x2D 0x96 0xAD join a word broken at a line
//   end; bullet and rule lines start with * - = _ or are a line of at least
//   three Д or three Н (a line that starts with a word such as "Да" is text).
// - Line filling: the writer starts a new line, indented by the current
//   margin, before a word that would pass column 70; a word "-x" leaves its
//   "-" at the end of the old line.
// - Line ends follow the input's convention (CR LF, or a bare LF); blank
//   lines before and after the text come back as they stood, but the
//   text's last line end, which is its end, is left to the caller.
//
// Alternatives with the marks option are written as: the word, 0x03, the
// length as two bytes low byte first (either may be 0), the alternatives
// separated by "|", 0x04. Spans and positions count bytes; a memory job with
// spans ends its text with one zero byte and the two span tables.
//
// In a file job a 0 or 0x1A byte is carried through to the output and the
// text after it is translated; in a memory or clipboard job the text ends
// at its first zero byte.
#ifndef CORE_FORMATS_ANSI_TEXT_H_
#define CORE_FORMATS_ANSI_TEXT_H_

#include <cstdint>
#include <string_view>

#include "core/formats/line_text_writer.h"
#include "core/frame/plug_ins.h"

namespace vesk {

class Stream;

// SetupPlainText: installs the format for a job reading `input` (the job's
// input stream, already in place) and writing `output` (not owned). Returns
// 0, or 3 when a buffer or the writer cannot be allocated (nothing is left
// allocated).
int16_t SetupPlainText(Stream* input, Stream* output, bool file_job, bool spans, bool marks);

// The format's FinishHook: the tail of FinishPlainText (text_markup.h), and
// the reader's held items are released.
void FinishAnsiText(bool failed, Stream* output);

// The reader alone, for a format that reads 8-bit text and writes another
// format: allocates the input buffer and installs TokenSourceHook,
// NextCharHook, EndOfInputHook (FirstTextRead, ReadTextChar,
// TextEndOfInput), InputPosHook, the input size and the character marks
// (bytes). The caller installs its writer, the item hooks, the finish hook
// and the character sets; text copied after "{TROFF}" goes to the job's
// writer unchanged. Returns false when memory is short (nothing allocated).
bool InstallPlainTextReader(Stream* input, bool file_job);

uint8_t FirstTextRead();
uint8_t ReadTextChar();
bool TextEndOfInput();

// The 8-bit writer: a word's cp1251 characters are written as they are.
class PlainTextWriter : public LineTextWriter {
 public:
  PlainTextWriter(Stream* output, bool marks_on);

 protected:
  void WriteWordText(std::string_view text) override;
};

// The plain (ANSI) text format (DocumentType 1).
extern const DocumentFormat kPlainTextFormat;

}  // namespace vesk

#endif  // CORE_FORMATS_ANSI_TEXT_H_
