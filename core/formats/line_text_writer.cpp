#include "core/formats/line_text_writer.h"

#include <string>

#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/run_time_error.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kBlank = 0x20;
constexpr int16_t kMaxIndentation = 100;

bool IsSpacingChar(uint8_t c) { return g_format_hooks.spacing_chars.test(c); }

// The last character of a word, 0x7F when it ends with a carried character
// (0x7F and four hex digits).
uint8_t LastChar(std::string_view word) {
  if (word.size() >= 5 && static_cast<uint8_t>(word[word.size() - 5]) == 0x7F) return 0x7F;
  return static_cast<uint8_t>(word.back());
}

// The columns `text` takes on the line: a carried character (0x7F and four
// hex digits) is one.
int64_t TextColumns(std::string_view text) {
  int64_t columns = 0;
  for (size_t i = 0; i < text.size(); ++i, ++columns) {
    if (static_cast<uint8_t>(text[i]) == 0x7F && text.size() - i >= 5) i += 4;
  }
  return columns;
}

int32_t AddColumns(int32_t column, int64_t n) {
  return column + n > INT32_MAX ? INT32_MAX : static_cast<int32_t>(column + n);
}

}  // namespace

LineTextWriter::LineTextWriter(Stream* output, bool marks_on, size_t char_bytes, bool fills_lines)
    : TextWriter(output, TextWriterKinds()),
      char_bytes_(char_bytes),
      fills_lines_(fills_lines),
      marks_on_(marks_on),
      closing_mark_(marks_on ? 4 : ']'),
      opening_mark_(marks_on ? 3 : '[') {
  // A paragraph break after a word with alternatives comes after them.
  group_closing_kinds_.set(kParagraphBreakItem);
}

void LineTextWriter::PutChar(uint16_t c) {
  uint8_t bytes[2] = {static_cast<uint8_t>(c & 0xFF), static_cast<uint8_t>(c >> 8)};
  PutBytes(bytes, char_bytes_);
}

void LineTextWriter::PutLineEnd() {
  if (!g_line_reader.lf_line_ends) PutChar(kCr);
  PutChar(kLf);
}

int64_t LineTextWriter::CharPosition() const {
  return OutputPosition() / static_cast<int64_t>(char_bytes_);
}

void LineTextWriter::WriteIndentation() {
  for (int16_t i = 0; i < pending_indentation_; ++i) PutChar(kBlank);
  column_ = pending_indentation_;
}

LineTextWriter::InputGap LineTextWriter::KeptGap(std::string_view word) const {
  if (input_gap_ == InputGap::kUnknown || word.empty()) return InputGap::kUnknown;
  // Between two words of the translation the writer's own blank stands.
  bool punctuation = IsSpacingChar(last_char_) || IsSpacingChar(static_cast<uint8_t>(word[0]));
  return punctuation ? input_gap_ : InputGap::kUnknown;
}

void LineTextWriter::PutVerbatim(const uint8_t* bytes, size_t n) {
  PutBytes(bytes, n);
  for (size_t i = 0; i < n; ++i) {
    column_ = bytes[i] == kCr || bytes[i] == kLf ? 0 : AddColumns(column_, 1);
  }
  glue_ = false;
  no_break_ = false;
  input_gap_ = InputGap::kUnknown;
  if (n > 0) last_char_ = bytes[n - 1];
}

void LineTextWriter::FillLine(std::string& text, bool blank_due) {
  int64_t due = blank_due ? 1 : 0;
  // At a line start nothing is gained by breaking.
  if (column_ == 0 || column_ + due + TextColumns(text) <= line_width_) return;
  if (!text.empty() && text[0] == '-') {
    // The hyphen stays at the end of the old line.
    if (due != 0) PutChar(kBlank);
    PutChar('-');
    text.erase(0, 1);
  }
  PutLineEnd();
  column_ = 0;
  pending_indentation_ = margin_;
}

