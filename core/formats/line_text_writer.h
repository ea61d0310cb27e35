// LineTextWriter: the writer shared by the two text formats. It puts the
// translated words back with their spacing (the input's blanks where the
// driver recorded them, around punctuation), restored quotation marks,
// paragraph breaks and margins, control units carried through a file job,
// the alternatives marks and, in a memory job with spans, the translation
// spans. A format gives the width of its characters and how a word's cp1251
// characters are written; positions count the format's characters.
//
// Alternatives with the marks option: the word, the opening mark (3), a
// length written as two bytes low byte first (the number of characters from
// the start of that word to the opening mark, or 0), the alternatives
// separated by "|", the closing mark (4); "[" and "]" and no length without
// the option. A length byte may be 0: readers take the marks by position.
//
// A writer that fills lines (8-bit text) starts a new line, indented by the
// current margin, before a word that would pass the line width (70).
#ifndef CORE_FORMATS_LINE_TEXT_WRITER_H_
#define CORE_FORMATS_LINE_TEXT_WRITER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/frame/io/text_writer.h"

namespace vesk {

class Stream;

class LineTextWriter : public TextWriter {
 public:
  static constexpr int16_t kLineWidth = 70;

  // `char_bytes`: 2 for UTF-16 units, 1 for bytes.
  LineTextWriter(Stream* output, bool marks_on, size_t char_bytes, bool fills_lines);

  void PutWord(std::string_view word, MarkupItem* items, uint16_t flags) override;
  void PutItems(MarkupItem* items) override;

  // Bytes copied from the input unchanged (8-bit text outside translation);
  // the column follows them.
  void PutVerbatim(const uint8_t* bytes, size_t n);

  int32_t column() const { return column_; }

 protected:
  // One character of the format.
  void PutChar(uint16_t c);
  // The word's cp1251 characters in the format's own characters.
  virtual void WriteWordText(std::string_view text) = 0;

 private:
  // A line end in the input's own convention (CR LF, or LF when the
  // input's lines end in a bare LF).
  void PutLineEnd();
  // The output position in characters.
  int64_t CharPosition() const;
  // Writes the pending indentation at a line start.
  void WriteIndentation();
  // Writes the zero-width spaces that stood before the word (control
  // items of `items`) and takes them off the list.
  void PutLeadingUnits(MarkupItem*& items);
  // Starts a new line before a word that would pass the line width.
  void FillLine(std::string& text, bool blank_due);

  enum class InputGap : uint8_t { kUnknown, kBlank, kNone };
  // The input's gap before `word` where the writer keeps it: next to a
  // spacing character (FormatHooks::spacing_chars) on either side.
  InputGap KeptGap(std::string_view word) const;

  size_t char_bytes_;
  bool fills_lines_;
  bool in_group_ = false;
  int16_t margin_ = 0;
  int16_t line_width_ = kLineWidth;
  int32_t column_ = 0;
  int16_t pending_indentation_ = 0;
  bool group_has_output_ = false;
  // The next word goes on without a blank: a cut token (kJoinNextItem) or
  // an opening character goes before it.
  bool glue_ = false;
  // A non-breaking space was written last: the next word stays on its line.
  bool no_break_ = false;
  // The input's gap before the next word, as the driver recorded it, and
  // the last character written of a word (0 after a line break).
  InputGap input_gap_ = InputGap::kUnknown;
  uint8_t last_char_ = 0;
  int32_t span_id_ = -1;
  int64_t mark_position_ = -1;
  bool marks_on_;
  uint16_t closing_mark_;
  uint16_t opening_mark_;
};

}  // namespace vesk

#endif  // CORE_FORMATS_LINE_TEXT_WRITER_H_
