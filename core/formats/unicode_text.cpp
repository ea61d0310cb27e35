#include "core/formats/unicode_text.h"

#include <cstring>
#include <new>

#include "core/formats/text_markup.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/run_time_error.h"
#include "core/frame/translation_job.h"

namespace vesk {

namespace {

constexpr uint16_t kTab = 0x09;
constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kBlank = 0x20;
constexpr uint8_t kEscapeChar = 0x7F;
constexpr int16_t kMaxCounter = INT16_MAX;

// Room in front of the refill base, so that the reader can put back what it
// read ahead (a unit and a blank after a hyphen) even right after a refill.
constexpr size_t kPutBackMargin = 8;

// Reader state of the running job.
struct UnicodeReader {
  int16_t base_indentation = 0;
  int16_t paragraph_line_count = 1;
  char hex_digits[4] = {0, 0, 0, 0};
  int hex_next = 4;        // index of the next hex digit to hand out; 4: none pending
  bool ended = false;      // a 0 or 0x1A unit was read
  // A run of blank lines longer than a break item counts goes on at the
  // next line start, which then breaks the paragraph whatever follows.
  bool more_blank_lines = false;
};
UnicodeReader reader;

int16_t Saturate16(int32_t v) { return v > kMaxCounter ? kMaxCounter : static_cast<int16_t>(v); }

size_t BytesLeft() { return static_cast<size_t>(g_text_input.end - g_text_input.cursor); }

bool InWordEndChars(uint16_t unit) {
  return unit <= 0xFF && g_format_hooks.word_end_chars.test(unit);
}

// ReadUnicodeUnit: one unit, no interpretation; 0x1A at the end of the text.
uint16_t ReadUnicodeUnit() {
  if (reader.ended) return kEndOfTextChar;
  if (BytesLeft() < 2) RefillInput();
  if (BytesLeft() < 2) {
    // An empty buffer, or one odd trailing byte, which is ignored.
    MarkCharClass(g_char_marks, 0);
    return kEndOfTextChar;
  }
  uint16_t unit = static_cast<uint16_t>(g_text_input.cursor[0] | (g_text_input.cursor[1] << 8));
  int char_class = (unit > 0xFF || !(InWordEndChars(unit) || unit == kLf)) ? 1 : 0;
  MarkCharClass(g_char_marks, char_class);
  g_text_input.cursor += 2;
  if (unit == 0 || unit == kEndOfTextChar) {
    reader.ended = true;
    return kEndOfTextChar;
  }
  return unit;
}

// The unit `ahead` units past the cursor, not consumed; 0x1A when the input
// holds none.
uint16_t PeekUnicodeUnit(size_t ahead) {
  if (reader.ended) return kEndOfTextChar;
  size_t need = 2 * (ahead + 1);
  if (BytesLeft() < need) RefillInput();
  if (BytesLeft() < need) return kEndOfTextChar;
  const uint8_t* p = g_text_input.cursor + 2 * ahead;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Puts a unit back in front of the cursor. The end of the text is never put
// back: once reached it is answered again anyway.
void PutBackUnit(uint16_t unit) {
  if (unit == kEndOfTextChar) return;
  uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
  PutBackInput(bytes, 2);
}

bool IsBulletOrRule(uint16_t u) {
  switch (u) {
    case '*': case '-': case '=': case '_':
    case 0x00AD: case 0x00B7: case 0x2013: case 0x2014: case 0x2022:
      return true;
    default:
      return false;
  }
}

bool IsAsciiAlnum(uint16_t u) {
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsNumberEnd(uint16_t u) { return u == ')' || u == '.'; }

void MakeItemPending(MarkupItem* item) {
  // Without memory for the item the markup is dropped; the text goes on.
  if (item != nullptr) MakePendingItem(item);
}

uint8_t ReadUnicodeChar();

// UnicodeLineStart: after each line end and at the start of the text.
// Returns ' ' when the line continues the paragraph, 0x1A for a break.
// `after_cr`: the line end was a CR, so an LF right behind it belongs to it.
uint8_t UnicodeLineStart(bool after_cr) {
  bool continues_blank_lines = reader.more_blank_lines;
  reader.more_blank_lines = false;
  int32_t blank_lines = 0;
  int32_t indentation = 0;
  uint16_t unit = 0;
  // Each round consumes at least one unit, and the end of the text leaves
  // the loop, so it ends with the input.
  for (;;) {
    indentation = 0;
    unit = ReadUnicodeUnit();
    if (unit == kLf && after_cr) unit = ReadUnicodeUnit();
    while (unit == kBlank || unit == kTab) {
      if (unit == kBlank) {
        if (indentation < kMaxCounter) ++indentation;
      } else {
        indentation |= 7;
      }
      unit = ReadUnicodeUnit();
    }
    if (unit != kCr && unit != kLf) break;
    if (blank_lines == kMaxCounter) {
      // The item is full: this line end starts the next break.
      reader.more_blank_lines = true;
      break;
    }
    ++blank_lines;
    after_cr = unit == kCr;
  }
  ClearPendingItem();

  uint8_t result;
  int32_t run_length = 0;
  uint16_t run_char = 0;
  if (IsBulletOrRule(unit)) {
    run_char = unit;
    run_length = 1;
    uint16_t next = ReadUnicodeUnit();
    // A run longer than the item can count ends there; the rest of it is
    // read as text.
    while (next == run_char && run_length < kMaxCounter) {
      ++run_length;
      next = ReadUnicodeUnit();
    }
    reader.paragraph_line_count = Saturate16(reader.paragraph_line_count + 1);
    reader.base_indentation = -1;
    if (next != kEndOfTextChar) PutBackUnit(next);
    result = kEndOfTextChar;
  } else if ((IsAsciiAlnum(unit) && IsNumberEnd(PeekUnicodeUnit(0))) ||
             (unit >= '1' && unit <= '9' && PeekUnicodeUnit(0) >= '0' &&
              PeekUnicodeUnit(0) <= '9' && IsNumberEnd(PeekUnicodeUnit(1)))) {
    PutBackUnit(unit);
    result = kEndOfTextChar;
  } else if (blank_lines > 0 || continues_blank_lines) {
    PutBackUnit(unit);
    result = kEndOfTextChar;
  } else if (indentation != reader.base_indentation && reader.paragraph_line_count != 0) {
    PutBackUnit(unit);
    result = ' ';
  } else {
    // The line continues the paragraph.
    if (indentation != reader.base_indentation) {
      MarkupItem* margin = NewTextItem(kMarginItem);
      if (margin != nullptr) margin->SetInt16At(kMarginValue, Saturate16(indentation));
      MakeItemPending(margin);
    }
    reader.paragraph_line_count = Saturate16(reader.paragraph_line_count + 1);
    if (unit == kEndOfTextChar) return kEndOfTextChar;
    PutBackUnit(unit);
    return ' ';
  }

  // A paragraph break.
  MarkupItem* item = NewTextItem(kParagraphBreakItem);
  if (item != nullptr) {
    item->SetInt16At(kBreakBlankLines, Saturate16(blank_lines));
    item->SetInt16At(kBreakIndentation, Saturate16(indentation));
    item->SetInt16At(kBreakRunLength, Saturate16(run_length));
    item->SetInt16At(kBreakRunChar, static_cast<int16_t>(run_char));
  }
  if (run_length <= 1) reader.paragraph_line_count = 0;
  MakeItemPending(item);
  return result;
}

// Whether a unit must travel as an escape: characters cp1251 cannot hold
// (accented Latin letters included), and the units whose cp1251 value the
// core reserves (3 announces markup, 0x7F starts an escape). The designed
// folding of quotation marks and dashes to ASCII is kept.
bool NeedsEscape(uint16_t unit, uint8_t ch) {
  if (unit == kItemPendingChar || unit == kEscapeChar) return true;
  if (ch == '_' ) return unit != '_';
  if (ch == '"' || ch == '\'' || ch == '-') return false;
  return Cp1251ToUnicode(ch) != unit;
}

uint8_t QueueEscape(uint16_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 4; ++i) reader.hex_digits[i] = kHex[(unit >> (12 - 4 * i)) & 0xF];
  reader.hex_next = 0;
  return kEscapeChar;
}

// ReadUnicodeChar: the format's regular reader.
uint8_t ReadUnicodeChar() {
  // Each round consumes input; a round that joins a hyphenated line goes on
  // with the next line instead of calling itself.
  for (;;) {
    if (reader.hex_next < 4) return static_cast<uint8_t>(reader.hex_digits[reader.hex_next++]);
    uint16_t unit = ReadUnicodeUnit();
    if (unit == kCr || unit == kLf) return UnicodeLineStart(unit == kCr);
    uint8_t ch = UnicodeTo1251(unit);
    if (unit != kEndOfTextChar && NeedsEscape(unit, ch)) return QueueEscape(unit);
    if (ch == '"') {
      MarkupItem* quote = NewTextItem(kQuoteItem);
      if (quote != nullptr) quote->SetByteAt(kQuoteMark, '"');
      MakeItemPending(quote);
      return '\'';  // an apostrophe stands in the word for the quotation mark
    }
    if (ch != '-') return ch;

    uint16_t before = unit;
    uint16_t next = ReadUnicodeUnit();
    while (next == kBlank || next == kTab) {
      before = next;
      next = ReadUnicodeUnit();
    }
    if (next == kCr || next == kLf) {
      // A hyphen at a line end joins the two halves of the word.
      if (UnicodeLineStart(next == kCr) == kEndOfTextChar) return kEndOfTextChar;
      if (g_format_hooks.token_source_hook != ReadUnicodeChar) {
        return g_format_hooks.token_source_hook();
      }
      continue;
    }
    if (next == kEndOfTextChar) return '-';
    PutBackUnit(next);
    if (before == kBlank) PutBackUnit(kBlank);
    return '-';
  }
}

uint8_t FirstUnicodeRead() {
  reader.base_indentation = 0;
  reader.paragraph_line_count = 1;
  uint8_t result = UnicodeLineStart(false);
  if (g_format_hooks.token_source_hook == FirstUnicodeRead) {
    g_format_hooks.token_source_hook = ReadUnicodeChar;
  }
  return result;
}

bool UnicodeEndOfInput() {
  if (reader.hex_next < 4) return false;
  // An item still waiting to be handed over (a paragraph break at the very
  // end) is delivered before the input counts as ended.
  if (g_text_input.pending_item != nullptr) return false;
  if (reader.ended) return true;
  if (BytesLeft() >= 2) return false;
  Stream* in = g_text_input.input_stream.get();
  if (in == nullptr) return true;
  if (g_text_input.text_io_state == kTextIoInputFailed) return true;
  return in->GetPos() >= in->GetSize();
}

bool IsClosingPunctuation(uint8_t c) {
  switch (c) {
    case '!': case '"': case '%': case '\'': case ')': case '+': case ',': case '.':
    case '/': case ':': case ';': case '=': case '?': case '\\': case ']': case '|': case '}':
      return true;
    default:
      return false;
  }
}

bool IsOpeningPunctuation(uint8_t c) {
  switch (c) {
    case '(': case '+': case '/': case '=': case '[': case '\\': case 0x60: case '{': case '|':
      return true;
    default:
      return false;
  }
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

UnicodeTextWriter::UnicodeTextWriter(Stream* output, bool marks_on)
    : TextWriter(output, TextWriterKinds()),
      marks_on_(marks_on),
      closing_mark_(marks_on ? 4 : ']'),
      opening_mark_(marks_on ? 3 : '[') {}

void UnicodeTextWriter::PutUnit(uint16_t unit) {
  uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
  PutBytes(bytes, 2);
}

int64_t UnicodeTextWriter::UnitPosition() const { return OutputPosition() / 2; }

void UnicodeTextWriter::WriteIndentation() {
  for (int16_t i = 0; i < pending_indentation_; ++i) PutUnit(kBlank);
  column_ = pending_indentation_;
}

void UnicodeTextWriter::WriteWordText(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kEscapeChar && text.size() - i >= 5) {
      int d0 = HexValue(static_cast<uint8_t>(text[i + 1]));
      int d1 = HexValue(static_cast<uint8_t>(text[i + 2]));
      int d2 = HexValue(static_cast<uint8_t>(text[i + 3]));
      int d3 = HexValue(static_cast<uint8_t>(text[i + 4]));
      if (d0 >= 0 && d1 >= 0 && d2 >= 0 && d3 >= 0) {
        PutUnit(static_cast<uint16_t>((d0 << 12) | (d1 << 8) | (d2 << 4) | d3));
        i += 5;
        continue;
      }
    }
    PutUnit(Cp1251ToUnicode(c));
    ++i;
  }
}

void UnicodeTextWriter::PutWord(std::string_view word, MarkupItem* items, uint16_t flags) {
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

  bool spaced = !(word.size() == 1 && IsClosingPunctuation(static_cast<uint8_t>(word[0])));
  if (spaced) {
    bool blank_due = true;
    if (in_group_ && (flags & kWordInGroup) && group_has_output_) {
      PutUnit('|');
      blank_due = false;
    }
    if (word.size() > 1 && word[0] == '-') blank_due = false;
    if (in_group_ && !group_has_output_) {
      // The first alternative: the opening mark with the length of the word
      // the alternatives follow.
      if (column_ == 0) WriteIndentation();
      mark_position_ = mark_position_ == -1 ? 0 : UnitPosition() - mark_position_;
      PutUnit(opening_mark_);
      if (marks_on_) PutUnit(static_cast<uint16_t>(mark_position_ & 0xFFFF));
      mark_position_ = -1;
      group_has_output_ = true;
    } else if (column_ == 0) {
      WriteIndentation();
    } else if (blank_due && !glue_) {
      PutUnit(kBlank);
    }
  }

  std::string text(word);
  RestoreQuote(text, items, in_group_);
  glue_ = text.size() == 1 && IsOpeningPunctuation(static_cast<uint8_t>(text[0]));

  int64_t start = UnitPosition();
  if (flags & kWordInGroup) {
    mark_position_ =
        (g_job_flags.alternatives != 0 && (flags & kWordWantsLength)) ? start : -1;
  }
  WriteWordText(text);
  int64_t length = static_cast<int64_t>(text.size());
  column_ = column_ + length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(column_ + length);

  if (!in_group_ && spaced && !glue_) {
    AddSpan(g_span_tables.translation, start, UnitPosition() - start, span_id_);
  }
  if (flags & kWordClosesGroup) {
    PutUnit(closing_mark_);
    in_group_ = false;
  }
  if (items != nullptr) PutItems(items);
}

void UnicodeTextWriter::PutItems(MarkupItem* items) {
  MarkupItem* item = items;
  try {
    while (item != nullptr) {
      if (item->kind == kParagraphBreakItem) {
        int32_t lines = static_cast<int32_t>(item->Int16At(kBreakBlankLines)) + 1;
        int16_t indentation = item->Int16At(kBreakIndentation);
        int16_t run_length = item->Int16At(kBreakRunLength);
        uint16_t run_char = static_cast<uint16_t>(item->Int16At(kBreakRunChar));
        for (int32_t i = 0; i < lines; ++i) {
          PutUnit(kCr);
          PutUnit(kLf);
        }
        column_ = 0;
        pending_indentation_ = indentation < 0 ? 0 : (indentation > 100 ? 100 : indentation);
        if (run_length > 0) {
          WriteIndentation();
          for (int16_t i = 0; i < run_length; ++i) PutUnit(run_char);
          column_ += run_length;
        }
      } else if (item->kind == kMarginItem) {
        int16_t value = item->Int16At(kMarginValue);
        margin_ = value > 100 ? 100 : value;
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

int16_t SetupUnicodeText(Stream* input, Stream* output, bool file_job, bool spans, bool marks) {
  if (!SetUpInputBuffer(kPutBackMargin)) return 3;
  std::unique_ptr<UnicodeTextWriter> writer;
  try {
    writer = std::make_unique<UnicodeTextWriter>(output, marks);
    if (spans) {
      InitSpanTable(g_span_tables.source);
      InitSpanTable(g_span_tables.translation);
    } else {
      InitEmptySpanTable(g_span_tables.source);
      InitEmptySpanTable(g_span_tables.translation);
    }
  } catch (const std::bad_alloc&) {
    FreeSpanTable(g_span_tables.source);
    FreeSpanTable(g_span_tables.translation);
    ReleaseInputBuffer();
    return 3;
  }
  InstallJobWriter(std::move(writer));
  g_text_spans_on = spans;

  reader = UnicodeReader();
  g_quote_pair[0] = ' ';
  g_quote_pair[1] = ' ';

  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = FirstUnicodeRead;
  hooks.next_char_hook = ReadUnicodeChar;
  hooks.end_of_input_hook = UnicodeEndOfInput;
  hooks.finish_hook = FinishUnicodeText;
  hooks.input_pos_hook = InputPosition;
  hooks.word_filter_hook = AlwaysTrue;
  hooks.input_item_hook = spans ? RecordInputSpan : ClearWordItems;
  hooks.output_item_hook = spans ? RecordOutputSpan : IgnoreItems;
  int64_t size = input != nullptr ? input->GetSize() : 0;
  hooks.input_size = size > 0 ? size : 1;
  g_text_input.position_offset = 0;

  g_text_input.pushed_back_char = kItemPendingChar;
  ClearPendingItem();

  if (file_job) {
    RefillInput();
    if (BytesLeft() >= 2 && g_text_input.cursor[0] == 0xFF && g_text_input.cursor[1] == 0xFE) {
      g_text_input.cursor += 2;
      static const uint8_t kByteOrderMark[2] = {0xFF, 0xFE};
      if (output != nullptr) output->Write(kByteOrderMark, 2);
    }
  }

  InitCharMarks(g_char_marks, 2);
  static constexpr char kWordEnd[] = "\x00\x09\x0D\x1A !(),./:;<>?[\\]|";
  static constexpr char kPhraseEnd[] = "\x00\x09\x1A!(),./:;<>?[\\]|";
  static constexpr char kSentenceEnd[] = "\x00\x09\x1A!.:;?|";
  hooks.word_end_chars = MakeCharSet(std::string_view(kWordEnd, sizeof(kWordEnd) - 1));
  hooks.phrase_end_chars = MakeCharSet(std::string_view(kPhraseEnd, sizeof(kPhraseEnd) - 1));
  hooks.sentence_end_chars = MakeCharSet(std::string_view(kSentenceEnd, sizeof(kSentenceEnd) - 1));
  return 0;
}

void FinishUnicodeText(bool failed, Stream* output) {
  if (!failed && g_text_spans_on && output != nullptr) {
    uint8_t zero = 0;
    output->Write(&zero, 1);
  }
  FinishPlainText(failed, output);
}

}  // namespace vesk
