#include "core/formats/ansi_text.h"

#include <new>
#include <string>
#include <string_view>

#include "core/frame/io/carried_tokens.h"

#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/context.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/translation_job.h"
#include "core/frame/vesk_api.h"

namespace vesk {

namespace {

constexpr uint16_t kTab = 0x09;
constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kBlank = 0x20;
constexpr size_t kByteWidth = 1;

// Room in front of the refill base for what the reader puts back.
constexpr size_t kPutBackMargin = 8;

enum class Marker { kNone, kTrOff, kTrOn, kContOn, kContOff };

// What the 8-bit reader keeps besides the shared line state.
struct PlainTextReader {
  uint16_t last_byte = 0;  // the byte the reader returned last
  // The separator in front of "{TROFF}", written before the copied text.
  uint16_t separator_before_copy = 0;
  // A URL, path, option name or identifier being carried, as escapes (0x7F and four
  // hex digits a character), and how much of it has been handed out.
  std::string carried;
  size_t carried_next = 0;
};
PlainTextReader plain;

constexpr uint8_t kEscapeChar = 0x7F;

// The longest run the reader looks at for a URL, path, option name or
// identifier.
constexpr size_t kMaxCarriedRun = 256;

bool CopyRestVerbatim();

uint8_t AsciiUpper(uint16_t c) {
  return static_cast<uint8_t>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

bool MarkerAhead(std::string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    if (AsciiUpper(PeekLineUnit(i)) != static_cast<uint8_t>(name[i])) return false;
  }
  return true;
}

void SkipBytes(size_t n) {
  for (size_t i = 0; i < n; ++i) TakeInputUnit();
}

// The marker after a "{" (not consumed yet), consumed when there is one.
Marker TakeMarker() {
  static constexpr struct {
    std::string_view name;
    Marker marker;
  } kMarkers[] = {{"TROFF}", Marker::kTrOff},
                  {"TRON}", Marker::kTrOn},
                  {"CONTON}", Marker::kContOn},
                  {"CONTOFF}", Marker::kContOff}};
  for (const auto& m : kMarkers) {
    if (!MarkerAhead(m.name)) continue;
    SkipBytes(m.name.size());
    return m.marker;
  }
  return Marker::kNone;
}

// The line end right after a continuous-mode marker belongs to the marker.
void SkipLineEndAfterMarker() {
  uint16_t next = PeekLineUnit(0);
  if (next == kCr) {
    SkipBytes(1);
    if (PeekLineUnit(0) == kLf) SkipBytes(1);
  } else if (next == kLf) {
    SkipBytes(1);
  }
}

void ApplyContinuousMarker(Marker marker) {
  TextLineReader& reader = g_line_reader;
  SkipLineEndAfterMarker();
  if (marker == Marker::kContOn) {
    reader.cont_on = kContOn;
    return;
  }
  // The mode stays in force until the next numbered line.
  reader.cont_on = reader.cont_on != kContOff ? kContEnding : kContOff;
  reader.base_indentation = 255;
  reader.paragraph_line_count = 1;
}

// ReadTextMarker, after a "{": 0x1A when translation stops here, "{" when
// no marker follows, 0 when a marker was consumed and reading goes on.
uint16_t ReadTextMarker() {
  Marker marker = TakeMarker();
  switch (marker) {
    case Marker::kNone:
      return '{';
    case Marker::kTrOff:
      plain.separator_before_copy = plain.last_byte;
      g_format_hooks.end_of_input_hook = CopyRestVerbatim;
      return kEndOfTextChar;
    case Marker::kTrOn:
      return 0;  // outside a copy it has no effect
    case Marker::kContOn:
    case Marker::kContOff:
      ApplyContinuousMarker(marker);
      return 0;
  }
  return 0;
}

// ReadTextByte: the format's unit reader, which applies the markers and, in
// the continuous mode, shrinks a run of dots to one.
uint16_t ReadTextByte() {
  // After "{TROFF}" the text has ended for the translation until the copy
  // of what follows has been made.
  if (g_format_hooks.end_of_input_hook == CopyRestVerbatim) return kEndOfTextChar;
  // Each round consumes input.
  for (;;) {
    uint16_t b = ReadLineUnit();
    TextLineReader& reader = g_line_reader;
    if (b == '.' && reader.cont_on != kContOff) {
      uint16_t next = ReadLineUnit();
      while (next == '.') next = ReadLineUnit();
      PutBackLineUnit(next);
      plain.last_byte = b;
      return b;
    }
    if (b == '{') {
      uint16_t r = ReadTextMarker();
      if (r == 0) continue;
      if (r == '{') plain.last_byte = r;
      return r;
    }
    plain.last_byte = b;
    return b;
  }
}

bool IsQuoteByte(uint16_t b) {
  switch (b) {
    case 0x22: case 0x82: case 0x84: case 0x8B: case 0x91: case 0x92:
    case 0x93: case 0x94: case 0x9B: case 0xAB: case 0xBB:
      return true;
    default:
      return false;
  }
}

bool IsHyphenByte(uint16_t b) { return b == 0x2D || b == 0x96 || b == 0xAD; }

bool EndsCarriedRun(uint16_t b) {
  switch (b) {
    case ' ': case '\t': case '\r': case '\n': case 0: case kEndOfTextChar: case '<': case '>':
    case '"': case '(': case ')': case '[': case ']': case '{': case '}':
    case 0x93: case 0x94: case 0xAB: case 0xBB:
      return true;
    default:
      return false;
  }
}

// Whether the run from `first` is a plain word: Latin letters and digits,
// with at most a sentence's punctuation after them, up to the run's end. No
// URL, path, option name or identifier is such a run, so most words need no
// run gathered at all. Peeks exactly the bytes the run would take.
bool PlainWordAhead(uint16_t first) {
  constexpr size_t kLongestPlainWord = 64;
  // A long run with digits among its letters may be an encoded block.
  constexpr size_t kLongestWordWithDigits = 12;
  if (!IsAsciiLetterOrDigit(first)) return false;
  size_t ahead = 0;
  bool digit = first >= '0' && first <= '9';
  uint16_t b = PeekLineUnit(ahead);
  while (IsAsciiLetterOrDigit(b)) {
    digit = digit || (b >= '0' && b <= '9');
    if (++ahead == kLongestPlainWord || (digit && ahead >= kLongestWordWithDigits)) return false;
    b = PeekLineUnit(ahead);
  }
  while (b == '.' || b == ',' || b == ';' || b == ':' || b == '!' || b == '?' || b == '\'') {
    if (++ahead == kLongestPlainWord) return false;
    b = PeekLineUnit(ahead);
  }
  return EndsCarriedRun(b);
}

// The length of the URL, e-mail address, file path, option name or
// identifier (https://www.gnu.org/, /usr/share/doc, --exclude-dir,
// GREP_COLOR) that starts with `first`, just read, after `previous`; 0
// when none does.
size_t CarriedRunAhead(uint16_t first, uint16_t previous) {
  bool word_start = EndsCarriedRun(previous) || previous == '\'';
  if (!word_start && !MayStartCommandWord(Cp1251ToUnicode(static_cast<uint8_t>(previous)))) {
    return 0;
  }
  // Every carried token starts with an ASCII character or a currency sign.
  bool may_start = (first > ' ' && first < 0x7F) || first == 0x88;
  if (!may_start || EndsCarriedRun(first) || PlainWordAhead(first)) return 0;
  std::u16string line(1, Cp1251ToUnicode(static_cast<uint8_t>(first)));
  for (size_t ahead = 0; line.size() < kMaxCarriedRun; ++ahead) {
    uint16_t b = PeekLineUnit(ahead);
    if (b == kCr || b == kLf || b == 0 || b == kEndOfTextChar) break;
    line.push_back(Cp1251ToUnicode(static_cast<uint8_t>(b)));
  }
  return CarriedTokenLength(line, word_start);
}

// Carries `length` characters from `first` on as escapes: the core never
// translates them and the writer puts them back as they stand.
uint8_t CarryRun(uint16_t first, size_t length) {
  static const char kHex[] = "0123456789ABCDEF";
  plain.carried.clear();
  plain.carried_next = 0;
  uint16_t b = first;
  for (size_t i = 0; i < length; ++i) {
    if (i > 0) {
      // Read as peeked: no marker or run of dots stands inside the run.
      b = ReadLineUnit();
      plain.last_byte = b;
    }
    char16_t unit = Cp1251ToUnicode(static_cast<uint8_t>(b));
    plain.carried.push_back(static_cast<char>(kEscapeChar));
    for (int shift = 12; shift >= 0; shift -= 4) plain.carried.push_back(kHex[(unit >> shift) & 0xF]);
  }
  return static_cast<uint8_t>(plain.carried[plain.carried_next++]);
}

uint8_t ReadPlainText() {
  if (plain.carried_next < plain.carried.size()) {
    return static_cast<uint8_t>(plain.carried[plain.carried_next++]);
  }
  // Each round consumes input; a round that joins a hyphenated line goes on
  // with the next line.
  for (;;) {
    uint16_t previous = plain.last_byte;
    uint16_t b = ReadTextByte();
    size_t run = CarriedRunAhead(b, previous);
    if (run > 0) return CarryRun(b, run);
    if (b == kCr || b == kLf) return LineStart(b == kCr);
    // A doubled hyphen ("--", "------") is no word's hyphen: carried as it
    // stands.
    if (b == '-' && (previous == '-' || PeekLineUnit(0) == '-')) return CarryRun(b, 1);
    // The text's operator symbols come back as they stand.
    if (IsCarriedSymbol(b)) return CarryRun(b, 1);
    if (IsHyphenByte(b)) {
      int32_t after = FollowHyphen(b);
      if (after >= 0) return static_cast<uint8_t>(after);
      continue;
    }
    if (b == kNoBreakSpace) return PassNonBreakingSpace();
    if (IsQuoteByte(b)) {
      MarkupItem* quote = NewTextItem(kQuoteItem);
      if (quote != nullptr) quote->SetByteAt(kQuoteMark, static_cast<uint8_t>(b));
      MakeItemPending(quote);
      return '\'';  // an apostrophe stands in the word for the quotation mark
    }
    return static_cast<uint8_t>(b);
  }
}

void PutVerbatim(TextWriter* writer, uint8_t byte) {
  if (writer == nullptr) return;
  if (auto* lines = dynamic_cast<LineTextWriter*>(writer)) {
    lines->PutVerbatim(&byte, 1);
  } else {
    writer->PutBytes(&byte, 1);
  }
}

// CopyRestVerbatim: the end-of-input test after "{TROFF}". Copies the input
// byte for byte to the output up to "{TRON}" or the end, then answers as
// the regular test.
bool CopyRestVerbatim() {
  FormatHooks& hooks = g_format_hooks;
  TextWriter* writer = JobWriter();
  MarkupItem* items = TakePendingItem();
  hooks.token_source_hook = hooks.next_char_hook;
  AppendItem(items, g_line_reader.held_items);
  g_line_reader.held_items = nullptr;
  if (writer != nullptr && items != nullptr) {
    writer->PutItems(items);
  } else {
    FreeItems(items);
  }
  uint16_t separator = plain.separator_before_copy;
  auto* lines = dynamic_cast<LineTextWriter*>(writer);
  bool at_line_start = lines != nullptr && lines->column() == 0;
  if (separator == kBlank || separator == kTab) {
    PutVerbatim(writer, static_cast<uint8_t>(separator));
  } else if ((separator == kCr || separator == kLf) && !at_line_start) {
    // A paragraph break before the marker has already ended the line.
    if (!g_line_reader.lf_line_ends) PutVerbatim(writer, kCr);
    PutVerbatim(writer, kLf);
  }
  // Line ends wait until text follows them: the text's own last line end
  // is its end, which the caller writes back when the text keeps its line
  // ends, so it is not copied.
  std::string line_ends;
  auto flush_line_ends = [&]() {
    for (char c : line_ends) PutVerbatim(writer, static_cast<uint8_t>(c));
    line_ends.clear();
  };
  bool text_ended = false;
  // Each round consumes input.
  for (;;) {
    int32_t b = TakeInputUnit();
    if (b < 0) {
      text_ended = true;
      break;
    }
    if ((b == 0 || b == kEndOfTextChar) && !g_line_reader.carries_control_units) {
      g_line_reader.ended = true;
      text_ended = true;
      break;
    }
    if (b == '{') {
      Marker marker = TakeMarker();
      if (marker == Marker::kTrOn) break;
      if (marker == Marker::kTrOff) continue;
      if (marker == Marker::kContOn || marker == Marker::kContOff) {
        ApplyContinuousMarker(marker);
        continue;
      }
    }
    if (b == kCr || b == kLf) {
      line_ends.push_back(static_cast<char>(b));
      continue;
    }
    flush_line_ends();
    PutVerbatim(writer, static_cast<uint8_t>(b));
  }
  if (text_ended && g_line_reader.keeps_line_ends) {
    if (line_ends.size() >= 2 && line_ends.compare(line_ends.size() - 2, 2, "\r\n") == 0) {
      line_ends.resize(line_ends.size() - 2);
    } else if (!line_ends.empty()) {
      line_ends.pop_back();
    }
  }
  flush_line_ends();
  plain.last_byte = 0;
  hooks.end_of_input_hook = TextEndOfInput;
  return TextEndOfInput();
}

}  // namespace

uint8_t ReadTextChar() {
  uint8_t c = ReadPlainText();
  DeliverHeldItems();
  return c;
}

uint8_t FirstTextRead() {
  TextLineReader& reader = g_line_reader;
  reader.base_indentation = 0;
  reader.cont_on = kContOff;
  reader.paragraph_line_count = 1;
  uint8_t result = LineStart(false);
  DeliverHeldItems();
  if (g_format_hooks.token_source_hook == FirstTextRead) {
    g_format_hooks.token_source_hook = ReadTextChar;
  }
  return result;
}

bool TextEndOfInput() { return LineReaderAtEnd(); }

PlainTextWriter::PlainTextWriter(Stream* output, bool marks_on)
    : LineTextWriter(output, marks_on, kByteWidth, true) {}

void PlainTextWriter::WriteWordText(std::string_view text) {
  // A carried character (0x7F and four hex digits) becomes its byte again.
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == kEscapeChar && text.size() - i >= 5) {
      int unit = 0;
      bool hex = true;
      for (size_t k = i + 1; k < i + 5; ++k) {
        char d = text[k];
        // The driver lowers the capital hex digits of an English word.
        int v = d >= '0' && d <= '9'   ? d - '0'
                : d >= 'A' && d <= 'F' ? d - 'A' + 10
                : d >= 'a' && d <= 'f' ? d - 'a' + 10
                                       : -1;
        hex = hex && v >= 0;
        unit = unit * 16 + (v < 0 ? 0 : v);
      }
      if (hex) {
        bytes.push_back(static_cast<char>(unit < 0x80 ? unit : UnicodeTo1251(static_cast<char16_t>(unit))));
        i += 4;
        continue;
      }
    }
    bytes.push_back(static_cast<char>(c));
  }
  PutString(bytes);
}

