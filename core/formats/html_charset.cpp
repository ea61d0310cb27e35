/*
 * Maps declared character-set labels to code pages, finds such a label in a page's first bytes and
 * turns page bytes into UTF-8. PrescanCharset walks the tags and hands back a raw label, which
 * CodePageOfLabel turns into the number that DecodePageChar and PageBytesToUtf8 take.
 * Utf8Validator applies the same UTF-8 rules as DecodePageChar but keeps its place between calls,
 * so the two must change together. Apart from that validator nothing here holds state.
 */
#include "core/formats/html_charset.h"

#include <algorithm>

#include "platform/code_page.h"

namespace vesk {

namespace {

// Labels are stored in lower case, because CodePageOfLabel lowers its key before it compares.
struct LabelEntry {
  std::string_view label;
  uint32_t code_page;
};

// Sorted by label, for a binary search.
constexpr LabelEntry kLabels[] = {
    {"866", 866},
    {"ansi_x3.4-1968", 1252},
    {"ansi_x3.4-1986", 1252},
    {"ascii", 1252},
    {"cp1250", 1250},
    {"cp1251", 1251},
    {"cp1252", 1252},
    {"cp367", 1252},
    {"cp819", 1252},
    {"cp866", 866},
    {"csascii", 1252},
    {"csibm866", 866},
    {"csisolatin1", 1252},
    {"csisolatin2", 28592},
    {"csisolatincyrillic", 28595},
    {"cskoi8r", 20866},
    {"cyrillic", 28595},
    {"ibm367", 1252},
    {"ibm819", 1252},
    {"ibm866", 866},
    {"iso-8859-1", 1252},
    {"iso-8859-15", 28605},
    {"iso-8859-2", 28592},
    {"iso-8859-5", 28595},
    {"iso-ir-100", 1252},
    {"iso-ir-101", 28592},
    {"iso-ir-144", 28595},
    {"iso-ir-6", 1252},
    {"iso646-us", 1252},
    {"iso8859-1", 1252},
    {"iso8859-15", 28605},
    {"iso8859-2", 28592},
    {"iso8859-5", 28595},
    {"iso88591", 1252},
    {"iso885915", 28605},
    {"iso88592", 28592},
    {"iso88595", 28595},
    {"iso_646.irv:1991", 1252},
    {"iso_8859-1", 1252},
    {"iso_8859-15", 28605},
    {"iso_8859-1:1987", 1252},
    {"iso_8859-2", 28592},
    {"iso_8859-2:1987", 28592},
    {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595},
    {"koi", 20866},
    {"koi8", 20866},
    {"koi8-r", 20866},
    {"koi8-ru", 21866},
    {"koi8-u", 21866},
    {"koi8_r", 20866},
    {"koi8r", 20866},
    {"l1", 1252},
    {"l2", 28592},
    {"l9", 28605},
    {"latin-9", 28605},
    {"latin1", 1252},
    {"latin2", 28592},
    {"latin9", 28605},
    {"unicode-1-1-utf-8", kPageUtf8},
    {"unicode-2-0-utf-8", kPageUtf8},
    {"unicode11utf8", kPageUtf8},
    {"unicode20utf8", kPageUtf8},
    {"us", 1252},
    {"us-ascii", 1252},
    {"utf-8", kPageUtf8},
    {"utf8", kPageUtf8},
    {"windows-1250", 1250},
    {"windows-1251", 1251},
    {"windows-1252", 1252},
    {"x-ansi", 1252},
    {"x-cp1250", 1250},
    {"x-cp1251", 1251},
    {"x-cp1252", 1252},
    {"x-europa", 1252},
    {"x-unicode-2-0-utf-8", kPageUtf8},
    {"x-unicode20utf8", kPageUtf8},
};

bool IsSpace(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

uint8_t Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c | 0x20) : c; }

// The length stays the same, so an offset found in the lowered copy also fits the original text;
// CharsetOfContentType relies on this.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(Lower(static_cast<uint8_t>(c)));
  return out;
}

// `prefix` must already be in lower case, since only `text` is lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(static_cast<uint8_t>(text[i])) != static_cast<uint8_t>(prefix[i])) return false;
  }
  return true;
}

// One attribute of a tag found by the prescan.
struct PrescanAttribute {
  std::string name;  // lower case
  std::string value;
};

