#include "core/formats/ansi_text.h"

#include <new>

#include "core/formats/text_line_reader.h"
#include "core/formats/text_markup.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"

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
};
PlainTextReader plain;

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

uint8_t ReadPlainText() {
  // Each round consumes input; a round that joins a hyphenated line goes on
  // with the next line.
  for (;;) {
    uint16_t b = ReadTextByte();
    if (b == kCr || b == kLf) return LineStart(b == kCr);
    if (IsHyphenByte(b)) {
      int32_t after = FollowHyphen(b);
      if (after >= 0) return static_cast<uint8_t>(after);
      continue;
    }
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
  // Each round consumes input.
  for (;;) {
    int32_t b = TakeInputUnit();
    if (b < 0) break;
    if ((b == 0 || b == kEndOfTextChar) && !g_line_reader.carries_control_units) {
      g_line_reader.ended = true;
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
    PutVerbatim(writer, static_cast<uint8_t>(b));
  }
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

void PlainTextWriter::WriteWordText(std::string_view text) { PutString(text); }

bool InstallPlainTextReader(Stream* input, bool file_job) {
  if (!SetUpInputBuffer(kPutBackMargin)) return false;
  ResetLineReader(kByteWidth, ReadTextByte, file_job);
  plain = PlainTextReader();
  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = FirstTextRead;
  hooks.next_char_hook = ReadTextChar;
  hooks.end_of_input_hook = TextEndOfInput;
  hooks.input_pos_hook = InputPosition;
  int64_t size = input != nullptr ? input->GetSize() : 0;
  hooks.input_size = size > 0 ? size : 1;
  g_text_input.position_offset = 0;
  g_text_input.pushed_back_char = kItemPendingChar;
  ClearPendingItem();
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

}  // namespace vesk
