// A long text document handed to the core in pieces, so that memory stays
// bounded whatever the document's size, with a translation byte for byte
// the same as that of the whole document at once.
//
// A piece ends inside a run of blank lines: after the line end of a line
// with text and at least one blank line, before a line that is no bullet
// or rule line. The core ends a text there as it
// ends a paragraph, and a text that ends on a blank line ends its output
// on exactly one line end. Each later piece is preceded by one line end in
// the document's own convention (the core takes its line ends from the
// first one it reads, and counts that line end among the blank lines
// before the text). Once the document had a bullet or rule line, the core
// reads every later line start differently; a later piece is then
// preceded by a line end, a lone "*" line and a line end too, whose
// translation (the same three units) is taken off again.
//
// An 8-bit text (its bytes given as units of their own value) is cut the
// same way, with that format's bullet and rule lines (* - = _ and a line
// of three or more Д or Н). Its writer fills lines, indenting a new line
// by the margin of the last line that went on a paragraph under another
// indentation; that margin outlives the paragraph, so a later piece is
// preceded by a paragraph of two "." lines, the second under the margin
// (after the "*" line when the document had a bullet line), whose
// translation is taken off again. A paragraph of 8-bit text is never cut
// inside: where its lines break depends on all of it. Its markers
// ({TROFF}, {TRON}, {ContOn}, {ContOff}, in any letter case) change how
// everything after them is read: no piece ends after the first of them, so
// that the rest of such a document is translated as one piece.
//
// The span tables of the pieces, shifted to the whole document's
// positions and ids, equal those of the whole document, up to the same
// limit of 65,535 records.
#ifndef TOOLS_TRANSLATE_DOCUMENT_PIECES_H_
#define TOOLS_TRANSLATE_DOCUMENT_PIECES_H_

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace translate_tool {

// Finds where the pieces of a document end, and what each piece needs
// before it. Fed the document's UTF-16 units in order, one piece after the
// other.
class PieceCutter {
 public:
  // The document is 8-bit text. REQUIRES: before the first FindEnd.
  void set_eight_bit() { eight_bit_ = true; }

  // The end of the first piece of `text` (the document from the current
  // piece's start) that is at least `min_units` long: a position within
  // `text`, or npos when `text` holds none yet (more of the document may
  // show one). Never cuts after a U+001A unit, which ends the core's text.
  // A paragraph longer than the piece bound (one with no blank line for
  // max_units units) is cut within that bound: at the last sentence end
  // in its second half, else at the last word start, else (one word
  // longer than the bound) between two characters.
  size_t FindEnd(std::u16string_view text, size_t min_units);

  // The bound on a piece cut inside a paragraph, in units.
  static constexpr size_t kMaxPieceUnits = 1u << 20;
  void set_max_units(size_t units) { max_units_ = units; }

  // Records the piece that is about to be translated (for the line-end
  // convention and the bullet lines). REQUIRES: pieces in order.
  void NotePiece(std::u16string_view piece);

  // The units the core must read before the next piece, and the units of
  // output that stand for them and are taken off again. Empty for the
  // first piece.
  std::u16string Prefix() const;
  std::u16string OutputPrefix() const;

  // Whether the piece last noted was cut inside a paragraph. The core ends
  // such a piece's translation without the blanks that end the piece
  // (Tail(), which the caller writes after it), and starts the next
  // piece's translation, after OutputPrefix(), with a line end of its own,
  // which the caller takes off.
  bool EndedInsideParagraph() const { return ended_inside_paragraph_; }
  const std::u16string& Tail() const { return tail_; }

 private:
  size_t LongCut(std::u16string_view text) const;
  bool StartsBulletLine(std::u16string_view text, size_t at) const;
  // Follows the 8-bit reader's line starts through a piece: the margin it
  // leaves, and whether a bullet line was read.
  void NoteEightBitLines(std::u16string_view piece);
  // Whether a marker of 8-bit text starts before `end` in the current
  // piece (looked at from where the last call stopped).
  bool MarkerBefore(std::u16string_view text, size_t end);

  size_t max_units_ = kMaxPieceUnits;
  bool cut_inside_paragraph_ = false;   // the cut FindEnd gave last
  bool ended_inside_paragraph_ = false;  // of the piece noted last
  std::u16string tail_;
  size_t resume_ = 0;  // where the next FindEnd of this piece goes on looking
  bool first_piece_ = true;
  bool bullet_seen_ = false;
  bool line_end_known_ = false;
  bool lf_line_ends_ = false;  // the document's line ends: LF (true) or CR LF
  bool no_more_cuts_ = false;  // a U+001A (or an 8-bit marker) was met
  bool eight_bit_ = false;
  // The 8-bit reader's line starts, followed across pieces: where a line
  // start's blanks and blank lines are being read, their count, the
  // paragraph's line count and the writer's margin.
  bool at_line_start_ = true;
  bool after_cr_ = false;
  int32_t blank_lines_ = 0;
  int32_t indentation_ = 0;
  int32_t paragraph_lines_ = 1;
  int32_t margin_ = 0;
  size_t marker_scan_ = 0;  // where MarkerBefore goes on looking
};

// One span record: position and length in UTF-16 units, and the id.
struct SpanRecord {
  int32_t position = 0;
  int32_t length = 0;
  int32_t id = 0;
};

// The span tables of a document translated in pieces.
class JoinedSpanTables {
 public:
  // Adds the tables of one piece (`bytes`, the piece output's two tables:
  // a uint16 count and 12-byte records each). `input_shift` and
  // `output_shift` turn the piece's positions into the document's (they
  // may be negative for a piece's prefix). Returns false when the tables
  // are cut short.
  bool AddPiece(const uint8_t* bytes, size_t size, int64_t input_shift, int64_t output_shift);

  const std::vector<SpanRecord>& source() const { return source_; }
  const std::vector<SpanRecord>& translation() const { return translation_; }

  // The two tables as "position length id" lines.
  std::string Report() const;
  // The same lines written to `out` as they are made.
  void WriteReport(std::ostream& out) const;

  static constexpr size_t kMaxRecords = 0xFFFF;

 private:
  std::vector<SpanRecord> source_;
  std::vector<SpanRecord> translation_;
  int64_t id_shift_ = 0;  // source spans of the pieces before
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_DOCUMENT_PIECES_H_