// Reads the attribute at `at` inside `bytes` (a tag's body); false at the
// tag's end (">" or the end of the bytes), which `at` is then left on.
bool NextPrescanAttribute(std::string_view bytes, size_t& at, PrescanAttribute& attribute) {
  while (at < bytes.size() && (IsSpace(static_cast<uint8_t>(bytes[at])) || bytes[at] == '/')) ++at;
  if (at >= bytes.size() || bytes[at] == '>') return false;
  attribute.name.clear();
  attribute.value.clear();
  // The name may come out empty when the body goes on with "=". The scan still moves forward,
  // because the "=" is consumed below.
  while (at < bytes.size() && !IsSpace(static_cast<uint8_t>(bytes[at])) && bytes[at] != '/' &&
         bytes[at] != '>' && bytes[at] != '=') {
    attribute.name.push_back(static_cast<char>(Lower(static_cast<uint8_t>(bytes[at]))));
    ++at;
  }
  size_t after_name = at;
  while (at < bytes.size() && IsSpace(static_cast<uint8_t>(bytes[at]))) ++at;
  if (at >= bytes.size() || bytes[at] != '=') {
    // An attribute without a value: `at` goes back to the name's end, and the next call skips the
    // white space again.
    at = after_name;
    return true;
  }
  ++at;
  while (at < bytes.size() && IsSpace(static_cast<uint8_t>(bytes[at]))) ++at;
  if (at < bytes.size() && (bytes[at] == '"' || bytes[at] == '\'')) {
    char quote = bytes[at++];
    size_t end = bytes.find(quote, at);
    // A value whose quote never closes takes the rest of the bytes, and the next call then reports
    // the tag's end.
    if (end == std::string_view::npos) end = bytes.size();
    attribute.value.assign(bytes.substr(at, end - at));
    at = end < bytes.size() ? end + 1 : end;
  } else {
    // A "/" does not end an unquoted value, so content=text/html is read whole.
    while (at < bytes.size() && !IsSpace(static_cast<uint8_t>(bytes[at])) && bytes[at] != '>') {
      attribute.value.push_back(bytes[at++]);
    }
  }
  return true;
}

}  // namespace

// For example " 'utf-8' " loses its blanks, then its quotes, and gives 65001. A missing closing
// quote is accepted too.
uint32_t CodePageOfLabel(std::string_view label) {
  size_t first = 0;
  size_t last = label.size();
  while (first < last && IsSpace(static_cast<uint8_t>(label[first]))) ++first;
  while (last > first && IsSpace(static_cast<uint8_t>(label[last - 1]))) --last;
  std::string_view trimmed = label.substr(first, last - first);
  if (!trimmed.empty() && (trimmed.front() == '"' || trimmed.front() == '\'')) {
    trimmed.remove_prefix(1);
    if (!trimmed.empty() && (trimmed.back() == '"' || trimmed.back() == '\'')) trimmed.remove_suffix(1);
  }
  std::string key = LowerAscii(trimmed);
  const LabelEntry* end = kLabels + sizeof(kLabels) / sizeof(kLabels[0]);
  // The search needs kLabels in byte order; a label added out of place may not be found.
  const LabelEntry* found = std::lower_bound(
      kLabels, end, key, [](const LabelEntry& e, const std::string& k) { return e.label < k; });
  // lower_bound gives the first label not below the key, which need not be equal: "utf-16" lands
  // on "utf-8" and must be refused here.
  if (found == end || found->label != key) return kPageUnknown;
  return found->code_page;
}

// The lead byte sets how many continuation bytes follow and the range of the first one. E2 82 AC
// starts with value 2, becomes 0x82, then 0x20AC, the euro sign, with `used` at 3.
char32_t DecodePageChar(uint32_t code_page, std::string_view bytes, size_t& used) {
  // Set before any return, so a caller that steps by `used` moves on even after a bad byte.
  used = 1;
  uint8_t b0 = static_cast<uint8_t>(bytes[0]);
  if (code_page != kPageUtf8) {
    const char16_t* table = platform::SingleByteCodePageTable(code_page);
    // A page without a table gives the byte's own value as the code point.
    return table != nullptr ? table[b0] : b0;
  }
  if (b0 < 0x80) return b0;
  int needed;
  char32_t value;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    needed = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    needed = 2;
    value = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;   // overlong below U+0800
    if (b0 == 0xED) high = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    needed = 3;
    value = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;   // overlong below U+10000
    if (b0 == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    // A continuation byte, an overlong two-byte lead (C0, C1) or a lead of
    // a form longer than four bytes.
    return kReplacementChar;
  }
  for (int i = 1; i <= needed; ++i) {
    if (static_cast<size_t>(i) >= bytes.size()) return kReplacementChar;
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    // `used` counts only the bytes accepted so far. E2 82 before "&" gives one U+FFFD and takes 2
    // bytes, while E0 80 BC takes 1 at once, since 80 is below A0, and the other two then count as
    // stray bytes.
    if (b < low || b > high) return kReplacementChar;
    // The narrowed range holds for the first continuation byte only.
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (b & 0x3F);
    used = static_cast<size_t>(i) + 1;
  }
  return value;
}

// The open sequence is kept in the members, so E2 may end one piece and 82 AC begin the next. The
// answer is true while a sequence is still open; Complete tells that apart.
bool Utf8Validator::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    if (!valid_) return false;
    uint8_t b = static_cast<uint8_t>(ch);
    if (needed_ > 0) {
      if (b < low_ || b > high_) {
        valid_ = false;
        return false;
      }
      low_ = 0x80;
      high_ = 0xBF;
      --needed_;
      continue;
    }
    if (b < 0x80) continue;
    // The bounds are back at 80 and BF whenever no sequence is open, so only the leads E0, ED, F0
    // and F4 have to change them.
    if (b >= 0xC2 && b <= 0xDF) {
      needed_ = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      needed_ = 2;
      if (b == 0xE0) low_ = 0xA0;
      if (b == 0xED) high_ = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
      needed_ = 3;
      if (b == 0xF0) low_ = 0x90;
      if (b == 0xF4) high_ = 0x8F;
    } else {
      valid_ = false;
    }
  }
  return valid_;
}

