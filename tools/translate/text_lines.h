// The line layout of a plain text around the core's paragraphs. The core's
// text reader joins the lines of a paragraph, which is right for a
// hard-wrapped paragraph and wrong for every other break: a heading, a list
// item, a short line of verse or code. Before the core reads a piece of
// text, LineLayout tells the two apart and makes each deliberate break a
// paragraph break of its own (a blank line the translation gives back and
// Restore takes out again); after, it wraps the translation of a wrapped
// paragraph again at that paragraph's own width and indentation.
//
// Two lines of a paragraph are one wrapped paragraph only when the next
// line's first word would not have fitted on the line within the
// paragraph's width (its longest line), both stand under the same
// indentation (the paragraph's first line may stand apart), the next line
// starts no list item, neither is a copyright line, and the line is not
// the paragraph's only longest line ending a sentence before a capital;
// the lines of a paragraph narrower than kMinWrapWidth are never a wrap. A
// word hyphenated at a wrapped line's end ("-", or U+2010 as manual pages
// set it) is joined before the core reads it, and the blanks inside a
// wrapped paragraph (a justified line's runs and tabs) become one blank.
//
// What the core must not read comes back as it stands: code (a fenced
// block, a shell prompt line "$ ..." or an indented "# ..." with the lines
// under it, a block indented under a line that ends in ":" whose lines read
// as no prose) and an e-mail signature mark "-- " go to the core as one
// placeholder character and are put back; a line's indentation, its "> "
// quotation marks (taken off before the core reads the line) and its
// trailing blanks are put back as they stood. A line with columns (cells
// apart by a tab or two or more blanks, the next one not starting with a
// small letter) has each cell translated on its own and set at its column.
//
// Everything happens inside one paragraph (lines between blank lines), so a
// document cut into pieces at blank lines gets the layout of the whole
// document (a fenced block is followed across pieces).
#ifndef TOOLS_TRANSLATE_TEXT_LINES_H_
#define TOOLS_TRANSLATE_TEXT_LINES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace translate_tool {

// Paragraphs narrower than this are taken for lines set by hand.
constexpr size_t kMinWrapWidth = 50;
// Lines wider than this are a paragraph's unwrapped text, not lines filled
// to a width.
constexpr size_t kMaxFillWidth = 100;
// The width a line standing alone is kept within.
constexpr size_t kTerminalWidth = 80;

struct TextLine;  // a line of the text, with its line end

class LineLayout {
 public:
  // The text the core is to read for `piece` (whole paragraphs): every
  // deliberate line break of a paragraph followed by an empty line, a
  // wrapped paragraph on one line, code as a placeholder. Sets changed()
  // when the text differs from the piece. The text is held here until the
  // next Prepare.
  const std::u16string& Prepare(std::u16string_view piece);
  bool changed() const { return changed_; }

  // The layout of the piece given back to `translation` (of the prepared
  // text): the empty lines Prepare added taken out, and the translation of
  // each wrapped paragraph wrapped at its width. In a text that has
  // wrapped paragraphs, a line standing alone whose translation grew past
  // kTerminalWidth is filled within it too. False when the
  // translation's blank lines do not match the prepared text's; the piece
  // is then to be translated as it stands.
  bool Restore(std::u16string_view translation, std::u16string* out) const;

 private:
  // One stretch of the prepared text: the lines of a paragraph up to a
  // deliberate break or the paragraph's end.
  struct Stretch {
    bool wrapped = false;        // several lines of one wrapped paragraph
    size_t width = 0;            // the paragraph's width
    std::u16string lead;         // the first line's indentation and quotation marks
    std::u16string indentation;  // of the paragraph's second line
    std::u16string trailing;     // the blanks that ended a line standing alone
    bool added_blank_after = false;  // Prepare added the blank line after it
    bool verbatim = false;       // code: `original` comes back in its place
    std::u16string original;     // without its last line end
    // A cell of a line that the next stretch goes on: the blanks before
    // the next cell and the column it started at.
    bool joins_next = false;
    std::u16string gap_after;
    size_t next_column = 0;
    bool keeps_column = false;  // a column of a table, not the next sentence
  };
  // Adds the stretches of the paragraph of `lines` (no blank or code line
  // among them) to the prepared text.
  void PrepareParagraph(const std::vector<TextLine>& lines, const std::vector<size_t>& widths,
                        size_t first, size_t end, bool blank_after);
  // Marks the code lines of `lines` (following a fenced block across
  // pieces).
  std::vector<bool> FindCode(const std::vector<TextLine>& lines);
  std::vector<Stretch> stretches_;
  std::vector<size_t> stretch_starts_;  // where each stretch starts in prepared_
  std::u16string prepared_;
  bool changed_ = false;
  // The text read so far has a wrapped paragraph: it is filled to a width.
  bool text_is_filled_ = false;
  // A fenced code block goes on into the next piece.
  bool in_fence_ = false;
};

// The placeholder that stands for a run of code lines in the prepared
// text (a private-use character, which the core carries as it stands).
constexpr char16_t kVerbatimMark = 0xE000;

// The columns `text` takes (a tab goes on to the next multiple of 8; a
// surrogate pair is one column).
size_t ColumnWidth(std::u16string_view text);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_TEXT_LINES_H_
