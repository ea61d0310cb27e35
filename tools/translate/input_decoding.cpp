/*
 * Turns input bytes into UTF-16 units, or checks a document's bytes without converting them, and
 * refuses faulty input with a message that gives a byte offset where one helps. TextDecoder takes
 * the input in blocks: its state carries a cut character, the byte offset and the last two units
 * from one Decode call to the next, so blocks must come in order, with `last` set on the final
 * one. DocumentCheck gathers facts in Add, and the verdict comes from its Finish methods once
 * everything was added. RecognizeDocument guesses the kind of a document from its first bytes.
 */
#include "tools/translate/input_decoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/code_page.h"

namespace translate_tool {

namespace {

// How many bytes without a zero byte show that a document is no UTF-16.
constexpr size_t kUtf16ProbeBytes = 32;

// Offsets in these messages count from 0 at the input's first byte, a byte-order mark included.
std::string NulMessage(uint64_t offset) {
  return "the input holds a NUL character at byte offset " + std::to_string(offset) +
         "; it is no text (remove it, or translate the parts around it)";
}

// The core ends a text at its first end-of-file character (0x1A): the
// rest would be lost without a word, so the input is refused instead.
std::string EndOfFileMessage(uint64_t offset) {
  return "the input holds an end-of-file character (0x1A) at byte offset " +
         std::to_string(offset) +
         ", which would end the text there (remove it, or translate the parts around it)";
}

std::string NotRtfMessage() {
  return "the input is not an RTF document: it does not start with \"{\\rtf\" (give --format "
         "text, ansi or html for other documents)";
}

std::string RtfNotHtmlMessage() {
  return "the input is an RTF document, not an HTML page (give --format rtf)";
}

std::string InvalidUtf8Message(uint8_t byte, uint64_t offset) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string("the input is not UTF-8: invalid byte 0x") + kHex[byte >> 4] + kHex[byte & 0xF] +
         " at byte offset " + std::to_string(offset) +
         " (for Windows-1251 text use --format ansi; convert other encodings with iconv)";
}

std::string Utf16NotUtf8Message() {
  return "the input is UTF-16 text (it starts with a UTF-16 byte-order mark), not UTF-8 "
         "(give --format utf16)";
}

// Continuation bytes have the form 10xxxxxx, so 0x80 to 0xBF pass.
bool IsContinuation(uint8_t byte) { return (byte & 0xC0) == 0x80; }

// How a UTF-8 sequence starting at `p` (with `n` bytes available) reads.
enum class Sequence { kComplete, kCut, kInvalid };

// The sequence at `p`: its length and code point when complete; kCut when
// the bytes end inside a sequence whose start is sound so far.
Sequence ReadUtf8Sequence(const uint8_t* p, size_t n, size_t* length, uint32_t* code) {
  // Reads the first byte unconditionally, so `n` must be at least 1; DecodeUtf8Run calls this only
  // while bytes remain.
  uint8_t lead = p[0];
  uint32_t value;
  if (lead < 0x80) {
    *code = lead;
    *length = 1;
    return Sequence::kComplete;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    *length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    *length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    *length = 4;
    value = lead & 0x07;
  } else {
    // Stray continuation bytes land here, as do 0xC0 and 0xC1, which could only begin overlong
    // forms of ASCII, and 0xF5 and up, which would pass U+10FFFF.
    return Sequence::kInvalid;
  }
  // The bytes at hand are checked before the sequence is called cut, so a wrong byte after the
  // lead is a fault at once and is not held for the next block.
  size_t available = std::min(n, *length);
  for (size_t i = 1; i < available; ++i) {
    if (!IsContinuation(p[i])) return Sequence::kInvalid;
    // Each continuation byte adds six bits: for D0 96 the lead leaves 0x10, and 0x10 << 6 | 0x16
    // gives 0x416.
    value = value << 6 | (p[i] & 0x3F);
  }
  if (available < *length) return Sequence::kCut;
  // The lead byte alone does not rule these out: E0 80 80 is an overlong 0, ED A0 80 is the
  // surrogate 0xD800, and F4 90 80 80 is 0x110000, past the last code point. Two-byte forms need
  // no such test, as a lead from 0xC2 gives at least 0x80.
  if ((*length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
      (*length == 4 && (value < 0x10000 || value > 0x10FFFF))) {
    return Sequence::kInvalid;
  }
  *code = value;
  return Sequence::kComplete;
}

// Decodes `n` bytes at `p` (the first at input offset `base`) into `units`.
// Returns the bytes consumed: all of them, or fewer when the block ends
// inside a character and `last` is false. Sets `failed` with a message at
// the first fault.
size_t DecodeUtf8Run(const uint8_t* p, size_t n, bool last, uint64_t base, std::u16string* units,
                     std::string* error, bool* failed) {
  size_t at = 0;
  while (at < n) {
    // Plain ASCII, the bulk of most texts, one unit per byte.
    size_t run = at;
    while (run < n && p[run] < 0x80 && p[run] != 0 && p[run] != 0x1A) ++run;
    if (run > at) {
      units->append(p + at, p + run);
      at = run;
      if (at == n) break;
    }
    // The ASCII run above stops at these two bytes, so they are met here and never reach `units`.
    if (p[at] == 0 || p[at] == 0x1A) {
      *error = p[at] == 0 ? NulMessage(base + at) : EndOfFileMessage(base + at);
      // A zero at offset 0 or 1 is what UTF-16 without a mark shows when it begins with an ASCII
      // character: "A" is 00 41 in big-endian order and 41 00 in little-endian.
      if (p[at] == 0 && base + at <= 1) *error += " (UTF-16 text has one in every ASCII character: give --format utf16)";
      *failed = true;
      return at;
    }
    size_t length = 0;
    uint32_t code = 0;
    Sequence sequence = ReadUtf8Sequence(p + at, n - at, &length, &code);
    // The cut character stays unconsumed, and the caller holds its bytes for the next block. In
    // the last block nothing can complete it, so it falls through to the error below.
    if (sequence == Sequence::kCut && !last) return at;
    if (sequence != Sequence::kComplete) {
      *error = InvalidUtf8Message(p[at], base + at);
      *failed = true;
      return at;
    }
    // Code points past 0xFFFF take a surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives
    // 0xD83D and 0xDE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      units->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      units->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      units->push_back(static_cast<char16_t>(code));
    }
    at += length;
  }
  return n;
}

// Room for `more` units; a text that grows block by block grows its storage
// geometrically.
void Reserve(std::u16string* units, size_t more) {
  // Reserving just what each block needs could copy the whole text again for every block. With
  // capacity 100 and a need of 101, this asks for 200.
  size_t need = units->size() + more;
  if (units->capacity() < need) units->reserve(std::max(need, 2 * units->capacity()));
}

}  // namespace