DeclaredCharset PrescanCharset(std::string_view bytes) {
  DeclaredCharset found;
  if (bytes.size() >= 3 && static_cast<uint8_t>(bytes[0]) == 0xEF &&
      static_cast<uint8_t>(bytes[1]) == 0xBB && static_cast<uint8_t>(bytes[2]) == 0xBF) {
    // The mark is only noted. The scan goes on, so a mark and a label can both be reported.
    found.byte_order_mark = true;
  }
  size_t at = 0;
  while (at < bytes.size()) {
    size_t open = bytes.find('<', at);
    if (open == std::string_view::npos) break;
    std::string_view rest = bytes.substr(open);
    if (rest.substr(0, 4) == "<!--") {
      // The search starts after the four opening characters, so "<!-->" does not close itself. A
      // comment that never closes ends the scan.
      size_t close = bytes.find("-->", open + 4);
      if (close == std::string_view::npos) break;
      at = close + 3;
      continue;
    }
    // The sixth character tells "<meta " from a longer name such as "<metadata"; the size test
    // must come before it is read.
    if (!StartsWithNoCase(rest, "<meta") || rest.size() < 6 ||
        !(IsSpace(static_cast<uint8_t>(rest[5])) || rest[5] == '/')) {
      at = open + 1;
      continue;
    }
    size_t cursor = open + 5;
    PrescanAttribute attribute;
    std::string charset;
    std::string content;
    bool content_type = false;
    while (NextPrescanAttribute(bytes, cursor, attribute)) {
      if (attribute.name == "charset" && charset.empty()) charset = attribute.value;
      if (attribute.name == "content" && content.empty()) content = attribute.value;
      if (attribute.name == "http-equiv" && LowerAscii(attribute.value) == "content-type") {
        content_type = true;
      }
    }
    // Decided after the whole tag is read, because CONTENT may stand before HTTP-EQUIV. A charset
    // attribute wins over both.
    if (charset.empty() && content_type) charset = CharsetOfContentType(content);
    if (!charset.empty()) {
      found.declared = true;
      found.label = charset;
      return found;
    }
    at = cursor;
  }
  return found;
}

void AppendUtf8(std::string& out, char32_t c) {
  // The replacement lies below 0x10000, so it is written by the three-byte branch as EF BF BD.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacementChar;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // U+043F, for example, gives D0 from its upper five bits and BF from its lower six.
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string PageBytesToUtf8(std::string_view raw, uint32_t code_page) {
  std::string out;
  out.reserve(raw.size());
  size_t at = 0;
  while (at < raw.size()) {
    uint8_t b = static_cast<uint8_t>(raw[at]);
    if (b < 0x80) {
      // ASCII is the same in every page this system reads.
      out.push_back(static_cast<char>(b));
      ++at;
      continue;
    }
    size_t used = 1;
    char32_t c = DecodePageChar(code_page, raw.substr(at), used);
    // A valid sequence is copied as it stands. A genuine U+FFFD in the page takes the other branch
    // and comes out as the same three bytes.
    if (code_page == kPageUtf8 && c != kReplacementChar) {
      out.append(raw.substr(at, used));
    } else {
      AppendUtf8(out, c);
    }
    at += used;
  }
  return out;
}

// The search runs on a lowered copy but the label is cut from `content`, so its case is kept. In
// "text/html; charset=koi8-r" the word is at 11, the "=" at 18 and the label from 19 to 25.
std::string CharsetOfContentType(std::string_view content) {
  std::string lower = LowerAscii(content);
  size_t at = 0;
  for (;;) {
    at = lower.find("charset", at);
    if (at == std::string::npos) return std::string();
    // Steps over the seven letters just found, so a "charset" without "=" is passed and the search
    // ends at the last one.
    at += 7;
    while (at < lower.size() && IsSpace(static_cast<uint8_t>(lower[at]))) ++at;
    if (at < lower.size() && lower[at] == '=') break;
  }
  ++at;
  while (at < content.size() && IsSpace(static_cast<uint8_t>(content[at]))) ++at;
  // Zero means unquoted: white space then ends the label. A ";" ends it in both cases.
  char quote = 0;
  if (at < content.size() && (content[at] == '"' || content[at] == '\'')) quote = content[at++];
  size_t end = at;
  while (end < content.size() && content[end] != quote && content[end] != ';' &&
         (quote != 0 || !IsSpace(static_cast<uint8_t>(content[end])))) {
    ++end;
  }
  return std::string(content.substr(at, end - at));
}

}  // namespace vesk
