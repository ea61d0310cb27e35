#include "core/formats/unicode_text.h"

#include <new>

#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"

namespace vesk {

namespace {

constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint8_t kEscapeChar = 0x7F;
constexpr size_t kUnitBytes = 2;

// Room in front of the refill base, so that the reader can put back what it
// read ahead (a unit and a blank after a hyphen) even right after a refill.
constexpr size_t kPutBackMargin = 8;

// The escape being handed out: four hex digits of a unit.
struct PendingHexDigits {
  char digits[4] = {0, 0, 0, 0};
  int next = 4;  // index of the next digit to hand out; 4: none pending
};
PendingHexDigits hex;

// Whether a unit must travel as an escape: characters cp1251 cannot hold
// (accented Latin letters included), and the units whose cp1251 value the
// core reserves (3 announces markup, 0x7F starts an escape). The designed
// folding of quotation marks and dashes to ASCII is kept.
bool NeedsEscape(uint16_t unit, uint8_t ch) {
  if (unit == kItemPendingChar || unit == kEscapeChar) return true;
  if (ch == '_') return unit != '_';
  if (ch == '"' || ch == '\'' || ch == '-') return false;
  return Cp1251ToUnicode(ch) != unit;
}

uint8_t QueueEscape(uint16_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 4; ++i) hex.digits[i] = kHex[(unit >> (12 - 4 * i)) & 0xF];
  hex.next = 0;
  return kEscapeChar;
}

// The characters of the text, before held control items are handed over.
uint8_t ReadUnicodeText() {
  // Each round consumes input; a round that joins a hyphenated line goes on
  // with the next line instead of calling itself.
  for (;;) {
    if (hex.next < 4) return static_cast<uint8_t>(hex.digits[hex.next++]);
    uint16_t unit = ReadLineUnit();
    if (unit == kCr || unit == kLf) return LineStart(unit == kCr);
    uint8_t ch = UnicodeTo1251(unit);
    if (unit != kEndOfTextChar && NeedsEscape(unit, ch)) return QueueEscape(unit);
    if (ch == '"') {
      MarkupItem* quote = NewTextItem(kQuoteItem);
      if (quote != nullptr) quote->SetByteAt(kQuoteMark, '"');
      MakeItemPending(quote);
      return '\'';  // an apostrophe stands in the word for the quotation mark
    }
    if (ch != '-') return ch;
    int32_t after = FollowHyphen(unit);
    if (after >= 0) return static_cast<uint8_t>(after);
  }
}

// ReadUnicodeChar: the format's regular reader.
uint8_t ReadUnicodeChar() {
  uint8_t c = ReadUnicodeText();
  DeliverHeldItems();
  return c;
}

uint8_t FirstUnicodeRead() {
  g_line_reader.base_indentation = 0;
  g_line_reader.paragraph_line_count = 1;
  g_line_reader.cont_on = kContOff;
  uint8_t result = LineStart(false);
  DeliverHeldItems();
  if (g_format_hooks.token_source_hook == FirstUnicodeRead) {
    g_format_hooks.token_source_hook = ReadUnicodeChar;
  }
  return result;
}

bool UnicodeEndOfInput() {
  if (hex.next < 4) return false;
  return LineReaderAtEnd();
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

UnicodeTextWriter::UnicodeTextWriter(Stream* output, bool marks_on)
    : LineTextWriter(output, marks_on, kUnitBytes, false) {}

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
        PutChar(static_cast<uint16_t>((d0 << 12) | (d1 << 8) | (d2 << 4) | d3));
        i += 5;
        continue;
      }
    }
    PutChar(Cp1251ToUnicode(c));
    ++i;
  }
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

  ResetLineReader(kUnitBytes, ReadLineUnit, file_job);
  hex = PendingHexDigits();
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
    if (InputBytesLeft() >= 2 && g_text_input.cursor[0] == 0xFF && g_text_input.cursor[1] == 0xFE) {
      g_text_input.cursor += 2;
      static const uint8_t kByteOrderMark[2] = {0xFF, 0xFE};
      if (output != nullptr) output->Write(kByteOrderMark, 2);
    }
  }

  InitCharMarks(g_char_marks, 2);
  SetTextCharSets();
  return 0;
}

void FinishUnicodeText(bool failed, Stream* output) {
  if (!failed && g_text_spans_on && output != nullptr) {
    uint8_t zero = 0;
    output->Write(&zero, 1);
  }
  FinishPlainText(failed, output);
  ReleaseLineReader();
}

}  // namespace vesk
