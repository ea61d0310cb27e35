#include "core/formats/rtf_reader.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/formats/cyrillic_font_table.h"
#include "core/formats/rtf_writer.h"
#include "core/frame/io/carried_tokens.h"
#include "core/frame/io/char_conversion.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_input.h"
#include "core/frame/io/text_writer.h"
#include "core/frame/plug_ins.h"
#include "platform/code_page.h"

namespace vesk {

namespace {

constexpr uint8_t kEscapeChar = 0x7F;
// Bounds that keep hostile input from growing state without end.
constexpr size_t kMaxGroupStates = 4096;
constexpr size_t kMaxFonts = 4096;
constexpr size_t kMaxWordLetters = 255;
constexpr int64_t kMaxParameter = 0x7FFFFFFF;
constexpr int64_t kMaxBinBytes = 1 << 30;

// Character formatting that a group keeps and its end restores.
struct GroupState {
  int32_t uc = 1;     // fallback characters after "\u"
  int32_t font = -1;  // the current font; -1 the document's default
  // The paragraph style (\s, 0 the normal one) and the character style
  // (\cs, -1 none) in force.
  int32_t paragraph_style = 0;
  int32_t character_style = -1;
};

// What the token source hands over next: a character, a carried character
// (0x7F and four hex digits) or an item.
struct Delivery {
  uint8_t ch = 0;
  MarkupItem* item = nullptr;
  bool escape = false;
  uint16_t unit = 0;
};

struct SideText {
  std::string text;                // diverted output: destinations and the text behind them
  size_t read = 0;                 // next byte of `text`
  std::vector<int64_t> positions;  // where later destinations begin; then the end
  size_t next_position = 0;
  // The main input's state, kept while the side text is read.
  std::deque<Delivery> main_queue;
  int64_t main_depth = 0;
  std::vector<GroupState> main_states;
  int64_t main_state_overflow = 0;
  bool main_input_ended = false;
  GroupState main_current;
  bool saved_glue = false;
};

struct RtfReader {
  uint8_t direction = 0;
  bool file_job = false;
  int64_t group_depth = 0;
  std::vector<GroupState> states;  // the states of the enclosing groups
  int64_t state_overflow = 0;      // groups deeper than the states kept
  GroupState current;
  int64_t uc_skip = 0;
  int last_text_byte = 0;  // the last plain ASCII text byte read
  // The last text character, a blank after a break: a token that is no
  // word (an address, a path) is carried only where a word may start.
  char32_t previous_text = ' ';
  // The last text character was a blank: text carried byte for byte
  // right after it keeps it.
  bool blank_before_carried = false;
  // The last text character was a blank: a group opened right after it
  // has the blank written before its brace, not inside it.
  bool blank_before_group = false;
  bool after_brace = false;
  // The last delivery was markup (a brace, a control word, a blank written
  // as markup) rather than text.
  bool markup_last = false;
  bool ansi = false;
  bool hidden = false;
  int64_t hidden_depth = 0;
  uint8_t last_quote = 0;
  // A quotation mark right before a group, delivered with the group's
  // first text (or where the group closes without any).
  uint8_t waiting_quote = 0;
  bool waiting_quote_apart = false;
  bool last_quote_apart = false;  // a blank stood before that mark
  bool input_ended = false;
  bool source_ended = false;
  // A destination translated out of line was met: the rest of its group is
  // skipped raw unless the reader is between sentences.
  bool skip_pending = false;
  uint32_t ansi_code_page = 1252;
  int32_t default_font = 0;
  std::map<int32_t, int32_t> font_charsets;
  // Fonts of fixed pitch (code, terminal output) and styles whose names say
  // preformatted or source text: their text is carried byte for byte.
  std::set<int32_t> code_fonts;
  std::set<int32_t> code_paragraph_styles;
  std::set<int32_t> code_character_styles;
  std::deque<Delivery> queue;
  std::string hex_pending;  // hex digits of a carried character still to hand out
  bool side_scheduled = false;
  bool in_side = false;
  SideText side;
};
RtfReader reader;

RtfWriter* Writer() { return static_cast<RtfWriter*>(JobWriter()); }

// ---------------------------------------------------------------------------
// Bytes of the input: the job's input stream, or the side text while one is
// read. -1 at the end; in memory and clipboard jobs a zero byte ends the
// input.

int PeekByte(size_t ahead = 0) {
  if (reader.in_side) {
    size_t at = reader.side.read + ahead;
    if (at >= reader.side.text.size()) return -1;
    return static_cast<uint8_t>(reader.side.text[at]);
  }
  if (reader.source_ended) return -1;
  TextInput& in = g_text_input;
  if (in.cursor == nullptr) return -1;
  if (static_cast<size_t>(in.end - in.cursor) <= ahead) RefillInput();
  if (static_cast<size_t>(in.end - in.cursor) <= ahead) return -1;
  return in.cursor[ahead];
}

int ReadByte() {
  int b = PeekByte();
  if (b < 0) return -1;
  if (b == 0 && !reader.file_job && !reader.in_side) {
    reader.source_ended = true;
    return -1;
  }
  if (reader.in_side) {
    ++reader.side.read;
  } else {
    ++g_text_input.cursor;
  }
  return b;
}

bool IsLetter(int b) { return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z'); }
bool IsDigit(int b) { return b >= '0' && b <= '9'; }

int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ---------------------------------------------------------------------------
// Deliveries.

bool IsBlanks(const std::vector<uint8_t>& data) {
  return !data.empty() && std::all_of(data.begin(), data.end(), [](uint8_t c) { return c == ' '; });
}

void DeliverWaitingQuote();

void PushChar(uint8_t ch) {
  DeliverWaitingQuote();
  reader.markup_last = false;
  Delivery d;
  d.ch = ch;
  reader.queue.push_back(d);
}

void PushItem(MarkupItem* item) {
  if (item == nullptr) return;  // no memory: the markup is dropped, the text goes on
  reader.markup_last = item->kind == kRtfOpenBraceItem || item->kind == kRtfCloseBraceItem ||
                       item->kind == kRtfControlItem || item->kind == kRtfBreakItem ||
                       (item->kind == kRtfRawItem && IsBlanks(item->data));
  Delivery d;
  d.item = item;
  reader.queue.push_back(d);
}

void PushEscape(uint16_t unit) {
  DeliverWaitingQuote();
  reader.markup_last = false;
  Delivery d;
  d.escape = true;
  d.unit = unit;
  reader.queue.push_back(d);
}

void PushItem(uint8_t kind, std::string_view text) { PushItem(NewRtfItem(kind, text)); }

void PushByteItem(uint8_t kind, uint8_t byte) {
  PushItem(kind, std::string_view(reinterpret_cast<const char*>(&byte), 1));
}

// `after_blank`: a blank was the text character before the mark. A mark
// right before a group ("{\b the old cat}") waits for the group's first
// text, so that it stands with the words it encloses inside the group.
void PushQuote(uint8_t code, bool after_blank) {
  if (reader.waiting_quote == 0 && !reader.hidden && PeekByte() == '{') {
    reader.waiting_quote = code;
    reader.waiting_quote_apart = after_blank;
    if (after_blank) reader.blank_before_group = true;
    return;
  }
  reader.last_quote = code;
  reader.last_quote_apart = after_blank;
  PushByteItem(kRtfQuoteItem, code);
  PushChar('\'');
}

void DeliverWaitingQuote() {
  if (reader.waiting_quote == 0) return;
  uint8_t code = std::exchange(reader.waiting_quote, 0);
  reader.last_quote = code;
  reader.last_quote_apart = reader.waiting_quote_apart;
  PushByteItem(kRtfQuoteItem, code);
  PushChar('\'');
}

void PushDash(uint8_t code) {
  PushChar('-');
  PushByteItem(kRtfDashItem, code);
}

// One character of the document, given as UTF-16.
void DeliverUnicode(uint32_t unit) {
  if (unit > 0xFFFF) unit = 0xFFFD;
  // A soft hyphen only marks where the word may break: the word is read
  // whole.
  if (unit == 0xAD && !reader.hidden) return;
  reader.previous_text = unit;
  const bool after_blank = reader.blank_before_carried;
  reader.blank_before_carried = unit == ' ';
  reader.blank_before_group = unit == ' ';
  if (!reader.hidden) {
    switch (unit) {
      case 0x22: PushQuote(0x22, after_blank); return;
      case 0x2018: PushQuote(0x91, after_blank); return;
      case 0x2019: PushQuote(0x92, after_blank); return;
      case 0x201C: PushQuote(0x93, after_blank); return;
      case 0x201D: PushQuote(0x94, after_blank); return;
      case 0x201A: PushQuote(0x82, after_blank); return;
      case 0x201E: PushQuote(0x84, after_blank); return;
      case 0x2039: PushQuote(0x8B, after_blank); return;
      case 0x203A: PushQuote(0x9B, after_blank); return;
      case 0x00AB: PushQuote(0xAB, after_blank); return;
      case 0x00BB: PushQuote(0xBB, after_blank); return;
      case 0x2013: PushDash(0x96); return;
      case 0x2014: PushDash(0x97); return;
      default: break;
    }
  }
  if (unit < 0x20 || unit == kEscapeChar) {
    // Control characters the core reserves travel carried.
    PushEscape(static_cast<uint16_t>(unit));
    return;
  }
  if (unit < 0x80) {
    // The text's operator symbols come back as they stand.
    if (IsCarriedSymbol(unit)) {
      PushEscape(static_cast<uint16_t>(unit));
    } else {
      PushChar(static_cast<uint8_t>(unit));
    }
    return;
  }
  uint8_t byte = UnicodeTo1251(static_cast<char16_t>(unit));
  if (byte < 0x80 || Cp1251ToUnicode(byte) != unit) {
    // cp1251 cannot hold it, or holds only a folded form of it.
    PushEscape(static_cast<uint16_t>(unit));
    return;
  }
  PushChar(byte);
}

// Whether text in fonts of `charset` is read and translated: Western,
// default, Cyrillic and Central European text. The text of other fonts
// (symbols, Greek, Japanese, ...) is carried byte for byte.
bool IsTranslatedCharset(int32_t charset) {
  return charset < 0 || charset == 0 || charset == 1 || charset == 204 || charset == 238;
}

// Whether the current font's text is carried byte for byte: a font of a
// character set the core does not translate, a font of fixed pitch, or a
// code style in force.
bool InCarriedFont() {
  if (reader.hidden) return false;
  int32_t font = reader.current.font >= 0 ? reader.current.font : reader.default_font;
  auto it = reader.font_charsets.find(font);
  if (it != reader.font_charsets.end() && !IsTranslatedCharset(it->second)) return true;
  return reader.code_fonts.count(font) != 0 || reader.code_paragraph_styles.count(reader.current.paragraph_style) != 0 ||
         reader.code_character_styles.count(reader.current.character_style) != 0;
}

// The code page of the current font's character set.
uint32_t CurrentCodePage() {
  int32_t font = reader.current.font >= 0 ? reader.current.font : reader.default_font;
  auto it = reader.font_charsets.find(font);
  int32_t charset = it != reader.font_charsets.end() ? it->second : 0;
  switch (charset) {
    case 204: return 1251;
    case 238: return 1250;
    case 0: return reader.ansi_code_page;
    default: return 1252;
  }
}

void DeliverByte(uint8_t byte) {
  if (byte < 0x80) {
    DeliverUnicode(byte);
    return;
  }
  const char16_t* table = platform::SingleByteCodePageTable(CurrentCodePage());
  if (table == nullptr) table = platform::SingleByteCodePageTable(1252);
  DeliverUnicode(table != nullptr ? table[byte] : byte);
}

// ---------------------------------------------------------------------------
// Groups.

void OpenGroup() {
  ++reader.group_depth;
  if (reader.states.size() < kMaxGroupStates) {
    reader.states.push_back(reader.current);
  } else {
    ++reader.state_overflow;
  }
}

void CloseGroup() {
  if (reader.group_depth > 0) --reader.group_depth;
  if (reader.state_overflow > 0) {
    --reader.state_overflow;
  } else if (!reader.states.empty()) {
    reader.current = reader.states.back();
    reader.states.pop_back();
  }
}

// Reads the rest of a group whose "{" (and perhaps more) is read: the bytes
// up to and including its closing "}". Escaped braces and "\bin" data do
// not count. Returns the bytes; `closed` tells whether the group ended
// before the input did.
std::string ReadRawGroup(bool& closed) {
  std::string raw;
  int64_t depth = 1;
  closed = false;
  for (;;) {
    int b = ReadByte();
    if (b < 0) break;
    raw.push_back(static_cast<char>(b));
    if (b == '{') {
      ++depth;
    } else if (b == '}') {
      if (--depth == 0) {
        closed = true;
        break;
      }
    } else if (b == '\\') {
      int c = PeekByte();
      if (c < 0) break;
      if (!IsLetter(c)) {
        raw.push_back(static_cast<char>(ReadByte()));
        continue;
      }
      std::string word;
      while (IsLetter(PeekByte()) && word.size() < kMaxWordLetters) word.push_back(static_cast<char>(ReadByte()));
      raw += word;
      int64_t value = 0;
      bool negative = false;
      if (PeekByte() == '-' && IsDigit(PeekByte(1))) {
        negative = true;
        raw.push_back(static_cast<char>(ReadByte()));
      }
      while (IsDigit(PeekByte())) {
        int d = ReadByte();
        raw.push_back(static_cast<char>(d));
        value = std::min<int64_t>(value * 10 + (d - '0'), kMaxParameter);
      }
      if (word == "bin" && !negative) {
        if (PeekByte() == ' ') raw.push_back(static_cast<char>(ReadByte()));
        // Binary data: its bytes are never read as RTF.
        for (int64_t i = 0; i < std::min(value, kMaxBinBytes); ++i) {
          int d = PeekByte();
          if (d < 0) break;
          raw.push_back(static_cast<char>(d));
          if (reader.in_side) {
            ++reader.side.read;
          } else {
            ++g_text_input.cursor;
          }
        }
      }
    }
  }
  if (!closed) {
    // Cut off inside the group: its open levels stay counted, so that the
    // output gets their braces at the end.
    reader.group_depth += depth - 1;
  }
  return raw;
}

// The rest of the current group as one raw item; the group is closed.
void SkipRestOfGroup() {
  bool closed = false;
  std::string raw = ReadRawGroup(closed);
  PushItem(kRtfRawItem, raw);
  if (closed) CloseGroup();
}

// ---------------------------------------------------------------------------
// The font table.

std::string Number(int64_t n) { return std::to_string(n); }

// Whether `face` is the table's stand-in for a face of no known family.
bool IsFamilyDefault(const std::string& face) {
  int16_t index = g_font_table.defaults[0];
  return index > 0 && static_cast<size_t>(index) <= g_font_table.faces.size() &&
         g_font_table.faces[static_cast<size_t>(index) - 1] == face;
}

// The words of a font or style name in lower case: runs of Latin letters
// (a "\'xx" escape parts them).
std::vector<std::string> NameWords(std::string_view name) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < name.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(name[i]);
    if (c == '\\' && i + 1 < name.size() && name[i + 1] == '\'') {
      i += 3;
      c = ' ';
    }
    if (IsLetter(c)) {
      words.back().push_back(static_cast<char>(c | 0x20));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Whether `words` holds `first` and, when `second` is given, `second` right
// after it.
bool HasWords(const std::vector<std::string>& words, std::string_view first, std::string_view second = {}) {
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] == first && (second.empty() || (i + 1 < words.size() && words[i + 1] == second))) return true;
  }
  return false;
}

// Whether a face name is one of the fixed-pitch faces code is set in.
bool IsCodeFace(std::string_view face) {
  std::vector<std::string> words = NameWords(face);
  for (std::string_view word : {"courier", "mono", "monospace", "consolas", "inconsolata", "menlo", "monaco", "fixedsys"}) {
    if (HasWords(words, word)) return true;
  }
  return HasWords(words, "lucida", "console") || HasWords(words, "lucida", "typewriter");
}

// Whether a style's name says its text is code: preformatted text, source
// text or code, verbatim text.
bool IsCodeStyleName(std::string_view name) {
  std::vector<std::string> words = NameWords(name);
  return HasWords(words, "preformatted") || HasWords(words, "code") || HasWords(words, "verbatim") ||
         HasWords(words, "source", "text");
}

// Reads the contents of "{\stylesheet" for the styles whose names say code
// (LibreOffice's "Preformatted Text", "Source Text"; "Source Code",
// "HTML Code"): their numbers are kept, paragraph and character styles
// apart.
void ReadCodeStyles(std::string_view raw) {
  int64_t depth = 0;
  int32_t number = -1;
  bool character = false;
  std::string name;
  for (size_t i = 0; i < raw.size(); ++i) {
    char c = raw[i];
    if (c == '{') {
      if (++depth == 1) {
        number = -1;
        character = false;
        name.clear();
      }
    } else if (c == '}') {
      if (depth == 1 && number >= 0 && IsCodeStyleName(name) && reader.code_paragraph_styles.size() < kMaxFonts) {
        (character ? reader.code_character_styles : reader.code_paragraph_styles).insert(number);
      }
      if (--depth < 0) return;
    } else if (c == '\\' && i + 1 < raw.size() && IsLetter(static_cast<uint8_t>(raw[i + 1]))) {
      size_t j = i + 1;
      while (j < raw.size() && IsLetter(static_cast<uint8_t>(raw[j]))) ++j;
      std::string_view word = raw.substr(i + 1, j - i - 1);
      int64_t value = -1;
      while (j < raw.size() && IsDigit(static_cast<uint8_t>(raw[j]))) {
        value = std::min<int64_t>(std::max<int64_t>(value, 0) * 10 + (raw[j] - '0'), kMaxParameter);
        ++j;
      }
      if (depth == 1 && value >= 0 && (word == "s" || word == "cs")) {
        number = static_cast<int32_t>(value);
        character = word == "cs";
      }
      if (j < raw.size() && raw[j] == ' ') ++j;
      i = j - 1;
    } else if (c == '\\' && i + 1 < raw.size()) {
      if (depth == 1 && raw[i + 1] == '\'') name.append(raw.substr(i, 4));
      i += raw[i + 1] == '\'' ? 3 : 1;
    } else if (depth == 1 && c != ';' && c != '\r' && c != '\n' && name.size() < kMaxWordLetters) {
      name.push_back(c);
    }
  }
}

// Rewrites the contents of "{\fonttbl" for the target: each entry's
// character set becomes 204 (not a symbol font's) and its face a Cyrillic
// face. Entries may stand in braces or not; groups inside an entry
// ({\*\panose}, {\*\falt}, ...) are kept; the braces stay balanced.
std::string RewriteFontTable(const std::string& raw, bool rewrite) {
  std::string out;
  size_t i = 0;
  const size_t n = raw.size();
  // Per entry.
  int32_t font_number = -1;
  int32_t charset = -1;
  int family = 0;
  bool fixed_pitch = false;
  std::string face;
  std::string entry_face;  // the entry's face as the document named it
  bool in_face = false;
  int64_t depth = 0;  // inside the table group: 0; in an entry's braces: 1; deeper: groups in an entry
  auto end_entry = [&]() {
    if (font_number >= 0 && reader.font_charsets.size() < kMaxFonts) {
      reader.font_charsets[font_number] = charset < 0 ? 0 : charset;
      if (family == kModernFamily || fixed_pitch || IsCodeFace(entry_face)) reader.code_fonts.insert(font_number);
    }
    font_number = -1;
    charset = -1;
    family = 0;
    fixed_pitch = false;
    face.clear();
    entry_face.clear();
    in_face = false;
  };
  auto flush_face = [&]() {
    // Blanks that only separate the control words from the name stay.
    size_t lead = 0;
    while (lead < face.size() && face[lead] == ' ') ++lead;
    out.append(face, 0, lead);
    std::string name = face.substr(lead);
    if (entry_face.size() < kMaxWordLetters) entry_face += name + " ";
    if (rewrite && IsTranslatedCharset(charset) && !name.empty()) {
      // A face named without a family (Courier, a face of the writer's
      // machine) stays: the family's stand-in would change its kind.
      std::string stand_in = name;
      if (FindCyrillicFace(g_font_table, stand_in, family) && !(family == 0 && IsFamilyDefault(stand_in))) {
        name = stand_in;
      }
    }
    out += name;
    face.clear();
  };
  while (i < n) {
    char c = raw[i];
    int64_t entry_level = depth;
    if (c == '{') {
      if (in_face) flush_face();
      ++depth;
      out.push_back(c);
      ++i;
      continue;
    }
    if (c == '}') {
      if (in_face) flush_face();
      out.push_back(c);
      ++i;
      if (depth == 0) break;  // the table's own closing brace
      if (--depth == 0) end_entry();
      continue;
    }
    bool entry_words = entry_level <= 1;  // words of the entry itself, not of a group in it
    if (c == '\\' && i + 1 < n && IsLetter(static_cast<uint8_t>(raw[i + 1]))) {
      size_t start = i + 1;
      size_t j = start;
      while (j < n && IsLetter(static_cast<uint8_t>(raw[j]))) ++j;
      std::string word = raw.substr(start, j - start);
      size_t param_start = j;
      if (j < n && raw[j] == '-') ++j;
      while (j < n && IsDigit(static_cast<uint8_t>(raw[j]))) ++j;
      std::string param = raw.substr(param_start, j - param_start);
      bool delimiter = j < n && raw[j] == ' ';
      if (delimiter) ++j;
      int64_t value = 0;
      for (char d : param) {
        if (IsDigit(static_cast<uint8_t>(d))) value = std::min<int64_t>(value * 10 + (d - '0'), kMaxParameter);
      }
      if (in_face) flush_face();
      in_face = false;
      if (entry_words && word == "f" && !param.empty()) {
        if (font_number >= 0 && depth == 0) end_entry();  // an entry without braces
        font_number = static_cast<int32_t>(value);
      }
      if (entry_words && word == "fprq" && value == 1) fixed_pitch = true;
      if (entry_words && word == "fcharset") {
        charset = static_cast<int32_t>(value);
        if (rewrite && IsTranslatedCharset(charset)) {
          out += "\\fcharset204";
          if (delimiter) out.push_back(' ');
          i = j;
          continue;
        }
      }
      if (entry_words) {
        static const char* const kFamilies[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
        for (int f = 0; f < kFontFamilies; ++f) {
          if (word == kFamilies[f]) family = f;
        }
      }
      out.append(raw, i, j - i);
      i = j;
      continue;
    }
    if (c == '\\' && i + 1 < n) {
      // A control symbol or "\'xx": part of a face name when one is read.
      size_t len = raw[i + 1] == '\'' ? std::min<size_t>(4, n - i) : 2;
      if (entry_words && raw[i + 1] == '\'') {
        in_face = true;
        face.append(raw, i, len);
      } else {
        if (in_face) flush_face();
        out.append(raw, i, len);
      }
      i += len;
      continue;
    }
    if (entry_words && c == ';') {
      if (in_face) flush_face();
      out.push_back(c);
      ++i;
      if (depth == 0) end_entry();
      continue;
    }
    if (entry_words && c != '\r' && c != '\n') {
      in_face = true;
      face.push_back(c);
    } else {
      if (in_face) flush_face();
      out.push_back(c);
    }
    ++i;
  }
  if (in_face) flush_face();
  if (i < n) out.append(raw, i, n - i);
  end_entry();
  return out;
}

// ---------------------------------------------------------------------------
// Control words.

bool IsSkippedDestination(std::string_view word) {
  static const char* const kSkipped[] = {
      "*",        "pn",       "pict",     "do",       "xe",       "ftncn",     "atnid",
      "pgnhn",    "nextfile", "template", "ftnsep",   "ftnsepc",  "aftnsep",   "aftnsepc",
      "aftncn",   "pnseclvl", "pntxta",   "pntxtb",   "bkmkstart", "bkmkend",  "object",
      "filetbl",  "userprops", "colortbl", "stylesheet", "info"};
  for (const char* s : kSkipped) {
    if (word == s) return true;
  }
  return false;
}

bool IsSideDestination(std::string_view word) {
  if (word == "footnote" || word == "annotation" || word == "header" || word == "footer") return true;
  if (word.size() == 7 && (word.substr(0, 6) == "header" || word.substr(0, 6) == "footer")) {
    char last = word[6];
    return last == 'f' || last == 'l' || last == 'r';
  }
  return false;
}

// Whether the next control word (after "\*") names a destination that is
// translated out of line.
bool StarredSideDestinationFollows() {
  size_t at = 0;
  while (PeekByte(at) == '\r' || PeekByte(at) == '\n') ++at;
  if (PeekByte(at) != '\\') return false;
  std::string word;
  for (++at; IsLetter(PeekByte(at)) && word.size() < 16; ++at) word.push_back(static_cast<char>(PeekByte(at)));
  return IsSideDestination(word);
}

// A language id of the source language becomes the target's.
int64_t TargetLanguage(int64_t id) {
  const DirectionRules& rules = RulesOf(reader.direction);
  if ((id & 0xFF) == (rules.source->locale_id & 0xFF)) return rules.target->locale_id;
  return id;
}

// `raw` with the language ids of its \lang, \langfe, \langnp and
// \langfenp words rewritten for the target.
std::string RewriteLanguages(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  size_t i = 0;
  while (i < raw.size()) {
    if (raw[i] != '\\' || i + 1 >= raw.size()) {
      out.push_back(raw[i++]);
      continue;
    }
    if (!IsLetter(static_cast<uint8_t>(raw[i + 1]))) {
      // A control symbol ("\\", "\{", "\'xx"): its next byte is no word's.
      out.append(raw, i, 2);
      i += 2;
      continue;
    }
    size_t j = i + 1;
    while (j < raw.size() && IsLetter(static_cast<uint8_t>(raw[j]))) ++j;
    std::string_view word(raw.data() + i + 1, j - i - 1);
    size_t digits = j;
    while (digits < raw.size() && digits - j < 10 && IsDigit(static_cast<uint8_t>(raw[digits]))) ++digits;
    bool language = word == "lang" || word == "langfe" || word == "langnp" || word == "langfenp";
    if (!language || digits == j) {
      out.append(raw, i, j - i);
      i = j;
      continue;
    }
    int64_t id = std::stoll(raw.substr(j, digits - j));
    out += "\\";
    out += word;
    out += Number(TargetLanguage(id));
    i = digits;
  }
  return out;
}

void DispatchControl(const std::string& word, bool has_param, int64_t value, const std::string& text) {
  bool after_brace = reader.after_brace;
  reader.after_brace = false;
  if (IsRtfBreakWord(word) || IsRtfSpaceWord(word)) reader.previous_text = ' ';
  // State that every word keeps, hidden or not.
  if (word == "f" && has_param) reader.current.font = static_cast<int32_t>(value);
  if (word == "plain") {
    reader.current.font = -1;
    reader.current.character_style = -1;
  }
  if (word == "pard") reader.current.paragraph_style = 0;
  if (word == "s" && has_param) reader.current.paragraph_style = static_cast<int32_t>(value);
  if (word == "cs" && has_param) reader.current.character_style = static_cast<int32_t>(value);
  if (word == "deff" && has_param) reader.default_font = static_cast<int32_t>(value);
  if (word == "ansi") reader.ansi = true;
  if (word == "ascii") reader.ansi = false;
  if (word == "ansicpg" && has_param && value > 0) reader.ansi_code_page = static_cast<uint32_t>(value);
  if (word == "uc" && has_param) reader.current.uc = static_cast<int32_t>(std::clamp<int64_t>(value, 0, 255));

  if (word == "bin") {
    // Binary data: the word and its bytes are one item.
    std::string raw = "\\" + text;
    int64_t count = has_param && value > 0 ? std::min(value, kMaxBinBytes) : 0;
    for (int64_t i = 0; i < count; ++i) {
      int b = PeekByte();
      if (b < 0) break;
      raw.push_back(static_cast<char>(b));
      if (reader.in_side) {
        ++reader.side.read;
      } else {
        ++g_text_input.cursor;
      }
    }
    PushItem(kRtfRawItem, raw);
    return;
  }
  if (reader.hidden) {
    if (((word == "v" && has_param && value == 0) || word == "plain") && reader.hidden_depth <= 0) {
      reader.hidden = false;
    }
    PushItem(kRtfControlItem, text);
    if (word == "u" && has_param) reader.uc_skip = 0;  // copied whole, fallback and all
    return;
  }
  if (word == "u" && has_param && InCarriedFont()) {
    if (reader.blank_before_carried) PushItem(kRtfRawItem, " ");
    reader.blank_before_carried = false;
    reader.blank_before_group = false;
    PushItem(kRtfControlItem, text);
    reader.uc_skip = 0;  // the fallback is carried too
    return;
  }
  if (word == "u") {
    if (!has_param) {
      PushItem(kRtfControlItem, text);
    } else {
      int64_t n = value < 0 ? value + 65536 : value;
      DeliverUnicode(static_cast<uint32_t>(std::clamp<int64_t>(n, 0, 0xFFFF)));
    }
    reader.uc_skip = reader.current.uc;
    return;
  }
  if (IsRtfBreakWord(word) || word == "\r" || word == "\n") {
    PushChar(kEndOfTextChar);
    PushItem(kRtfBreakItem, text);
    return;
  }
  if (word == "v" && !(has_param && value == 0)) {
    reader.hidden = true;
    reader.hidden_depth = 0;
    PushItem(kRtfControlItem, text);
    PushChar(kEndOfTextChar);
    return;
  }
  if (IsRtfSpaceWord(word)) {
    PushItem(kRtfControlItem, text);
    PushChar(' ');
    return;
  }
  if (word == "fonttbl" && after_brace) {
    PushItem(kRtfControlItem, text);
    bool closed = false;
    std::string raw = ReadRawGroup(closed);
    // Faces get Cyrillic stand-ins for a target written in Cyrillic.
    bool rewrite = !RulesOf(reader.direction).target->latin && !FontTableHasNoDefault(g_font_table);
    PushItem(kRtfRawItem, RewriteFontTable(raw, rewrite));
    if (closed) CloseGroup();
    return;
  }
  if (after_brace && word == "*" && StarredSideDestinationFollows()) {
    // "{\*\footnote": an ignorable footnote is still the document's text.
    PushItem(kRtfControlItem, text);
    reader.after_brace = true;
    return;
  }
  if (after_brace && word == "stylesheet") {
    // The styles' languages become the target's, as the text's do.
    PushItem(kRtfControlItem, text);
    bool closed = false;
    std::string raw = ReadRawGroup(closed);
    ReadCodeStyles(raw);
    PushItem(kRtfRawItem, RewriteLanguages(raw));
    if (closed) CloseGroup();
    return;
  }
  if (after_brace && IsSkippedDestination(word)) {
    PushItem(kRtfControlItem, text);
    SkipRestOfGroup();
    return;
  }
  if ((after_brace && IsSideDestination(word)) || word == "tc") {
    PushItem(kRtfSideItem, text);
    reader.skip_pending = true;
    return;
  }
  if ((word.size() == 6 || word.size() == 9) && word.size() >= 6 && word.substr(word.size() - 5) == "quote" &&
      (word[0] == 'l' || word[0] == 'r') && (word.size() == 6 || word.substr(1, 3) == "dbl")) {
    uint8_t code = static_cast<uint8_t>((word[0] == 'l' ? 1 : 3) + (word.size() == 9 ? 1 : 0));
    PushQuote(code, reader.blank_before_carried);
    return;
  }
  if (word == "emdash" || word == "endash") {
    PushDash(word == "emdash" ? 'm' : 'n');
    return;
  }
  if ((word == "lang" || word == "langfe" || word == "langnp" || word == "langfenp" || word == "deflang") &&
      has_param) {
    std::string rewritten = word + Number(TargetLanguage(value));
    if (!text.empty() && text.back() == ' ') rewritten.push_back(' ');
    PushItem(kRtfControlItem, rewritten);
    return;
  }
  PushItem(kRtfControlItem, text);
}

// Reads a control word or symbol after its backslash.
void ScanControl() {
  int c = PeekByte();
  if (c < 0) {
    PushItem(kRtfControlItem, "");
    return;
  }
  if (c == '\'') {
    ReadByte();
    int h1 = HexValue(PeekByte());
    int h2 = h1 >= 0 ? HexValue(PeekByte(1)) : -1;
    if (h1 < 0 || h2 < 0) {
      // Not a hex escape: the apostrophe stands for itself.
      PushChar('\'');
      return;
    }
    reader.after_brace = false;
    if (InCarriedFont()) {
      std::string escape = reader.blank_before_carried ? " \\'" : "\\'";
      reader.blank_before_carried = false;
      reader.blank_before_group = false;
      escape.push_back(static_cast<char>(ReadByte()));
      escape.push_back(static_cast<char>(ReadByte()));
      PushItem(kRtfRawItem, escape);
      return;
    }
    ReadByte();
    ReadByte();
    DeliverByte(static_cast<uint8_t>(h1 * 16 + h2));
    return;
  }
  if (IsLetter(c)) {
    std::string word;
    std::string text;
    while (IsLetter(PeekByte())) {
      char letter = static_cast<char>(ReadByte());
      text.push_back(letter);
      if (word.size() < kMaxWordLetters) word.push_back(letter);
    }
    bool has_param = false;
    int64_t value = 0;
    bool negative = false;
    if (PeekByte() == '-' && IsDigit(PeekByte(1))) {
      negative = true;
      text.push_back(static_cast<char>(ReadByte()));
    }
    while (IsDigit(PeekByte())) {
      int d = ReadByte();
      text.push_back(static_cast<char>(d));
      value = std::min<int64_t>(value * 10 + (d - '0'), kMaxParameter);
      has_param = true;
    }
    if (negative) value = -value;
    if (PeekByte() == ' ') text.push_back(static_cast<char>(ReadByte()));
    DispatchControl(word, has_param, value, text);
    return;
  }
  ReadByte();
  std::string symbol(1, static_cast<char>(c));
  if (reader.hidden && !(c == '*' || c == ':' || c == '\r' || c == '\n')) {
    reader.after_brace = false;
    PushItem(kRtfControlItem, symbol);
    return;
  }
  if (c == '*' || c == ':' || c == '\r' || c == '\n') {
    DispatchControl(symbol, false, 0, symbol);
    return;
  }
  reader.after_brace = false;
  switch (c) {
    case '-': return;  // an optional hyphen
    case '_': PushChar('-'); return;
    case '~':
      // A non-breaking space parts words and is written back in its place.
      PushItem(kRtfControlItem, symbol);
      PushChar(' ');
      return;
    default: PushChar(static_cast<uint8_t>(c)); return;
  }
}

// Drops the fallback characters after "\u": as many tokens as the uc value
// says, never a brace.
void SkipFallback() {
  while (reader.uc_skip > 0) {
    int b = PeekByte();
    if (b < 0 || b == '{' || b == '}') {
      reader.uc_skip = 0;
      return;
    }
    if (b == '\r' || b == '\n') {
      ReadByte();
      continue;
    }
    --reader.uc_skip;
    ReadByte();
    if (b != '\\') continue;
    int c = PeekByte();
    if (c == '\'') {
      ReadByte();
      if (HexValue(PeekByte()) >= 0) ReadByte();
      if (HexValue(PeekByte()) >= 0) ReadByte();
    } else if (IsLetter(c)) {
      while (IsLetter(PeekByte())) ReadByte();
      if (PeekByte() == '-') ReadByte();
      while (IsDigit(PeekByte())) ReadByte();
      if (PeekByte() == ' ') ReadByte();
    } else if (c >= 0 && c != '{' && c != '}') {
      ReadByte();
    }
  }
}

// A token that is no word (CarriedTokenLength) starting with `first`, just
// read, where a word may start: its characters are queued as carried
// characters and its bytes read. The token's text is plain ASCII of the
// document, "\\" standing for a backslash; the line ends of the file
// inside it are no text. False when none starts here.
bool CarryToken(int first) {
  constexpr size_t kLongestRun = 256;
  const char32_t before = reader.previous_text;
  const bool word_start = IsTokenBoundary(before) || before == '\'';
  std::u16string line(1, static_cast<char16_t>(first));
  std::vector<size_t> ends;  // the bytes read ahead after each character of `line`
  ends.push_back(0);
  size_t ahead = 0;
  while (line.size() < kLongestRun) {
    int c = PeekByte(ahead);
    if (c == '\r' || c == '\n') {
      ++ahead;
      continue;
    }
    if (c == '\\' && PeekByte(ahead + 1) == '\\') {
      line.push_back(u'\\');
      ahead += 2;
      ends.push_back(ahead);
      continue;
    }
    if (c < 0x20 || c >= 0x7F || c == '\\' || c == '{' || c == '}' || c == '"') break;
    line.push_back(static_cast<char16_t>(c));
    ++ahead;
    ends.push_back(ahead);
  }
  size_t length = CarriedTokenLength(line, word_start);
  if (length == 0) return false;
  for (size_t i = 0; i < length; ++i) PushEscape(line[i]);
  for (size_t i = 0; i < ends[length - 1]; ++i) ReadByte();
  reader.after_brace = false;
  reader.blank_before_carried = false;
  reader.blank_before_group = false;
  reader.last_text_byte = line[length - 1];
  reader.previous_text = line[length - 1];
  return true;
}

// Reads input until at least one delivery is queued.
void ScanNext() {
  // Each round consumes input or queues a delivery; the end of the input
  // queues the end of the text.
  while (reader.queue.empty()) {
    if (reader.skip_pending) {
      reader.skip_pending = false;
      SkipRestOfGroup();
      continue;
    }
    if (reader.uc_skip > 0) SkipFallback();
    int b = ReadByte();
    if (b < 0) {
      DeliverWaitingQuote();
      reader.input_ended = true;
      PushChar(kEndOfTextChar);
      return;
    }
    if (b == '{') {
      reader.after_brace = true;
      reader.uc_skip = 0;
      OpenGroup();
      if (reader.blank_before_group && !reader.hidden) {
        PushItem(kRtfOpenBraceItem, " ");
        reader.blank_before_carried = false;  // written before the brace
      } else {
        PushItem(kRtfOpenBraceItem, "");
      }
      reader.blank_before_group = false;
      continue;
    }
    if (b == '}') {
      DeliverWaitingQuote();
      reader.after_brace = false;
      reader.uc_skip = 0;
      // A run that ends in a blank ("I saw a }{\b big}") has it written
      // before its brace, where the next run's first word takes none.
      const bool blank = reader.blank_before_group && !reader.hidden;
      reader.blank_before_group = false;
      if (blank) reader.blank_before_carried = false;
      CloseGroup();
      PushItem(kRtfCloseBraceItem, blank ? " " : "");
      if (reader.in_side && reader.group_depth == 0) PushChar(kEndOfTextChar);
      continue;
    }
    if (b == '\\') {
      ScanControl();
      continue;
    }
    if (b < 0x20) continue;  // line ends, zero bytes of a file and other controls are not text
    if (InCarriedFont()) {
      reader.after_brace = false;
      // A blank read before the carried text stays before it: the writer
      // puts items right after the word they follow.
      std::string raw = reader.blank_before_carried ? " " : "";
      raw.push_back(static_cast<char>(b));
      reader.blank_before_carried = false;
      reader.blank_before_group = false;
      PushItem(kRtfRawItem, raw);
      continue;
    }
    if (b >= 0x80) {
      reader.after_brace = false;
      DeliverByte(static_cast<uint8_t>(b));
      continue;
    }
    reader.after_brace = false;
    if (b == ' ' && reader.markup_last && !reader.hidden) {
      // A blank right after markup (at the start of a run, a paragraph's
      // indent) is the document's own: written where it stood, and it
      // parts the words around it.
      PushItem(kRtfRawItem, " ");
      PushChar(' ');
      reader.markup_last = true;
      reader.blank_before_carried = false;
      reader.blank_before_group = false;
      continue;
    }
    const bool after_blank = reader.blank_before_carried;
    reader.blank_before_carried = b == ' ';
    reader.blank_before_group = b == ' ';
    if (b == '"' && !reader.hidden) {
      reader.previous_text = '"';
      PushQuote(0x22, after_blank);
      continue;
    }
    if (!reader.hidden && MayStartCommandWord(reader.previous_text) && CarryToken(b)) continue;
    // A doubled hyphen ("--", "------") is no word's hyphen: carried as it
    // stands.
    if (b == '-' && !reader.hidden && (reader.last_text_byte == '-' || PeekByte() == '-')) {
      reader.last_text_byte = b;
      reader.previous_text = static_cast<char32_t>(b);
      PushEscape('-');
      continue;
    }
    reader.last_text_byte = b;
    reader.previous_text = static_cast<char32_t>(b);
    if (IsCarriedSymbol(static_cast<char32_t>(b)) && !reader.hidden) {
      PushEscape(static_cast<uint16_t>(b));
      continue;
    }
    PushChar(static_cast<uint8_t>(b));
  }
}

Delivery NextDelivery() {
  if (reader.queue.empty()) ScanNext();
  Delivery d = reader.queue.front();
  reader.queue.pop_front();
  return d;
}

void PutBack(const Delivery& d) { reader.queue.push_front(d); }

// A destination met between sentences is read in line.
void KeepSideInLine(MarkupItem* item) {
  if (item->kind == kRtfSideItem) {
    item->kind = kRtfControlItem;
    reader.skip_pending = false;
  }
}

bool SideTextEndOfInput();

bool InputDone() { return reader.input_ended && reader.queue.empty() && reader.hex_pending.empty(); }

// Copies hidden text untranslated until it ends: "\v0" or "\plain" outside
// its inner groups, or the end of the group it started in.
void CopyHiddenText() {
  RtfWriter* writer = Writer();
  writer->set_raw_allowed(false);
  while (reader.hidden) {
    Delivery d = NextDelivery();
    if (d.item != nullptr) {
      if (d.item->kind == kRtfOpenBraceItem) ++reader.hidden_depth;
      if (d.item->kind == kRtfCloseBraceItem && --reader.hidden_depth < 0) reader.hidden = false;
      KeepSideInLine(d.item);
      writer->PutItems(d.item);
    } else if (d.escape) {
      writer->PutUnicodeChar(d.unit);
    } else if (d.ch == kEndOfTextChar) {
      if (reader.input_ended) break;
    } else {
      writer->PutTextChar(d.ch);
    }
  }
  reader.hidden = false;
  writer->set_raw_allowed(true);
}

// A list of items that grows at its end in constant time: markup between
// two sentences may run to millions of items.
class ItemListBuilder {
 public:
  void Append(MarkupItem* item) {
    if (item == nullptr) return;
    if (head_ == nullptr) {
      head_ = item;
    } else {
      last_->next = item;
    }
    last_ = item;
    while (last_->next != nullptr) last_ = last_->next;
  }
  MarkupItem* head() const { return head_; }

 private:
  MarkupItem* head_ = nullptr;
  MarkupItem* last_ = nullptr;
};

// Reads the items up to the next character and writes them at once; hidden
// text met on the way is copied. Whether the input is exhausted.
bool WriteItemsBetweenSentences(bool side_text) {
  // Each round consumes input.
  for (;;) {
    if (InputDone()) return true;
    ItemListBuilder items;
    for (;;) {
      Delivery d = NextDelivery();
      if (d.item == nullptr) {
        PutBack(d);
        break;
      }
      if (!side_text) KeepSideInLine(d.item);
      items.Append(d.item);
    }
    if (items.head() != nullptr) JobWriter()->PutItems(items.head());
    if (!reader.hidden) return false;
    CopyHiddenText();
  }
}

// RtfBetweenSentences: the end-of-input test in the body of the document.
bool RtfBetweenSentences() {
  if (!reader.hex_pending.empty() || g_text_input.pending_item != nullptr) return false;
  if (reader.side_scheduled) {
    reader.side_scheduled = false;
    // BeginSideText: the diverted destinations are read next.
    RtfWriter* writer = Writer();
    SideText& side = reader.side;
    std::vector<int64_t> positions;
    std::string text = writer->EndDiversion(positions);
    side.text = std::move(text);
    side.read = 0;
    side.positions = std::move(positions);
    side.next_position = 0;
    side.main_queue.swap(reader.queue);
    reader.queue.clear();
    side.main_depth = reader.group_depth;
    side.main_input_ended = reader.input_ended;
    reader.input_ended = false;
    side.main_states.swap(reader.states);
    side.main_state_overflow = reader.state_overflow;
    side.main_current = reader.current;
    side.saved_glue = writer->glue();
    writer->set_glue(true);
    reader.states.clear();
    reader.state_overflow = 0;
    reader.group_depth = 1;
    reader.uc_skip = 0;
    reader.in_side = true;
    g_format_hooks.end_of_input_hook = SideTextEndOfInput;
    return SideTextEndOfInput();
  }
  bool done = WriteItemsBetweenSentences(false);
  if (reader.side_scheduled) return RtfBetweenSentences();
  return done;
}

// The end-of-input test while side texts are read.
bool SideTextEndOfInput() {
  SideText& side = reader.side;
  if (reader.group_depth > 0) {
    if (!reader.hex_pending.empty() || g_text_input.pending_item != nullptr) return false;
    bool ended = WriteItemsBetweenSentences(true);
    if (!ended && (reader.group_depth > 0 || !reader.queue.empty())) return false;
  }
  // The destination is translated: the text behind it is copied up to the
  // next destination, which is translated in turn.
  RtfWriter* writer = Writer();
  for (Delivery& d : reader.queue) FreeItems(d.item);
  reader.queue.clear();
  reader.input_ended = false;
  size_t end = side.text.size();
  if (side.next_position < side.positions.size()) {
    end = static_cast<size_t>(std::clamp<int64_t>(side.positions[side.next_position], 0,
                                                  static_cast<int64_t>(side.text.size())));
  }
  if (end > side.read) writer->PutRaw(std::string_view(side.text).substr(side.read, end - side.read));
  side.read = std::max(side.read, end);
  ++side.next_position;
  if (side.next_position < side.positions.size()) {
    writer->set_glue(true);
    reader.group_depth = 1;
    reader.states.clear();
    reader.state_overflow = 0;
    return false;
  }
  // Back to the main input.
  reader.in_side = false;
  reader.queue.swap(side.main_queue);
  side.main_queue.clear();
  reader.group_depth = side.main_depth;
  reader.states.swap(side.main_states);
  side.main_states.clear();
  reader.state_overflow = side.main_state_overflow;
  reader.current = side.main_current;
  reader.uc_skip = 0;
  side.text.clear();
  writer->set_glue(side.saved_glue);
  reader.input_ended = side.main_input_ended;
  g_format_hooks.end_of_input_hook = RtfBetweenSentences;
  return RtfBetweenSentences();
}

}  // namespace

MarkupItem* NewRtfItem(uint8_t kind, std::string_view text) {
  MarkupItem* item = NewItem(kind, text.size());
  if (item == nullptr) return nullptr;
  std::copy(text.begin(), text.end(), item->data.begin());
  return item;
}

void ResetRtfReader(uint8_t direction, bool file_job) {
  ReleaseRtfReader();
  reader = RtfReader();
  reader.direction = direction;
  reader.file_job = file_job;
}

void ReleaseRtfReader() {
  for (Delivery& d : reader.queue) FreeItems(d.item);
  reader.queue.clear();
  for (Delivery& d : reader.side.main_queue) FreeItems(d.item);
  reader.side.main_queue.clear();
}

bool IsRtfBreakWord(std::string_view word) {
  static constexpr std::string_view kBreaks[] = {"par",     "tab",      "row",  "sect",  "cell",
                                                 "nestcell", "nestrow", "page", "column"};
  return std::find(std::begin(kBreaks), std::end(kBreaks), word) != std::end(kBreaks);
}

bool IsRtfSpaceWord(std::string_view word) {
  static constexpr std::string_view kSpaces[] = {"line",    "softline", "softpage", "softcol", "lbr",
                                                 "emspace", "enspace",  "qmspace",  "~"};
  return std::find(std::begin(kSpaces), std::end(kSpaces), word) != std::end(kSpaces);
}

uint8_t ScanRtfToken() {
  if (!reader.hex_pending.empty()) {
    uint8_t c = static_cast<uint8_t>(reader.hex_pending.front());
    reader.hex_pending.erase(0, 1);
    return c;
  }
  if (reader.input_ended && reader.queue.empty()) return kEndOfTextChar;
  Delivery d = NextDelivery();
  if (d.item != nullptr) {
    FreeItems(g_text_input.pending_item);
    g_text_input.pending_item = d.item;
    return kItemPendingChar;
  }
  if (d.escape) {
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i) reader.hex_pending.push_back(kHex[(d.unit >> (12 - 4 * i)) & 0xF]);
    return kEscapeChar;
  }
  return d.ch;
}