// Keeps the last two units across blocks, so that a "\r" ending one block and a "\n" starting the
// next still count as one "\r\n".
void TextDecoder::NoteEnd(uint16_t unit) {
  last_units_[0] = last_units_[1];
  last_units_[1] = unit;
}

bool TextDecoder::Decode(std::string_view bytes, bool last, std::u16string* units,
                         std::string* error) {
  // `units` may already hold earlier blocks; only what this call adds is noted.
  size_t before = units->size();
  bool ok = encoding_ == Encoding::kUtf8    ? DecodeUtf8(bytes, last, units, error)
            : encoding_ == Encoding::kUtf16 ? DecodeUtf16(bytes, last, units, error)
                                            : DecodeCp1251(bytes, units, error);
  size_t added = units->size() - before;
  // Two units are enough to tell the line end: of 5 added, those at 3 and 4 are noted. A call that
  // adds one or none leaves the older ones in place.
  for (size_t i = added > 2 ? added - 2 : 0; i < added; ++i) NoteEnd((*units)[before + i]);
  if (ok && last) {
    shape_.final_line_end.clear();
    if (last_units_[1] == '\n') shape_.final_line_end = last_units_[0] == '\r' ? "\r\n" : "\n";
  }
  return ok;
}

bool TextDecoder::DecodeUtf8(std::string_view bytes, bool last, std::u16string* units,
                             std::string* error) {
  // Declared out here because `bytes` comes to view it, and must stay valid after the block below
  // ends.
  std::string start;
  if (!started_) {
    // The byte-order mark is looked for once three bytes are in.
    held_.append(bytes);
    // Until then the bytes wait in held_ and nothing is decoded. An input shorter than three bytes
    // goes on when `last` is set.
    if (held_.size() < 3 && !last) return true;
    started_ = true;
    if (IsUtf16Mark(held_)) {
      *error = Utf16NotUtf8Message();
      return false;
    }
    if (held_.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      shape_.byte_order_mark = true;
      held_.erase(0, 3);
      // The mark gives no unit, but offsets in messages still count its three bytes.
      offset_ = 3;
    }
    start.swap(held_);
    bytes = start;
  }
  Reserve(units, bytes.size() + held_.size());
  bool failed = false;
  if (!held_.empty()) {
    // The character cut by the last block's end, completed from this one.
    size_t take = std::min<size_t>(bytes.size(), 4 - held_.size());
    // A character has at most 4 bytes, so this many always settle the held one. With E2 82 held
    // and a block AC D0 96, `joined` is E2 82 AC D0.
    std::string joined = held_ + std::string(bytes.substr(0, take));
    // `joined` ends the input only if it took the whole last block; otherwise a character cut at
    // its end goes on in `bytes`. An empty last block makes the held bytes themselves the fault.
    size_t used = DecodeUtf8Run(reinterpret_cast<const uint8_t*>(joined.data()), joined.size(),
                                last && take == bytes.size(), offset_, units, error, &failed);
    if (failed) return false;
    if (used < held_.size()) {
      held_ = joined;  // still cut: the whole block was taken
      return true;
    }
    // Bytes of the block used up here must not be decoded twice. In the example above 3 bytes are
    // used, 2 of them held, so one is dropped and D0 96 is left for the run below.
    size_t from_block = used - held_.size();
    offset_ += used;
    held_.clear();
    bytes.remove_prefix(from_block);
  }
  size_t used = DecodeUtf8Run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), last,
                              offset_, units, error, &failed);
  if (failed) return false;
  // At most three bytes of a cut character remain, and offset_ is then the input offset of the
  // first of them.
  held_.assign(bytes.substr(used));
  offset_ += used;
  return true;
}

