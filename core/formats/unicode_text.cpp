#include "core/formats/unicode_text.h"

#include <new>
#include <string>
#include <string_view>

#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/context.h"
#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/translation_job.h"
#include "core/frame/vesk_api.h"

namespace vesk {

namespace {

constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint8_t kEscapeChar = 0x7F;
constexpr uint16_t kHyphenUnit = 0x2010;
constexpr uint16_t kSoftHyphen = 0xAD;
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

// A URL, e-mail address, file path, option name or identifier being carried: its units left to hand
// out as escapes, and the unit read before the current one (a carried run
// starts only where a word could start). The text starts as a line does.
struct CarriedRun {
  size_t units_left = 0;
  uint16_t previous_unit = '\n';
};
CarriedRun carried;

// The longest run the reader looks at for a URL, address, path, option
// name or identifier.
constexpr size_t kMaxCarriedRun = 2048;

// Whether a unit must travel as an escape: characters cp1251 cannot hold
// (accented Latin letters included), and the units whose cp1251 value the
// core reserves (3 announces markup, 0x7F starts an escape). The designed
// folding of quotation marks and dashes to ASCII is kept. The operator
// symbols of the text travel as escapes too (IsCarriedSymbol), so that they
// come back as they stand.
bool NeedsEscape(uint16_t unit, uint8_t ch) {
  if (unit == kItemPendingChar || unit == kEscapeChar || IsCarriedSymbol(unit)) return true;
  if (ch == '_') return unit != '_';
  if (ch == '"' || ch == '\'' || ch == '-') return false;
  return Cp1251ToUnicode(ch) != unit;
}

// A character that ReadUnicodeText hands over unchanged when it follows a
// Latin letter or digit: printable ASCII other than the operators that
// travel as escapes, the quotation mark and the hyphen.
bool IsPlainAfterWordChar(uint16_t unit) {
  if (unit < ' ' || unit > '~') return false;
  switch (unit) {
    case '|': case '*': case '=': case '+': case '<': case '>': case '&': case '^': case '~':
    case '"': case '-':
      return false;
    default:
      return true;
  }
}

// The cp1251 byte of a double quotation mark, so that the mark comes back
// as written (« », “ ” and „ as themselves).
uint8_t QuoteByte(uint16_t unit) {
  switch (unit) {
    case 0xAB: return 0xAB;
    case 0xBB: return 0xBB;
    case 0x201C: return 0x93;
    case 0x201D: return 0x94;
    case 0x201E: return 0x84;
    default: return '"';
  }
}

uint8_t QueueEscape(uint16_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int i = 0; i < 4; ++i) hex.digits[i] = kHex[(unit >> (12 - 4 * i)) & 0xF];
  hex.next = 0;
  return kEscapeChar;
}

bool IsRunBoundary(uint16_t unit) {
  switch (unit) {
    case ' ': case '\t': case '\r': case '\n': case 0: case kEndOfTextChar: case '<': case '>':
    case '"': case '(': case ')': case '[': case ']': case '{': case '}': case 0x201C: case 0x201D:
    case 0xAB: case 0xBB: case 0x27E8: case 0x27E9:
      return true;
    default:
      return false;
  }
}

// The text from `first` (just read) on at the cursor up to the line's end,
// as far as a carried token may reach.
std::u16string LineAt(uint16_t first) {
  std::u16string text(1, static_cast<char16_t>(first));
  for (size_t ahead = 0; text.size() < kMaxCarriedRun; ++ahead) {
    uint16_t unit = PeekLineUnit(ahead);
    if (unit == kCr || unit == kLf || unit == 0 || unit == kEndOfTextChar) break;
    text.push_back(static_cast<char16_t>(unit));
  }
  return text;
}

// The rest of a plain word from `peek(0)` on: letters and digits, then at
// most a sentence's punctuation, then a blank or bracket, within 64 units.
// `peek(i)` gives unit i ahead, or -1 when no more can be had. 1 when the
// word is plain, 0 when it is not, -1 when the units end before the answer.
template <typename Peek>
int PlainWordRest(Peek peek) {
  constexpr size_t kLongestPlainWord = 64;
  // A long run with digits among its letters may be an encoded block.
  constexpr size_t kLongestWordWithDigits = 12;
  size_t ahead = 0;
  bool digit = false;
  int32_t unit = peek(ahead);
  while (unit >= 0 && IsAsciiLetterOrDigit(static_cast<uint16_t>(unit))) {
    digit = digit || (unit >= '0' && unit <= '9');
    if (++ahead == kLongestPlainWord || (digit && ahead >= kLongestWordWithDigits)) return 0;
    unit = peek(ahead);
  }
  while (unit == '.' || unit == ',' || unit == ';' || unit == ':' || unit == '!' || unit == '?' ||
         unit == '\'') {
    if (++ahead == kLongestPlainWord) return 0;
    unit = peek(ahead);
  }
  if (unit < 0) return -1;
  return IsRunBoundary(static_cast<uint16_t>(unit)) ? 1 : 0;
}

// Whether the run from `first` is a plain word: letters and digits, with at
// most a sentence's punctuation after them, up to a blank or bracket. No URL,
// path, option name or identifier is such a run, so most words need no run
// gathered at all. Peeks exactly the units RunAt would.
bool PlainWordAhead(uint16_t first) {
  if (!IsAsciiLetterOrDigit(first)) return false;
  // Units already in the buffer are read in place; past them PeekLineUnit
  // refills as it would for RunAt.
  const uint8_t* units = g_text_input.cursor;
  size_t buffered = g_line_reader.ended ? 0 : InputBytesLeft() / kUnitBytes;
  return PlainWordRest([&](size_t ahead) -> int32_t {
           if (ahead < buffered) {
             return units[kUnitBytes * ahead] | (units[kUnitBytes * ahead + 1] << 8);
           }
           uint16_t unit = PeekLineUnit(ahead);
           units = g_text_input.cursor;
           buffered = g_line_reader.ended ? 0 : InputBytesLeft() / kUnitBytes;
           return unit;
         }) == 1;
}

// PlainWordAhead over the `count` units at `units` alone: 1 when the word
// is plain, 0 when it is not, -1 when the units end before the answer.
int PlainWordInBuffer(const uint8_t* units, size_t count) {
  return PlainWordRest([&](size_t ahead) -> int32_t {
    if (ahead >= count) return -1;
    return units[kUnitBytes * ahead] | (units[kUnitBytes * ahead + 1] << 8);
  });
}

size_t CarriedRunLength(uint16_t first) {
  uint16_t previous = carried.previous_unit;
  bool word_start = IsRunBoundary(previous) || previous == '\'';
  if (first == '`' && word_start) return CarriedTokenLength(LineAt(first), true);
  if (!word_start && !MayStartCommandWord(previous)) return 0;
  if (first == '<') {
    // "<https://...>": the brackets go with what they enclose.
    if (!word_start) return 0;
    std::u16string inner = LineAt(PeekLineUnit(0)).substr(0, kMaxCarriedRun);
    size_t end = 0;
    while (end < inner.size() && !IsRunBoundary(inner[end])) ++end;
    size_t run = UrlOrPathLength(std::u16string_view(inner).substr(0, end));
    return run > 0 && PeekLineUnit(run) == '>' ? run + 2 : 0;
  }
  // Every carried token starts with an ASCII character or a currency sign.
  bool may_start = (first > ' ' && first < 0x7F) || first == 0x20AC || first == 0xA3 || first == 0xA5;
  if (!may_start || IsRunBoundary(first) || PlainWordAhead(first)) return 0;
  return CarriedTokenLength(LineAt(first), word_start);
}

// Whether the sentence goes on after a tab just read: the next word on the
// line starts with a small letter.
bool SentenceGoesOnAhead() {
  for (size_t ahead = 0; ahead < kMaxCarriedRun; ++ahead) {
    uint16_t unit = PeekLineUnit(ahead);
    if (unit == ' ' || unit == '\t') continue;
    return (unit >= 'a' && unit <= 'z') || (unit >= 0x430 && unit <= 0x45F);
  }
  return false;
}

// Whether only blanks stand between the cursor and the line's end.
bool LineEndsAhead() {
  for (size_t ahead = 0; ahead < kMaxCarriedRun; ++ahead) {
    uint16_t unit = PeekLineUnit(ahead);
    if (unit == kCr || unit == kLf) return true;
    if (unit != ' ' && unit != '\t') return false;
  }
  return false;
}

// The characters of the text, before held control items are handed over.
// Kept out of line: ReadUnicodeChar's common case needs none of its state.
[[gnu::noinline]] uint8_t ReadUnicodeText() {
  // Each round consumes input; a round that joins a hyphenated line goes on
  // with the next line instead of calling itself.
  for (;;) {
    if (hex.next < 4) return static_cast<uint8_t>(hex.digits[hex.next++]);
    uint16_t unit = ReadLineUnit();
    uint16_t previous = carried.previous_unit;
    carried.previous_unit = unit;
    if (carried.units_left > 0) {
      --carried.units_left;
      return QueueEscape(unit);
    }
    if (unit == kCr || unit == kLf) {
      NoteLineEnd(unit);
      return LineStart(unit == kCr);
    }
    carried.previous_unit = previous;
    size_t run = CarriedRunLength(unit);
    carried.previous_unit = unit;
    if (run > 0) {
      // Carried whole, every unit as an escape: never translated, never
      // cut.
      carried.units_left = run - 1;
      return QueueEscape(unit);
    }
    // A doubled hyphen ("--", "id--") is no word's hyphen.
    if (unit == '-' && (previous == '-' || PeekLineUnit(0) == '-')) return QueueEscape(unit);
    if (unit == kHyphenUnit && LineEndsAhead()) {
      // The hyphen (U+2010) that manual pages in UTF-8 set at a line end
      // joins the word's two halves like "-".
      int32_t after = FollowHyphen('-');
      if (after >= 0) return static_cast<uint8_t>(after);
      continue;
    }
    if (unit == kNoBreakSpace) return PassNonBreakingSpace();
    if (unit == '\t' && SentenceGoesOnAhead()) return PassBlankUnit(unit);
    if (unit == ' ' && previous == ' ' && !LineEndsAhead()) return PassBlankUnit(unit);
    // A soft hyphen only marks where the word may break: the word is read
    // whole.
    if (unit == kSoftHyphen) continue;
    if (unit == kZeroWidthSpace && IsRunBoundary(previous) && !IsRunBoundary(PeekLineUnit(0))) {
      // A zero-width space before a word is no letter of it: it goes with
      // the word as markup, written back before it, and the word is read
      // as it stands.
      MarkupItem* item = NewTextItem(kControlItem);
      if (item != nullptr) item->SetInt16At(kControlUnit, static_cast<int16_t>(unit));
      MakeItemPending(item);
      carried.previous_unit = previous;
      continue;
    }
    uint8_t ch = UnicodeTo1251(unit);
    if (unit != kEndOfTextChar && NeedsEscape(unit, ch)) return QueueEscape(unit);
    if (ch == '"') {
      // The mark comes back as the text wrote it: its cp1251 byte.
      MarkupItem* quote = NewTextItem(kQuoteItem);
      if (quote != nullptr) quote->SetByteAt(kQuoteMark, QuoteByte(unit));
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
  const uint8_t* p = g_text_input.cursor;
  size_t buffered = p != nullptr ? static_cast<size_t>(g_text_input.end - p) : 0;
  if (hex.next >= 4 && carried.units_left == 0 && !g_line_reader.ended && buffered >= kUnitBytes) {
    // Right after a Latin letter or digit no carried run starts; a
    // printable ASCII character that needs no escape, no quotation item and
    // no hyphen handling is taken from the buffer as it stands, as
    // ReadUnicodeText would hand it over. So is the first letter or digit
    // of a plain word after a blank, when the buffer holds the whole word.
    uint16_t unit = static_cast<uint16_t>(p[0] | (p[1] << 8));
    uint16_t previous = carried.previous_unit;
    bool plain = IsAsciiLetterOrDigit(previous)
                     ? IsPlainAfterWordChar(unit)
                     : previous == ' ' && IsAsciiLetterOrDigit(unit) &&
                           PlainWordInBuffer(p + kUnitBytes, buffered / kUnitBytes - 1) == 1;
    if (plain) {
      MarkCharClass(g_char_marks, g_format_hooks.word_end_chars.test(unit) ? 0 : 1);
      g_text_input.cursor += kUnitBytes;
      carried.previous_unit = unit;
      if (g_line_reader.held_items != nullptr) DeliverHeldItems();
      return static_cast<uint8_t>(unit);
    }
  }
  uint8_t c = ReadUnicodeText();
  if (g_line_reader.held_items != nullptr) DeliverHeldItems();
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
  // The word's units are gathered and written at once rather than one
  // character at a time; the bytes are the same.
  uint8_t units[2 * 128];
  size_t n = 0;
  auto put = [&](uint16_t unit) {
    if (n == sizeof(units)) {
      PutBytes(units, n);
      n = 0;
    }
    units[n++] = static_cast<uint8_t>(unit & 0xFF);
    units[n++] = static_cast<uint8_t>(unit >> 8);
  };
  size_t i = 0;
  while (i < text.size()) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kEscapeChar && text.size() - i >= 5) {
      int d0 = HexValue(static_cast<uint8_t>(text[i + 1]));
      int d1 = HexValue(static_cast<uint8_t>(text[i + 2]));
      int d2 = HexValue(static_cast<uint8_t>(text[i + 3]));
      int d3 = HexValue(static_cast<uint8_t>(text[i + 4]));
      if (d0 >= 0 && d1 >= 0 && d2 >= 0 && d3 >= 0) {
        put(static_cast<uint16_t>((d0 << 12) | (d1 << 8) | (d2 << 4) | d3));
        i += 5;
        continue;
      }
    }
    put(Cp1251ToUnicode(c));
    ++i;
  }
  if (n > 0) PutBytes(units, n);
}

int16_t SetupUnicodeText(Stream* input, Stream* output, bool file_job, bool spans, bool marks) {
  if (!SetUpInputBuffer(kPutBackMargin)) return 3;
  std::unique_ptr<UnicodeTextWriter> writer;
  try {
    writer = std::make_unique<UnicodeTextWriter>(output, marks);
  } catch (const std::bad_alloc&) {
    // Reported below with the rest of a short memory.
  }
  if (!InstallTextWriter(std::move(writer), spans, FinishUnicodeText)) {
    ReleaseInputBuffer();
    return 3;
  }

  ResetLineReader(kUnitBytes, ReadLineUnit, file_job);
  g_line_reader.keeps_line_ends = true;
  hex = PendingHexDigits();
  carried = CarriedRun();

  InstallTextReaderHooks(FirstUnicodeRead, ReadUnicodeChar, UnicodeEndOfInput, input);

  if (file_job) {
    RefillInput();
    if (InputBytesLeft() >= 2 && g_text_input.cursor[0] == 0xFF && g_text_input.cursor[1] == 0xFE) {
      g_text_input.cursor += 2;
      static const uint8_t kByteOrderMark[2] = {0xFF, 0xFE};
      if (output != nullptr) output->Write(kByteOrderMark, 2);
    }
  }

  InitCharMarks(g_char_marks, 2);
  return 0;
}

void FinishUnicodeText(bool failed, Stream* output) {
  if (!failed) WriteFinalLineEnd(output);
  if (!failed && g_text_spans_on && output != nullptr) {
    uint8_t zero = 0;
    output->Write(&zero, 1);
  }
  FinishPlainText(failed, output);
  ReleaseLineReader();
}

namespace {

// Spans are recorded for memory jobs alone, and only when output is kept.
int16_t SetupUnicodeDocument(int mode, Stream* input, Stream* output, int32_t options,
                             bool suppress_output) {
  bool spans = mode == kMemoryJob && !suppress_output && (options & kVeskRecordSpans) != 0;
  return SetupUnicodeText(input, output, mode == kFileJob, spans,
                          (options & kVeskAlternativesMarks) != 0);
}

}  // namespace

const DocumentFormat kUnicodeTextFormat = {.document_type = kDocumentUnicodeText,
                                           .setup = SetupUnicodeDocument};

}  // namespace vesk