void LineTextWriter::PutWord(std::string_view word, MarkupItem* items, uint16_t flags) {
  if ((flags & (kWordOpensGroup | kWordInGroup)) == kWordInGroup && !in_group_) {
    g_quote_pair[0] = '\'';
    g_quote_pair[1] = '\'';
  }
  if (in_group_ && !(flags & kWordInGroup) && !group_has_output_) {
    FreeItems(items);  // the word is dropped
    return;
  }
  if (flags & kWordOpensGroup) {
    in_group_ = true;
    group_has_output_ = false;
    FreeItems(items);
    return;
  }
  if (flags & kWordInGroup) span_id_ = in_group_ ? 0 : SpanIdOf(items);

  std::string text(word);
  InputGap gap = KeptGap(word);
  input_gap_ = InputGap::kUnknown;
  bool closing = word.size() == 1 && IsClosingMarkupChar(static_cast<uint8_t>(word[0]));
  // A closing character takes the blank the input had before it; the word
  // after an opening one, or after a cut, goes on without one unless the
  // input had it.
  bool spaced = !closing || gap == InputGap::kBlank;
  bool glued = gap == InputGap::kNone || (glue_ && gap != InputGap::kBlank);
  if (spaced) {
    bool blank_due = !glued;
    if (in_group_ && (flags & kWordInGroup) && group_has_output_) {
      PutChar('|');
      blank_due = false;
    }
    if (word.size() > 1 && word[0] == '-' && gap != InputGap::kBlank) blank_due = false;
    // Lines are filled outside alternatives groups: a line break never
    // falls between the marks, nor before a closing character.
    if (fills_lines_ && !in_group_ && !closing && !no_break_) FillLine(text, blank_due);
    if (in_group_ && !group_has_output_) {
      // The first alternative: the opening mark with the length of the word
      // the alternatives follow.
      if (column_ == 0) WriteIndentation();
      mark_position_ = mark_position_ == -1 ? 0 : CharPosition() - mark_position_;
      PutChar(opening_mark_);
      if (marks_on_) {
        uint8_t length[2] = {static_cast<uint8_t>(mark_position_ & 0xFF),
                             static_cast<uint8_t>((mark_position_ >> 8) & 0xFF)};
        PutBytes(length, 2);
      }
      mark_position_ = -1;
      group_has_output_ = true;
    } else if (column_ == 0) {
      WriteIndentation();
    } else if (blank_due) {
      PutChar(kBlank);
      column_ = AddColumns(column_, 1);
    }
  }

  RestoreQuote(text, items, in_group_);
  no_break_ = false;
  glue_ = text.size() == 1 && IsOpeningMarkupChar(static_cast<uint8_t>(text[0]));

  // The word's start is asked of the output only where a span or a mark's
  // length needs it.
  bool spans = g_span_tables.translation.recording;
  bool wants_length = g_job_flags.alternatives != 0 && (flags & kWordWantsLength);
  int64_t start = spans || wants_length ? CharPosition() : 0;
  if (flags & kWordInGroup) mark_position_ = wants_length ? start : -1;
  PutLeadingUnits(items);
  WriteWordText(text);
  column_ = AddColumns(column_, TextColumns(text));
  if (!word.empty()) last_char_ = LastChar(word);

  if (spans && !in_group_ && !closing && !glue_) {
    AddSpan(g_span_tables.translation, start, CharPosition() - start, span_id_);
  }
  if (flags & kWordClosesGroup) {
    PutChar(closing_mark_);
    in_group_ = false;
  }
  if (items != nullptr) PutItems(items);
}

void LineTextWriter::PutLeadingUnits(MarkupItem*& items) {
  MarkupItem** link = &items;
  while (*link != nullptr) {
    MarkupItem* item = *link;
    if (item->kind == kControlItem && static_cast<uint16_t>(item->Int16At(kControlUnit)) == kZeroWidthSpace) {
      PutChar(kZeroWidthSpace);
      *link = item->next;
      item->next = nullptr;
      FreeItems(item);
    } else {
      link = &item->next;
    }
  }
}

void LineTextWriter::PutItems(MarkupItem* items) {
  MarkupItem* item = items;
  try {
    while (item != nullptr) {
      if (item->kind == kParagraphBreakItem) {
        int32_t lines = static_cast<int32_t>(item->Int16At(kBreakBlankLines)) + 1;
        int16_t indentation = item->Int16At(kBreakIndentation);
        int16_t run_length = item->Int16At(kBreakRunLength);
        uint16_t run_char = static_cast<uint16_t>(item->Int16At(kBreakRunChar));
        for (int32_t i = 0; i < lines; ++i) PutLineEnd();
        column_ = 0;
        last_char_ = 0;
        pending_indentation_ =
            indentation < 0 ? 0 : (indentation > kMaxIndentation ? kMaxIndentation : indentation);
        if (run_length > 0) {
          WriteIndentation();
          for (int16_t i = 0; i < run_length; ++i) PutChar(run_char);
          column_ = AddColumns(column_, run_length);
        }
      } else if (item->kind == kMarginItem) {
        int16_t value = item->Int16At(kMarginValue);
        margin_ = value < 0 ? 0 : (value > kMaxIndentation ? kMaxIndentation : value);
      } else if (item->kind == kControlItem) {
        auto unit = static_cast<uint16_t>(item->Int16At(kControlUnit));
        PutChar(unit);
        if (unit == kNoBreakSpace || unit == '\t') {
          // It stands for the blank between the words, and no line ends
          // after it.
          column_ = unit == '\t' ? (column_ / 8 + 1) * 8 : AddColumns(column_, 1);
          last_char_ = ' ';
          glue_ = true;
          no_break_ = true;
        } else if (unit == kBlank) {
          column_ = AddColumns(column_, 1);  // beside the writer's own blank
        }
      } else if (item->kind == kJoinNextItem) {
        glue_ = true;
      } else if (item->kind == kBlankNextItem) {
        input_gap_ = InputGap::kBlank;
      } else if (item->kind == kNoBlankNextItem) {
        input_gap_ = InputGap::kNone;
      } else if (item->kind != kQuoteItem && item->kind != kSpanItem) {
        break;  // a kind this format does not write: the rest is dropped
      }
      MarkupItem* next = item->next;
      item->next = nullptr;
      FreeItems(item);
      item = next;
    }
  } catch (const RunTimeError&) {
    // A malformed item ends the walk.
  }
  FreeItems(item);
}

}  // namespace vesk