bool TextDecoder::DecodeUtf16(std::string_view bytes, bool last, std::u16string* units,
                              std::string* error) {
  // offset_ counts decoded bytes, so with the held bytes and this block it makes the input's
  // length so far. The length is judged only at the end, since a block may split a unit.
  uint64_t total = offset_ + held_.size() + bytes.size();
  if (last && total % 2 != 0) {
    *error = "the input is not UTF-16: its length (" + std::to_string(total) +
             " bytes) is odd; the last byte, at offset " + std::to_string(total - 1) +
             ", belongs to no character";
    return false;
  }
  // Outlives the branch below, as `bytes` views it; held_ can then be refilled from that view
  // without overlapping it.
  std::string joined;
  if (!held_.empty()) {
    joined = held_;
    joined.append(bytes);
    held_.clear();
    bytes = joined;
  }
  if (!started_) {
    // The mark and the probe below are looked at once enough bytes are in.
    if (bytes.size() < kUtf16ProbeBytes && !last) {
      held_.assign(bytes);
      return true;
    }
    started_ = true;
    if (bytes.size() >= 2) {
      uint8_t a = static_cast<uint8_t>(bytes[0]);
      uint8_t b = static_cast<uint8_t>(bytes[1]);
      if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
        shape_.byte_order_mark = true;
        big_endian_ = a == 0xFE;
        bytes.remove_prefix(2);
        offset_ += 2;
      }
    }
    // UTF-16 text of Latin or Cyrillic letters has a zero byte in every
    // blank, line end and ASCII character: a first block of some length
    // without one, and without a byte-order mark, is 8-bit or UTF-8 text.
    // A short text, too, when its bytes are all text characters (UTF-16
    // of Cyrillic letters alone has a byte 0x04 in every unit).
    std::string_view probe = bytes.substr(0, kUtf16ProbeBytes);
    // Control bytes below 0x09 do not occur in ordinary 8-bit text, so one of them keeps a short
    // input from being refused as such.
    bool eight_bit_bytes = std::all_of(probe.begin(), probe.end(), [](char c) {
      return static_cast<uint8_t>(c) >= 0x09;
    });
    if (!shape_.byte_order_mark && probe.size() >= 2 &&
        (probe.size() >= kUtf16ProbeBytes || (last && eight_bit_bytes)) &&
        probe.find('\0') == std::string_view::npos) {
      *error = "the input is not UTF-16: it has no byte-order mark and none of its first " +
               std::to_string(probe.size()) +
               " bytes is zero (give --format text for UTF-8, ansi for cp1251)";
      return false;
    }
  }
  // Rounds down to whole units: of 7 bytes, 6 are decoded and the last is held.
  size_t whole = bytes.size() & ~static_cast<size_t>(1);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  Reserve(units, whole / 2);
  // Place of the high byte within a unit. In little-endian order 16 04 reads as 0x04 << 8 | 0x16,
  // which is 0x0416.
  int high = big_endian_ ? 0 : 1;
  for (size_t at = 0; at < whole; at += 2) {
    char16_t unit = static_cast<char16_t>(p[at + high] << 8 | p[at + 1 - high]);
    if (unit == 0 || unit == 0x1A) {
      *error = unit == 0 ? NulMessage(offset_ + at) : EndOfFileMessage(offset_ + at);
      return false;
    }
    units->push_back(unit);
  }
  offset_ += whole;
  held_.assign(bytes.substr(whole));
  return true;
}