bool ReadRtfHeader() {
  // The header's items up to the first character of text, rewritten for
  // the target and written at once.
  ItemListBuilder items;
  uint8_t target_code_page_added = 0;
  MarkupItem* rtf_word = nullptr;  // the document's "\rtf1"
  for (;;) {
    Delivery d = NextDelivery();
    if (d.item == nullptr) {
      PutBack(d);
      break;
    }
    MarkupItem* item = d.item;
    KeepSideInLine(item);
    std::string_view text(reinterpret_cast<const char*>(item->data.data()), item->data.size());
    size_t letters = 0;
    while (letters < text.size() && IsLetter(static_cast<uint8_t>(text[letters]))) ++letters;
    std::string_view word = text.substr(0, letters);
    if (item->kind == kRtfControlItem && word == "ansicpg") {
      FreeItems(item);
      continue;
    }
    items.Append(item);
    if (item->kind != kRtfControlItem) continue;
    if (word == "ansi" && target_code_page_added == 0) {
      target_code_page_added = 1;
      items.Append(NewRtfItem(kRtfControlItem, "ansicpg1251\\uc1 "));
    } else if (word == "rtf") {
      rtf_word = item;
    } else if (word == "deflang") {
      std::string extra = "deflangfe" + Number(RulesOf(reader.direction).target->locale_id);
      // The rewritten deflang kept its blank; the new word gets one too.
      items.Append(NewRtfItem(kRtfControlItem, extra + " "));
    }
  }
  if (target_code_page_added == 0 && rtf_word != nullptr) {
    // A header without a character set: the translation's bytes are
    // cp1251, and a reader must be told so.
    MarkupItem* code_page = NewRtfItem(kRtfControlItem, "ansi\\ansicpg1251\\uc1 ");
    if (code_page != nullptr) {
      code_page->next = rtf_word->next;
      rtf_word->next = code_page;
    }
  }
  if (items.head() != nullptr) JobWriter()->PutItems(items.head());
  g_format_hooks.end_of_input_hook = RtfBetweenSentences;
  return RtfBetweenSentences();
}

void RtfInputItemHook(MarkupItem*& head) {
  if (reader.last_quote == 0) return;
  MarkupItem* item = NewItem(kRtfOpenQuoteItem, 1);
  if (item != nullptr) {
    item->data[0] = reader.last_quote;
    AppendItem(head, item);
  }
  if (reader.last_quote_apart) AppendItem(head, NewItem(kRtfApartQuoteItem, 0));
  reader.last_quote = 0;
  reader.last_quote_apart = false;
}

void RtfScheduleSideText() { reader.side_scheduled = true; }

bool RtfInSideText() { return reader.in_side; }

int64_t RtfMissingBraces() {
  int64_t depth = reader.group_depth;
  if (reader.in_side) depth = reader.side.main_depth;
  return depth > 0 ? depth : 0;
}

}  // namespace vesk
