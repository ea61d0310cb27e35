#include "core/formats/text_line_reader.h"

#include <string>
#include <string_view>

#include "core/formats/text_markup.h"
#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"

namespace vesk {

TextLineReader g_line_reader;

namespace {

constexpr uint16_t kTab = 0x09;
constexpr uint16_t kLf = 0x0A;
constexpr uint16_t kCr = 0x0D;
constexpr uint16_t kBlank = 0x20;
constexpr int16_t kMaxCounter = INT16_MAX;

// The Cyrillic capitals Д and Н in cp1251: a line of three or more of one
// of them and nothing else is a rule; any other line starting with them
// starts with a word (Да, Нет, На).
constexpr uint16_t kCyrillicDe = 0xC4;
constexpr uint16_t kCyrillicEn = 0xCD;
constexpr size_t kMinLetterRule = 3;
// How far a letter run is looked at; a longer one is a rule whatever follows.
constexpr size_t kMaxLetterRulePeek = 4096;

TextLineReader& reader = g_line_reader;

int16_t Saturate16(int32_t v) { return v > kMaxCounter ? kMaxCounter : static_cast<int16_t>(v); }

bool InWordEndChars(uint16_t unit) {
  return unit <= 0xFF && g_format_hooks.word_end_chars.test(unit);
}

bool IsLineEnd(uint16_t unit) { return unit == kCr || unit == kLf; }

bool IsUnicodeBulletOrRule(uint16_t u) {
  switch (u) {
    case '*': case '-': case '=': case '_':
    case 0x00AD: case 0x00B7: case 0x2013: case 0x2014: case 0x2022:
      return true;
    default:
      return false;
  }
}

// Whether the line that starts with `unit` (just read) goes on with an
// option name (--exclude-dir, -r), which the UTF-16 reader carries whole.
bool StartsOptionName(uint16_t unit) {
  if (unit != '-') return false;
  constexpr size_t kLongestOption = 64;
  std::string run(1, '-');
  for (size_t ahead = 0; run.size() < kLongestOption; ++ahead) {
    uint16_t next = PeekLineUnit(ahead);
    if (next <= ' ' || next > 0x7E || next == kEndOfTextChar) break;
    run.push_back(static_cast<char>(next));
  }
  return CommandWordLength(run) > 0;
}

// Whether the line that starts with `unit` (just read) is an armour line of
// an encoded block (-----BEGIN PGP SIGNATURE-----), which the readers carry
// whole: no rule line.
bool StartsArmourLine(uint16_t unit) {
  if (unit != '-') return false;
  constexpr size_t kLongestArmour = 128;
  std::u16string line(1, u'-');
  for (size_t ahead = 0; line.size() < kLongestArmour; ++ahead) {
    uint16_t next = PeekLineUnit(ahead);
    if (next < ' ' || next > 0x7E || next == kEndOfTextChar) break;
    line.push_back(static_cast<char16_t>(next));
  }
  return line.starts_with(u"-----") && CarriedTokenLength(line, true) > 0;
}

// Whether the line that starts with `unit` is a bullet or rule line. In
// 8-bit text Д and Н count only as a whole line of at least three of them.
bool StartsBulletOrRule(uint16_t unit) {
  if (reader.unit_bytes == 2) return IsUnicodeBulletOrRule(unit);
  switch (unit) {
    case '*': case '-': case '=': case '_':
      return true;
    case kCyrillicDe:
    case kCyrillicEn: {
      size_t run = 1;
      uint16_t next = PeekLineUnit(0);
      while (next == unit && run < kMaxLetterRulePeek) {
        ++run;
        next = PeekLineUnit(run - 1);
      }
      if (run >= kMaxLetterRulePeek) return true;
      return run >= kMinLetterRule && (IsLineEnd(next) || next == kEndOfTextChar);
    }
    default:
      return false;
  }
}

bool IsAsciiAlnum(uint16_t u) {
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool IsNumberEnd(uint16_t u) { return u == ')' || u == '.'; }

// Whether the text has ended or the input is consumed (a reader may also
// end the text early, at a marker that stops translation).
bool InputConsumed() {
  if (reader.ended) return true;
  if (InputBytesLeft() >= reader.unit_bytes) return false;
  Stream* in = g_text_input.input_stream.get();
  if (in == nullptr) return true;
  if (g_text_input.text_io_state == kTextIoInputFailed) return true;
  return in->GetPos() >= in->GetSize();
}

bool StartsNumberedLine(uint16_t unit) {
  if (IsAsciiAlnum(unit) && IsNumberEnd(PeekLineUnit(0))) return true;
  if (unit < '1' || unit > '9') return false;
  uint16_t next = PeekLineUnit(0);
  return next >= '0' && next <= '9' && IsNumberEnd(PeekLineUnit(1));
}

}  // namespace

void InstallTextReaderHooks(uint8_t (*first_read)(), uint8_t (*next_char)(), bool (*at_end)(),
                            Stream* input) {
  FormatHooks& hooks = g_format_hooks;
  hooks.token_source_hook = first_read;
  hooks.next_char_hook = next_char;
  hooks.end_of_input_hook = at_end;
  hooks.input_pos_hook = InputPosition;
  int64_t size = input != nullptr ? input->GetSize() : 0;
  hooks.input_size = size > 0 ? size : 1;
  g_text_input.position_offset = 0;
  g_text_input.pushed_back_char = kItemPendingChar;
  ClearPendingItem();
}

void ResetLineReader(size_t unit_bytes, uint16_t (*read_unit)(), bool carries_control_units) {
  FreeItems(reader.held_items);
  reader = TextLineReader();
  reader.unit_bytes = unit_bytes;
  reader.read_unit = read_unit;
  reader.carries_control_units = carries_control_units;
}

void ReleaseLineReader() {
  FreeItems(reader.held_items);
  reader.held_items = nullptr;
}

size_t InputBytesLeft() {
  if (g_text_input.cursor == nullptr) return 0;
  return static_cast<size_t>(g_text_input.end - g_text_input.cursor);
}

int32_t TakeInputUnit() {
  size_t width = reader.unit_bytes;
  if (InputBytesLeft() < width) RefillInput();
  if (InputBytesLeft() < width) {
    // An empty buffer, or one odd trailing byte of UTF-16, which is ignored.
    MarkCharClass(g_char_marks, 0);
    return -1;
  }
  const uint8_t* p = g_text_input.cursor;
  uint16_t unit = width == 2 ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : p[0];
  int char_class = (unit > 0xFF || !(InWordEndChars(unit) || unit == kLf)) ? 1 : 0;
  MarkCharClass(g_char_marks, char_class);
  g_text_input.cursor += width;
  return unit;
}

uint16_t ReadLineUnit() {
  if (reader.ended) return kEndOfTextChar;
  int32_t unit = TakeInputUnit();
  if (unit < 0) return kEndOfTextChar;
  if (unit != 0 && unit != kEndOfTextChar) return static_cast<uint16_t>(unit);
  if (!reader.carries_control_units) {
    reader.ended = true;
    return kEndOfTextChar;
  }
  MarkupItem* item = NewTextItem(kControlItem);
  if (item != nullptr) {
    item->SetInt16At(kControlUnit, static_cast<int16_t>(unit));
    AppendItem(reader.held_items, item);
  }
  return kBlank;
}

uint8_t PassBlankUnit(uint16_t unit) {
  MarkupItem* item = NewTextItem(kControlItem);
  if (item != nullptr) item->SetInt16At(kControlUnit, static_cast<int16_t>(unit));
  MakeItemPending(item);
  return kBlank;
}

uint8_t PassNonBreakingSpace() { return PassBlankUnit(kNoBreakSpace); }

uint16_t PeekLineUnit(size_t ahead) {
  if (reader.ended) return kEndOfTextChar;
  size_t width = reader.unit_bytes;
  size_t need = width * (ahead + 1);
  if (InputBytesLeft() < need) RefillInput();
  if (InputBytesLeft() < need) return kEndOfTextChar;
  const uint8_t* p = g_text_input.cursor + width * ahead;
  return width == 2 ? static_cast<uint16_t>(p[0] | (p[1] << 8)) : p[0];
}

void PutBackLineUnit(uint16_t unit) {
  if (unit == kEndOfTextChar) return;
  uint8_t bytes[2] = {static_cast<uint8_t>(unit & 0xFF), static_cast<uint8_t>(unit >> 8)};
  PutBackInput(bytes, reader.unit_bytes);
}

void MakeItemPending(MarkupItem* item) {
  // Without memory for the item the markup is dropped; the text goes on.
  if (item != nullptr) MakePendingItem(item);
}

void DeliverHeldItems() {
  if (reader.held_items == nullptr) return;
  MarkupItem* held = reader.held_items;
  reader.held_items = nullptr;
  if (g_text_input.pending_item != nullptr) {
    AppendItem(g_text_input.pending_item, held);
  } else {
    MakePendingItem(held);
  }
}

void NoteLineEnd(uint16_t unit) {
  if (!reader.keeps_line_ends || reader.line_end_seen) return;
  reader.line_end_seen = true;
  reader.lf_line_ends = unit == kLf;
}

uint8_t LineStart(bool after_cr) {
  bool text_start = reader.at_text_start;
  reader.at_text_start = false;
  // Past the start a line end brought the reader here.
  if (!text_start) NoteLineEnd(after_cr ? kCr : kLf);
  bool continues_blank_lines = reader.more_blank_lines;
  reader.more_blank_lines = false;
  int32_t blank_lines = 0;
  int32_t indentation = 0;
  uint16_t unit = 0;
  // Each round consumes at least one unit, and the end of the text leaves
  // the loop, so it ends with the input.
  for (;;) {
    indentation = 0;
    unit = reader.read_unit();
    if (unit == kLf && after_cr) unit = reader.read_unit();
    while (unit == kBlank || unit == kTab) {
      if (unit == kBlank) {
        if (indentation < kMaxCounter) ++indentation;
      } else {
        indentation |= 7;
      }
      unit = reader.read_unit();
    }
    if (!IsLineEnd(unit)) break;
    NoteLineEnd(unit);
    if (blank_lines == kMaxCounter) {
      // The item is full: this line end starts the next break.
      reader.more_blank_lines = true;
      break;
    }
    ++blank_lines;
    after_cr = unit == kCr;
  }
  ClearPendingItem();
  if (unit == kEndOfTextChar && (!text_start || blank_lines > 0) && InputConsumed()) {
    reader.ends_with_line_end = true;
  }

  uint8_t result;
  bool joins_run = false;
  int32_t run_length = 0;
  uint16_t run_char = 0;
  bool option_line = (reader.unit_bytes == 2 && StartsOptionName(unit)) || StartsArmourLine(unit);
  if (option_line) {
    // A line of a manual page's option list (-r, --recursive) stands on its
    // own like a bullet line, its hyphens left to the option name.
    reader.paragraph_line_count = Saturate16(reader.paragraph_line_count + 1);
    reader.base_indentation = -1;
    PutBackLineUnit(unit);
    result = kEndOfTextChar;
  } else if (StartsBulletOrRule(unit)) {
    run_char = unit;
    run_length = 1;
    uint16_t next = reader.read_unit();
    // A run longer than the item can count ends there; the rest of it is
    // read as text.
    while (next == run_char && run_length < kMaxCounter) {
      ++run_length;
      next = reader.read_unit();
    }
    reader.paragraph_line_count = Saturate16(reader.paragraph_line_count + 1);
    reader.base_indentation = -1;
    if (next != kEndOfTextChar) PutBackLineUnit(next);
    // In a format that keeps the input's blanks, a word right after the
    // run ("-c", "--login") stays joined to it.
    joins_run = g_format_hooks.spacing_chars.any() && next != kBlank && next != kTab &&
                !IsLineEnd(next) && next != kEndOfTextChar;
    result = kEndOfTextChar;
  } else if (StartsNumberedLine(unit)) {
    if (reader.cont_on == kContEnding) reader.cont_on = kContOff;
    PutBackLineUnit(unit);
    result = kEndOfTextChar;
  } else if (blank_lines > 0 || continues_blank_lines ||
             (reader.cont_on != kContOff &&
              // The text's last line end is its end, in the continuous mode too.
              !(unit == kEndOfTextChar && reader.keeps_line_ends && InputConsumed()))) {
    PutBackLineUnit(unit);
    result = kEndOfTextChar;
  } else if (unit == kEndOfTextChar && reader.keeps_line_ends && InputConsumed()) {
    // The text's last line end, which the caller writes back: no break
    // after an option, bullet or rule line either.
    return kEndOfTextChar;
  } else if (indentation != reader.base_indentation && reader.paragraph_line_count != 0) {
    PutBackLineUnit(unit);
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
    PutBackLineUnit(unit);
    return ' ';
  }

  // A paragraph break.
  MarkupItem* item = NewTextItem(kParagraphBreakItem);
  // A break writes one line end more than its blank lines. Before the text
  // no line end ends a line; after it the text's last line end is its end,
  // which the caller keeps apart: either way the break writes one fewer, so
  // that no line end is added at the start or the end (a break at the very
  // start, before a numbered or rule line, writes none).
  int32_t written_blank_lines = blank_lines;
  if (reader.keeps_line_ends) {
    if (text_start) --written_blank_lines;
    // A run of blank lines that goes on from the last item has its last
    // line end counted there already. A text of nothing but line ends
    // writes one fewer than it holds (none for a single one).
    bool run_goes_on = continues_blank_lines || blank_lines > 0;
    if (unit == kEndOfTextChar && run_goes_on && InputConsumed()) --written_blank_lines;
  }
  if (item != nullptr) {
    item->SetInt16At(kBreakBlankLines, Saturate16(written_blank_lines));
    item->SetInt16At(kBreakIndentation, Saturate16(indentation));
    item->SetInt16At(kBreakRunLength, Saturate16(run_length));
    item->SetInt16At(kBreakRunChar, static_cast<int16_t>(run_char));
  }
  if (run_length <= 1 && !option_line) reader.paragraph_line_count = 0;
  if (item != nullptr && joins_run) item->next = NewItem(kJoinNextItem, 0);
  MakeItemPending(item);
  return result;
}

int32_t FollowHyphen(uint16_t hyphen) {
  uint16_t before = hyphen;
  uint16_t next = reader.read_unit();
  while (next == kBlank || next == kTab) {
    before = next;
    next = reader.read_unit();
  }
  if (IsLineEnd(next)) {
    // A hyphen at a line end joins the two halves of the word.
    if (LineStart(next == kCr) == kEndOfTextChar) return kEndOfTextChar;
    if (g_format_hooks.token_source_hook != g_format_hooks.next_char_hook) {
      return g_format_hooks.token_source_hook();
    }
    return -1;
  }
  if (next == kEndOfTextChar) return '-';
  PutBackLineUnit(next);
  if (before == kBlank) PutBackLineUnit(kBlank);
  return '-';
}

namespace {

// The last line end of an 8-bit text read from a file: "\n" or "\r\n" as
// the file ends, or empty when it ends on no line end. What follows the
// text's last words is read verbatim at times (a copied tail), so the end
// is taken from the file itself.
std::string_view FileTextLineEnd() {
  Stream* in = g_text_input.input_stream.get();
  if (in == nullptr) return {};
  int32_t size = in->GetSize();
  if (size < 1) return {};
  int32_t count = size >= 2 ? 2 : 1;
  char last[2] = {0, 0};
  in->Seek(size - count);
  in->Read(last + 2 - count, count);
  if (in->status() != kStreamOk || last[1] != '\n') return {};
  return last[0] == '\r' ? std::string_view("\r\n") : std::string_view("\n");
}

}  // namespace

void WriteFinalLineEnd(Stream* output) {
  if (!reader.carries_control_units || output == nullptr) return;
  if (reader.unit_bytes == 1) {
    // The text's own last line end, as a caller writes it back after a
    // text in memory.
    std::string_view line_end = FileTextLineEnd();
    if (!line_end.empty()) output->Write(line_end.data(), static_cast<int32_t>(line_end.size()));
    return;
  }
  if (!reader.ends_with_line_end) return;
  uint8_t bytes[4] = {kCr, 0, kLf, 0};
  if (reader.lf_line_ends) {
    output->Write(bytes + 2, 2);
  } else {
    output->Write(bytes, 4);
  }
}

bool LineReaderAtEnd() {
  // An item still waiting to be handed over (a paragraph break at the very
  // end) is delivered before the input counts as ended.
  if (g_text_input.pending_item != nullptr || reader.held_items != nullptr) return false;
  return InputConsumed();
}

}  // namespace vesk