bool TextDecoder::DecodeCp1251(std::string_view bytes, std::u16string* units, std::string* error) {
  Reserve(units, bytes.size());
  size_t at = units->size();
  // One byte gives one unit, so the units are filled in by position; on a fault the unfilled rest
  // is cut off again.
  units->resize(at + bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(bytes[i]);
    if (byte == 0 || byte == 0x1A) {
      units->resize(at + i);
      *error = byte == 0 ? NulMessage(offset_ + i) : EndOfFileMessage(offset_ + i);
      return false;
    }
    char16_t unit = byte;
    if (byte >= 0x80) {
      char in = static_cast<char>(byte);
      platform::MultiByteToWideChar(1251, 0, &in, 1, &unit, 1);
    }
    (*units)[at + i] = unit;
  }
  offset_ += bytes.size();
  return true;
}

bool IsUtf16Mark(std::string_view bytes) {
  // An input shorter than two bytes matches neither mark, since substr just returns what there is.
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF";
}

bool DecodeUtf8Text(std::string_view input, std::u16string* units, InputShape* shape,
                    std::string* error) {
  TextDecoder decoder(TextDecoder::Encoding::kUtf8);
  units->clear();
  // The whole input is one block marked last, so nothing stays held. The shape is handed over on
  // failure too.
  bool ok = decoder.Decode(input, true, units, error);
  *shape = decoder.shape();
  return ok;
}

bool DecodeUtf16Text(std::string_view input, std::u16string* units, InputShape* shape,
                     bool* big_endian, std::string* error) {
  TextDecoder decoder(TextDecoder::Encoding::kUtf16);
  units->clear();
  bool ok = decoder.Decode(input, true, units, error);
  *shape = decoder.shape();
  *big_endian = decoder.big_endian();
  return ok;
}

bool CheckAnsiText(const std::string& input, InputShape* shape, std::string* error) {
  // A NUL anywhere is reported ahead of an end-of-file byte, even one that comes earlier. `shape`
  // is left alone when the text is refused.
  size_t nul = input.find('\0');
  if (nul != std::string::npos) {
    *error = NulMessage(nul);
    return false;
  }
  if (const size_t end = input.find('\x1A'); end != std::string::npos) {
    *error = EndOfFileMessage(end);
    return false;
  }
  shape->final_line_end.clear();
  size_t n = input.size();
  if (n >= 1 && input[n - 1] == '\n') {
    shape->final_line_end = n >= 2 && input[n - 2] == '\r' ? "\r\n" : "\n";
  }
  return true;
}