bool InstallPlainTextReader(Stream* input, bool file_job) {
  if (!SetUpInputBuffer(kPutBackMargin)) return false;
  ResetLineReader(kByteWidth, ReadTextByte, file_job);
  plain = PlainTextReader();
  InstallTextReaderHooks(FirstTextRead, ReadTextChar, TextEndOfInput, input);
  InitCharMarks(g_char_marks, 1);
  return true;
}

int16_t SetupPlainText(Stream* input, Stream* output, bool file_job, bool spans, bool marks) {
  if (!InstallPlainTextReader(input, file_job)) return 3;
  g_line_reader.keeps_line_ends = true;
  std::unique_ptr<PlainTextWriter> writer;
  try {
    writer = std::make_unique<PlainTextWriter>(output, marks);
  } catch (const std::bad_alloc&) {
    // Reported below with the rest of a short memory.
  }
  if (!InstallTextWriter(std::move(writer), spans, FinishAnsiText)) {
    ReleaseInputBuffer();
    return 3;
  }
  return 0;
}

void FinishAnsiText(bool failed, Stream* output) {
  if (!failed) WriteFinalLineEnd(output);
  FinishPlainText(failed, output);
  ReleaseLineReader();
}

namespace {

// Spans are recorded for memory jobs alone, and only when output is kept.
int16_t SetupPlainTextDocument(int mode, Stream* input, Stream* output, int32_t options,
                               bool suppress_output) {
  bool spans = mode == kMemoryJob && !suppress_output && (options & kVeskRecordSpans) != 0;
  return SetupPlainText(input, output, mode == kFileJob, spans,
                        (options & kVeskAlternativesMarks) != 0);
}

}  // namespace

const DocumentFormat kPlainTextFormat = {.document_type = kDocumentPlainText,
                                         .setup = SetupPlainTextDocument};

}  // namespace vesk