namespace {

// Only `text` is lowered, so `start` must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  }
  return true;
}

void SkipBlanks(std::string_view& text) {
  while (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\r' || text[0] == '\n' ||
                           text[0] == '\f')) {
    text.remove_prefix(1);
  }
}

bool IsRtfStart(std::string_view input) {
  SkipBlanks(input);
  return input.substr(0, 5) == "{\\rtf";
}

}  // namespace

DocumentKind RecognizeDocument(std::string_view head) {
  if (IsUtf16Mark(head)) {
    // Its ASCII characters are enough to tell a page.
    bool big_endian = head[0] == '\xFE';
    // Keeps characters below 0x100 as one byte and puts "?" for the rest: FF FE 3C 00 68 00
    // becomes "<h". Only a page is told this way; anything else is UTF-16 text.
    std::string narrow;
    for (size_t i = 2; i + 1 < head.size(); i += 2) {
      char low = head[i + (big_endian ? 1 : 0)];
      char high = head[i + (big_endian ? 0 : 1)];
      narrow.push_back(high == 0 ? low : '?');
    }
    return RecognizeDocument(narrow) == DocumentKind::kHtml ? DocumentKind::kHtml
                                                            : DocumentKind::kUtf16Text;
  }
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  if (IsRtfStart(head)) return DocumentKind::kRtf;
  // Comments and an XML declaration may come before the first tag.
  for (int bounded = 0; bounded < 64; ++bounded) {
    SkipBlanks(head);
    std::string_view close;
    if (head.substr(0, 4) == "<!--") {
      close = "-->";
    } else if (head.substr(0, 2) == "<?") {
      close = "?>";
    } else {
      break;
    }
    size_t end = head.find(close);
    // The comment does not close within `head`, so no tag can be seen and the document counts as
    // text.
    if (end == std::string_view::npos) return DocumentKind::kText;
    head.remove_prefix(end + close.size());
  }
  if (StartsWithIgnoringCase(head, "<!doctype html")) return DocumentKind::kHtml;
  // The character after the name must end it, so "<htmlx>" is no page; a head that stops right
  // after "<html" is accepted.
  if (StartsWithIgnoringCase(head, "<html") &&
      (head.size() == 5 || head[5] == '>' || head[5] == ' ' || head[5] == '\t' || head[5] == '\r' ||
       head[5] == '\n')) {
    return DocumentKind::kHtml;
  }
  return DocumentKind::kText;
}

bool CheckRtfDocument(std::string_view input, std::string* error) {
  if (!IsRtfStart(input)) {
    *error = NotRtfMessage();
    return false;
  }
  // Unlike in CheckAnsiText, 0x1A is not refused in RTF or HTML; Finish keeps the same difference.
  size_t nul = input.find('\0');
  if (nul != std::string_view::npos) {
    *error = NulMessage(nul);
    return false;
  }
  return true;
}

bool CheckHtmlDocument(std::string_view input, std::string* error) {
  if (IsRtfStart(input)) {
    *error = RtfNotHtmlMessage();
    return false;
  }
  size_t nul = input.find('\0');
  if (nul != std::string_view::npos) {
    *error = NulMessage(nul);
    return false;
  }
  return true;
}

void DocumentCheck::NoteEightBit(std::string_view block) {
  for (char c : block) {
    uint8_t byte = static_cast<uint8_t>(c);
    // Once a byte breaks the UTF-8 pattern the text is not UTF-8 for good, whatever follows.
    // Cp1251 letters do so quickly: after CF, F0 is no continuation byte.
    if (!utf8_) break;
    if (utf8_due_ > 0) {
      if ((byte & 0xC0) != 0x80) {
        utf8_ = false;
      } else if (--utf8_due_ == 0) {
        // Set only by a completed multi-byte sequence, so plain ASCII, which is valid in both
        // encodings, is not taken for UTF-8.
        utf8_wide_ = true;
      }
    } else if (byte >= 0xC2 && byte <= 0xF4) {
      // Continuation bytes still due: D0 asks for 1, E2 for 2, F0 for 3. The count lives in the
      // object, so a sequence may run over a block's end.
      utf8_due_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    } else if (byte >= 0x80) {
      utf8_ = false;
    }
  }
  if (marker_) return;
  // A marker cut by the block's end is found with the bytes before it.
  std::string text = tail_ + std::string(block);
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (std::string_view marker : {"{troff}", "{tron}", "{conton}", "{contoff}"}) {
    if (text.find(marker) != std::string::npos) marker_ = true;
  }
  // The longest marker has 9 characters, so 8 are enough to complete any marker cut by the block's
  // end. They are already in lower case.
  tail_ = text.substr(text.size() > 8 ? text.size() - 8 : 0);
}

void DocumentCheck::Add(std::string_view block) {
  for (size_t i = 0; i < block.size(); ++i) {
    char c = block[i];
    // Only the first position is kept, as an offset in everything added so far; Finish decides
    // whether it is a fault for this kind.
    if (c == '\0' && first_nul_ == kNone) first_nul_ = offset_ + i;
    if (c == '\x1A' && first_end_ == kNone) first_end_ = offset_ + i;
    if (!past_blanks_) {
      past_blanks_ = !(c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f');
    }
    // The first five bytes from the first non-blank on, the length of "{\rtf". They may come from
    // several blocks.
    if (past_blanks_ && start_.size() < 5) start_.push_back(c);
    if (kind_ == Kind::kHtml && !page_text_) {
      // As HasPageText reads a whole page.
      if (c == '<') {
        in_tag_ = true;
      } else if (c == '>') {
        in_tag_ = false;
      } else if (!in_tag_ && (std::isalnum(static_cast<unsigned char>(c)) ||
                              static_cast<unsigned char>(c) >= 0x80)) {
        page_text_ = true;
      }
    }
  }
  if (kind_ == Kind::kAnsi) NoteEightBit(block);
  // A one-byte block moves the older byte down, so "\r" and "\n" from separate blocks still pair
  // up; an empty block changes nothing.
  if (block.size() >= 2) {
    last_[0] = block[block.size() - 2];
    last_[1] = block.back();
  } else if (block.size() == 1) {
    last_[0] = last_[1];
    last_[1] = block[0];
  }
  offset_ += block.size();
  shape_.final_line_end.clear();
  if (kind_ == Kind::kAnsi && offset_ >= 1 && last_[1] == '\n') {
    shape_.final_line_end = offset_ >= 2 && last_[0] == '\r' ? "\r\n" : "\n";
  }
}

// TranslateEightBitText calls this before Finish, so UTF-16 text with a mark is named as such and
// not reported for its zero bytes.
bool DocumentCheck::FinishEightBit(std::string* error) const {
  if (IsUtf16Mark(start_)) {
    *error = "the input is UTF-16 text (it starts with a UTF-16 byte-order mark), not cp1251 (give "
             "--format utf16)";
    return false;
  }
  // A text that stops inside a sequence still has bytes due and does not count as UTF-8.
  if (start_.substr(0, 3) == "\xEF\xBB\xBF" || (utf8_ && utf8_due_ == 0 && utf8_wide_)) {
    *error = "the input is UTF-8 text, not cp1251 (give --format text)";
    return false;
  }
  return true;
}

bool DocumentCheck::Finish(std::string* error) const {
  bool rtf_start = start_ == "{\\rtf";
  // Tested before the start of the document, which a UTF-16 mark would fail too, with a less
  // useful message.
  if (kind_ == Kind::kRtf && IsUtf16Mark(start_)) {
    *error = "the input is UTF-16 text (it starts with a UTF-16 byte-order mark), not an RTF "
             "document (give --format utf16)";
    return false;
  }
  if (kind_ == Kind::kRtf && !rtf_start) {
    *error = NotRtfMessage();
    return false;
  }
  if (kind_ == Kind::kHtml && rtf_start) {
    *error = RtfNotHtmlMessage();
    return false;
  }
  if (first_nul_ != kNone) {
    *error = NulMessage(first_nul_);
    return false;
  }
  if (kind_ == Kind::kAnsi && first_end_ != kNone) {
    *error = EndOfFileMessage(first_end_);
    return false;
  }
  return true;
}

}  // namespace translate_tool
