#include "core/formats/html_reader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/formats/html_charset.h"
#include "core/formats/html_entities.h"
#include "core/formats/html_writer.h"
#include "core/frame/context.h"
#include "core/frame/driver/source_language.h"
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

// The known tags, sorted; a tag's id is its 1-based place.
constexpr std::string_view kTagNames[] = {
    "!--", "A", "ABBR", "ACRONYM", "ADDRESS", "APPLET", "AREA", "B", "BASE", "BASEFONT", "BDO",
    "BIG", "BLINK", "BLOCKQUOTE", "BODY", "BR", "BUTTON", "CAPTION", "CENTER", "CITE", "CODE",
    "COL", "COLGROUP", "DD", "DEL", "DFN", "DIR", "DIV", "DL", "DT", "EM", "EMBED", "FIELDSET",
    "FONT", "FORM", "FRAME", "FRAMESET", "H1", "H2", "H3", "H4", "H5", "H6", "HEAD", "HR", "HTML",
    "I", "IFRAME", "IMG", "INPUT", "INS", "ISINDEX", "KBD", "KEYGEN", "LABEL", "LEGEND", "LI",
    "LINK", "LISTING", "MAP", "MARQUEE", "MENU", "META", "MULTICOL", "NOBR", "NOEMBED",
    "NOFRAMES", "NOLAYER", "NOSCRIPT", "OBJECT", "OL", "OPTGROUP", "OPTION", "P", "PARAM",
    "PLAINTEXT", "PRE", "Q", "RT", "RUBY", "S", "SAMP", "SCRIPT", "SELECT", "SERVER", "SMALL",
    "SPACER", "SPAN", "STRIKE", "STRONG", "STYLE", "SUB", "SUP", "TABLE", "TBODY", "TD",
    "TEXTAREA", "TFOOT", "TH", "THEAD", "TITLE", "TR", "TT", "U", "UL", "VAR", "WBR", "XML", "XMP"};
constexpr int kTagCount = static_cast<int>(std::size(kTagNames));
static_assert(kTagCount == 109);

constexpr std::string_view kInlineTags[] = {
    "A", "ABBR", "ACRONYM", "B", "BDO", "BIG", "BLINK", "BUTTON", "CAPTION", "CITE", "CODE",
    "DEL", "DFN", "EM", "FONT", "I", "IMG", "INPUT", "INS", "KBD", "LABEL", "META", "Q", "RT",
    "RUBY", "S", "SAMP", "SELECT", "SMALL", "SPACER", "SPAN", "STRIKE", "STRONG", "SUB", "SUP",
    "TEXTAREA", "TT", "U", "VAR", "WBR", "XML", "XMP"};
constexpr std::string_view kCopiedTags[] = {"CODE", "IFRAME", "KBD", "LISTING", "PLAINTEXT",
                                            "PRE", "SAMP", "SCRIPT", "SERVER", "STYLE"};

constexpr uint8_t kInline = 1;
constexpr uint8_t kCopied = 2;

uint8_t TagClass(int id) {
  static const std::array<uint8_t, kTagCount + 1> classes = [] {
    std::array<uint8_t, kTagCount + 1> c{};
    for (std::string_view name : kInlineTags) c[static_cast<size_t>(HtmlTagId(name))] |= kInline;
    for (std::string_view name : kCopiedTags) c[static_cast<size_t>(HtmlTagId(name))] |= kCopied;
    return c;
  }();
  return id > 0 && id <= kTagCount ? classes[static_cast<size_t>(id)] : 0;
}

bool IsSpace(int b) { return b == ' ' || b == '\t' || b == '\n' || b == '\r' || b == '\f'; }

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 0x20) : c; }
uint8_t Lower(uint8_t c) { return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c | 0x20) : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(static_cast<uint8_t>(a[i])) != Lower(static_cast<uint8_t>(b[i]))) return false;
  }
  return true;
}

bool IsAsciiAlnum(int b) {
  return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}

// The characters that end a URL in the text.
bool EndsUrl(int b) {
  if (b < 0 || b <= 0x20 || b == 0x7F) return true;
  switch (b) {
    case '"': case '#': case '%': case '<': case '>': case '[': case '\\': case ']': case '^':
    case '`': case '{': case '|': case '}':
      return true;
    default:
      return false;
  }
}

// One attribute of a tag: offsets into the tag's bytes.
struct TagAttribute {
  std::string name;  // lower case
  bool has_value = false;
  char quote = 0;    // the value's quotation mark, 0 for an unquoted value
  size_t value_start = 0;
  size_t value_end = 0;
};

// An attribute value still to be read: the piece of its tag that comes
// before it (ending with the value's quotation mark) and the value.
struct PendingAttribute {
  MarkupItem* open = nullptr;
  std::string text;
};

struct HtmlReader {
  uint32_t code_page = kPageUtf8;
  // The page starts with the UTF-8 byte-order mark, which settles its
  // character set over any declaration (as browsers read it).
  bool byte_order_mark = false;
  bool declaration_written = false;
  // The page is XHTML (an XML declaration, or an html tag in the XHTML
  // namespace): the tags the reader writes are closed as XML closes them.
  bool xml = false;
  // Characters waiting for the driver; each 3 among them hands over the
  // front item of `items`.
  std::string chars;
  size_t next_char = 0;
  std::deque<MarkupItem*> items;
  bool input_ended = false;
  bool in_hyphen_run = false;  // the next "-" continues a run of them
  // The page declared a character set this system cannot decode.
  bool unknown_charset = false;
  bool left_untranslated = false;
  // ALT or VALUE text being read: the value's bytes, the next one, and the
  // closing piece of its tag, handed over after it.
  bool in_attribute = false;
  std::string attribute;
  size_t attribute_at = 0;
  MarkupItem* attribute_close = nullptr;
  // The tag's later values, each with the piece of the tag before it.
  std::deque<PendingAttribute> pending_attributes;
  // The next tag's item starts with a blank (white space stood before it).
  bool blank_before_tag = false;
  // A code element's text was read as one word: its closing tag ends it.
  bool code_text_ended = false;
  // The character queued last (3 for an item): an option name or an
  // identifier is carried whole only where a word starts.
  uint8_t last_queued = ' ';
  // The last item handed to the driver, until the writer has written it.
  const MarkupItem* item_with_driver = nullptr;
  int32_t page_start = 0;
  bool file_job = false;
};
HtmlReader reader;

// The byte `ahead` bytes on without taking it; -1 at the end of the input
// or of the attribute text. A zero byte ends the input.
int Peek(size_t ahead) {
  if (reader.in_attribute) {
    size_t at = reader.attribute_at + ahead;
    return at < reader.attribute.size() ? static_cast<uint8_t>(reader.attribute[at]) : -1;
  }
  TextInput& in = g_text_input;
  if (in.cursor == nullptr) return -1;
  if (static_cast<size_t>(in.end - in.cursor) <= ahead) {
    RefillInput();
    if (static_cast<size_t>(in.end - in.cursor) <= ahead) return -1;
  }
  for (size_t i = 0; i <= ahead; ++i) {
    if (in.cursor[i] == 0) return -1;
  }
  return in.cursor[ahead];
}

void Skip(size_t n) {
  if (reader.in_attribute) {
    reader.attribute_at = std::min(reader.attribute.size(), reader.attribute_at + n);
    return;
  }
  TextInput& in = g_text_input;
  size_t left = static_cast<size_t>(in.end - in.cursor);
  in.cursor += std::min(left, n);
}

// Takes one byte into `raw`; false at the end.
bool TakeInto(std::string& raw) {
  int b = Peek(0);
  if (b < 0) return false;
  raw.push_back(static_cast<char>(b));
  Skip(1);
  return true;
}

void QueueChar(uint8_t c) {
  reader.chars.push_back(static_cast<char>(c));
  reader.last_queued = c;
}

void QueueItem(MarkupItem* item) {
  // Without memory for the item its markup is lost; the text goes on.
  if (item == nullptr) return;
  reader.items.push_back(item);
  QueueChar(kItemPendingChar);
}

// A new item holding UTF-8 text: the kind is its first byte, or `kind`.
MarkupItem* NewHtmlItem(std::string_view text, uint8_t kind = 0) {
  if (text.empty()) return nullptr;
  std::string_view data = kind == 0 ? text.substr(1) : text;
  MarkupItem* item = NewItem(kind == 0 ? static_cast<uint8_t>(text[0]) : kind, data.size());
  if (item != nullptr && !data.empty()) std::copy(data.begin(), data.end(), item->data.begin());
  return item;
}

// An item of the page's bytes.
MarkupItem* NewPageItem(std::string_view raw, uint8_t kind = 0) {
  return NewHtmlItem(PageBytesToUtf8(raw, reader.code_page), kind);
}

void QueueEscape(char16_t unit) {
  static const char kHex[] = "0123456789ABCDEF";
  QueueChar(kEscapeChar);
  for (int shift = 12; shift >= 0; shift -= 4) QueueChar(static_cast<uint8_t>(kHex[(unit >> shift) & 0xF]));
}

// A character of the text for the driver: its cp1251 byte; the folded
// quotation marks and dashes; anything else carried as escapes.
void QueueCodePoint(char32_t c) {
  // A soft hyphen only marks where the word may break: the word is read
  // whole, and its translation breaks where the browser likes.
  if (c == 0xAD && !reader.in_attribute) return;
  if (c == kItemPendingChar || c == kEscapeChar || c == kEndOfTextChar || c == 0) {
    QueueEscape(static_cast<char16_t>(c));
    return;
  }
  if (c < 0x80) {
    // The text's operator symbols come back as they stand.
    if (IsCarriedSymbol(c) && c != '<' && c != '>' && c != '&') {
      QueueEscape(static_cast<char16_t>(c));
    } else {
      QueueChar(static_cast<uint8_t>(c));
    }
    return;
  }
  if (c <= 0xFFFF) {
    uint8_t ch = UnicodeTo1251(static_cast<char16_t>(c));
    if (ch != '_' && (Cp1251ToUnicode(ch) == c || ch == '"' || ch == '\'' || ch == '-')) {
      QueueChar(ch);
      return;
    }
    QueueEscape(static_cast<char16_t>(c));
    return;
  }
  char32_t v = c - 0x10000;
  QueueEscape(static_cast<char16_t>(0xD800 + (v >> 10)));
  QueueEscape(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
}

bool IsDoubleQuotationMark(char32_t c) {
  return c == 0x22 || c == 0xAB || c == 0xBB || c == 0x201C || c == 0x201D || c == 0x201E;
}

// A double quotation mark, `raw` as the page wrote it (a character or a
// reference): an apostrophe stands for it in the word, and the mark
// follows as an item, with which the writer puts it back in its place.
void QueueQuotationMark(std::string_view raw) {
  const uint8_t before = reader.last_queued;
  const bool apart = before == ' ' || before == '\t' || before == '\n' || before == '\r';
  QueueChar('\'');
  QueueItem(NewPageItem(raw, apart ? kHtmlQuoteApartItem : kHtmlQuoteItem));
}

void ScanTag();
bool SentenceBreakAt(size_t at);

// The page's character at the cursor without taking it, and its length in
// bytes (`used`, when given, is what the decoder took, which may reach past
// the page's last byte). REQUIRES: a byte is there.
char32_t PeekPageChar(size_t& length, size_t* used_by_decoder = nullptr) {
  char bytes[4];
  size_t n = 0;
  int b;
  while (n < 4 && (b = Peek(n)) >= 0) {
    bytes[n++] = static_cast<char>(b);
    if (reader.code_page != kPageUtf8) break;
  }
  size_t used = 1;
  char32_t c = DecodePageChar(reader.code_page, std::string_view(bytes, n), used);
  length = std::min(used, n);
  if (used_by_decoder != nullptr) *used_by_decoder = used;
  return c;
}

// A double quotation mark read at the cursor's left. An opening mark right
// before an inline element's tag ("<b>...) goes after the tag, so that the
// mark and the words it encloses stand together inside the element and the
// element around the translation of its words; a blank before the mark
// stays before the tag.
void QueueQuotationMarkBesideTag(const std::string& raw) {
  const bool opens_element = !reader.in_attribute && Peek(0) == '<' && Peek(1) != '/' && Peek(1) != '!' &&
                             Peek(1) >= 0 && !SentenceBreakAt(0);
  if (!opens_element) {
    QueueQuotationMark(raw);
    return;
  }
  const uint8_t before = reader.last_queued;
  const bool apart = before == ' ' || before == '\t' || before == '\n' || before == '\r';
  reader.blank_before_tag = apart;
  ScanTag();
  reader.last_queued = before;
  QueueQuotationMark(raw);
}

// The length of a double quotation mark at the cursor (the character or
// a reference to it), 0 when none stands there.
size_t QuotationMarkLength() {
  int b = Peek(0);
  if (b == '"') return 1;
  if (b == '&') {
    static constexpr std::string_view kNames[] = {"&quot;", "&ldquo;", "&rdquo;", "&bdquo;", "&laquo;", "&raquo;"};
    for (std::string_view name : kNames) {
      size_t i = 0;
      while (i < name.size() && Peek(i) == static_cast<uint8_t>(name[i])) ++i;
      if (i == name.size()) return name.size();
    }
    return 0;
  }
  if (b < 0x80) return 0;
  size_t used = 0;
  char32_t c = PeekPageChar(used);
  return IsDoubleQuotationMark(c) ? used : 0;
}

// One character of the page (or of the attribute text) in its code page.
void ScanChar() {
  size_t length = 0;
  size_t used = 1;
  char32_t c = PeekPageChar(length, &used);
  if (IsDoubleQuotationMark(c)) {
    std::string bytes;
    for (size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(Peek(i)));
    Skip(used);
    QueueQuotationMarkBesideTag(bytes);
    return;
  }
  Skip(used);
  if (c == '-') {
    // A doubled hyphen ("--", "------") is no word's hyphen: carried as it
    // stands.
    bool doubled = reader.in_hyphen_run || Peek(0) == '-';
    reader.in_hyphen_run = doubled && Peek(0) == '-';
    if (doubled) {
      QueueEscape(u'-');
      return;
    }
  }
  if (c == 0xA0 && !reader.in_attribute) {
    // A non-breaking space parts words and is written back in its place.
    std::string nbsp;
    AppendUtf8(nbsp, 0xA0);
    QueueItem(NewHtmlItem(nbsp));
    QueueChar(' ');
    return;
  }
  QueueCodePoint(c);
}

// A token that is no word (CarriedTokenLength: a URL, an address, a path,
// an option name or identifier, a number with its separators, an encoded
// block, a run of symbols) where a word may start: carried whole as
// escapes, never translated. False when none starts here.
bool ScanCommandWord() {
  uint8_t last = reader.last_queued;
  if (last != kItemPendingChar && !MayStartCommandWord(last)) return false;
  int first = Peek(0);
  if (first <= ' ' || first >= 0x7F) return false;
  const bool word_start = last == kItemPendingChar || IsTokenBoundary(last) || last == '\'';
  constexpr size_t kLongestRun = 256;
  std::u16string line;
  for (int b = first; line.size() < kLongestRun && b >= ' ' && b < 0x7F; b = Peek(line.size())) {
    // A tag, a reference or a quotation mark ends what can be carried.
    if (b == '<' || b == '&' || b == '"') break;
    line.push_back(static_cast<char16_t>(b));
  }
  size_t length = CarriedTokenLength(line, word_start);
  if (length == 0) return false;
  for (size_t i = 0; i < length; ++i) QueueEscape(line[i]);
  Skip(length);
  return true;
}

// "&": a character reference. Known ones deliver their character; "&nbsp;"
// and references without a character that end with ";" stay as they are
// (an item, and a blank for the driver); anything else is text.
void ScanEntity() {
  std::string name;
  size_t at = 1;
  char32_t value = 0;
  bool numeric = Peek(1) == '#';
  bool valid = false;
  if (numeric) {
    name = "#";
    at = 2;
    bool hex = Peek(2) == 'x' || Peek(2) == 'X';
    if (hex) {
      name.push_back(static_cast<char>(Peek(2)));
      at = 3;
    }
    size_t digits = 0;
    char32_t number = 0;
    bool too_big = false;
    // Digits beyond sixteen are left to the text.
    for (int b = Peek(at); digits < 16; b = Peek(at)) {
      int d = -1;
      if (b >= '0' && b <= '9') d = b - '0';
      if (hex && b >= 'a' && b <= 'f') d = b - 'a' + 10;
      if (hex && b >= 'A' && b <= 'F') d = b - 'A' + 10;
      if (d < 0) break;
      number = number * (hex ? 16 : 10) + static_cast<char32_t>(d);
      if (number > 0x10FFFF) {
        too_big = true;
        number = 0x110000;
      }
      name.push_back(static_cast<char>(b));
      ++at;
      ++digits;
    }
    if (digits == 0) {
      QueueChar('&');
      Skip(1);
      return;
    }
    value = number;
    valid = !too_big && number != 0 && !(number >= 0xD800 && number <= 0xDFFF);
    // References to the C1 range mean the characters of windows-1252 there.
    if (valid && number >= 0x80 && number <= 0x9F) {
      const char16_t* cp1252 = platform::SingleByteCodePageTable(1252);
      if (cp1252 != nullptr) value = cp1252[number];
    }
  } else {
    for (int b = Peek(at); IsAsciiAlnum(b) && name.size() <= kMaxEntityName; b = Peek(at)) {
      name.push_back(static_cast<char>(b));
      ++at;
    }
    if (name.empty()) {
      QueueChar('&');
      Skip(1);
      return;
    }
    if (name.size() <= kMaxEntityName) value = HtmlEntityChar(name);
    valid = value != 0;
  }
  bool semicolon = Peek(at) == ';';
  if (valid && value != 0xA0) {
    Skip(at + (semicolon ? 1 : 0));
    if (IsDoubleQuotationMark(value)) {
      QueueQuotationMarkBesideTag("&" + name + (semicolon ? ";" : ""));
      return;
    }
    switch (value) {
      case 0x2018: case 0x2019:
        QueueChar('\'');
        break;
      case 0x2039: QueueChar(0x8B); break;
      case 0x203A: QueueChar(0x9B); break;
      case 0x201A: QueueChar(0x82); break;
      default: QueueCodePoint(value); break;
    }
    return;
  }
  if (valid || semicolon) {
    // A non-breaking space ("&nbsp;", "&#160;") and references without a
    // character stay as written; the first parts words.
    std::string raw = "&" + name + (semicolon ? ";" : "");
    Skip(at + (semicolon ? 1 : 0));
    QueueItem(NewPageItem(raw));
    QueueChar(' ');
    return;
  }
  Skip(at);
  QueueChar('&');
  for (char c : name) QueueChar(static_cast<uint8_t>(c));
}

// ":" followed by "//": the rest of a URL, kept untranslated.
void ScanUrl() {
  if (Peek(1) != '/' || Peek(2) != '/') {
    Skip(1);
    QueueChar(':');
    return;
  }
  std::string raw = "://";
  Skip(3);
  while (!EndsUrl(Peek(0)) && TakeInto(raw)) {
  }
  QueueItem(NewPageItem(raw));
}

// Reads the attributes of a tag up to its ">" (quoted values may hold
// ">"), appending the bytes to `raw`.
std::vector<TagAttribute> ReadTagRest(std::string& raw) {
  std::vector<TagAttribute> attributes;
  for (;;) {
    int b = Peek(0);
    while (IsSpace(b) || b == '/') {
      TakeInto(raw);
      b = Peek(0);
    }
    if (b < 0) break;
    if (b == '>') {
      TakeInto(raw);
      break;
    }
    TagAttribute attribute;
    do {
      attribute.name.push_back(static_cast<char>(Lower(static_cast<uint8_t>(b))));
      TakeInto(raw);
      b = Peek(0);
    } while (b >= 0 && !IsSpace(b) && b != '/' && b != '>' && b != '=');
    while (IsSpace(b)) {
      TakeInto(raw);
      b = Peek(0);
    }
    if (b == '=') {
      TakeInto(raw);
      b = Peek(0);
      while (IsSpace(b)) {
        TakeInto(raw);
        b = Peek(0);
      }
      attribute.has_value = true;
      if (b == '"' || b == '\'') {
        attribute.quote = static_cast<char>(b);
        TakeInto(raw);
        attribute.value_start = raw.size();
        while ((b = Peek(0)) >= 0 && b != attribute.quote) TakeInto(raw);
        attribute.value_end = raw.size();
        if (b == attribute.quote) TakeInto(raw);
      } else {
        attribute.value_start = raw.size();
        while ((b = Peek(0)) >= 0 && !IsSpace(b) && b != '>') TakeInto(raw);
        attribute.value_end = raw.size();
      }
    }
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

const TagAttribute* FindAttribute(const std::vector<TagAttribute>& attributes, std::string_view name) {
  for (const TagAttribute& a : attributes) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

std::string_view ValueOf(const std::string& raw, const TagAttribute* a) {
  if (a == nullptr || !a->has_value) return std::string_view();
  return std::string_view(raw).substr(a->value_start, a->value_end - a->value_start);
}

// Copies the element's contents into `raw` up to its closing tag ("</"
// and the name followed by white space, "/" or ">"), which is left to be
// read as a tag. A script ends there as a browser ends it, whatever its
// strings hold.
void ReadCopiedContents(std::string& raw, std::string_view name) {
  for (;;) {
    int b = Peek(0);
    if (b < 0) return;
    if (b == '<' && Peek(1) == '/') {
      bool match = true;
      for (size_t i = 0; i < name.size() && match; ++i) {
        int c = Peek(2 + i);
        match = c >= 0 && Upper(static_cast<uint8_t>(c)) == static_cast<uint8_t>(name[i]);
      }
      if (match) {
        int after = Peek(2 + name.size());
        if (after < 0 || IsSpace(after) || after == '/' || after == '>') return;
      }
    }
    TakeInto(raw);
  }
}

// The declaration in the page's own syntax.
std::string Declaration() {
  std::string text(kUtf8Declaration);
  if (reader.xml) text.insert(text.size() - 1, " /");
  return text;
}

void QueueDeclaration() {
  QueueItem(NewHtmlItem(Declaration()));
  reader.declaration_written = true;
}

// The page's language, where a tag names the source language ("en",
// "en-US" in lang or xml:lang, or the content of a meta tag whose
// http-equiv is content-language), becomes the target's, as the
// translation is: "ru" for English, "en" for Russian. The attributes'
// offsets follow the rewritten text.
void RewriteLanguageAttributes(std::vector<TagAttribute>& attributes, std::string& raw, bool meta) {
  const DirectionRules& rules = RulesOf(g_context.direction_flag);
  std::string_view source = rules.source->tag;
  std::string_view target = rules.target->tag;
  const TagAttribute* equiv = meta ? FindAttribute(attributes, "http-equiv") : nullptr;
  bool content_language = equiv != nullptr && EqualsNoCase(ValueOf(raw, equiv), "content-language");
  for (size_t i = attributes.size(); i-- > 0;) {
    TagAttribute& attribute = attributes[i];
    bool names_language = attribute.name == "lang" || attribute.name == "xml:lang" ||
                          (content_language && attribute.name == "content");
    if (!names_language || !attribute.has_value) continue;
    std::string_view value = ValueOf(raw, &attribute);
    if (!EqualsNoCase(value.substr(0, 2), source) || (value.size() > 2 && value[2] != '-' && value[2] != '_')) {
      continue;
    }
    size_t old_end = attribute.value_end;
    raw.replace(attribute.value_start, old_end - attribute.value_start, target);
    attribute.value_end = attribute.value_start + target.size();
    for (size_t later = i + 1; later < attributes.size(); ++later) {
      attributes[later].value_start = attributes[later].value_start - old_end + attribute.value_end;
      attributes[later].value_end = attributes[later].value_end - old_end + attribute.value_end;
    }
  }
}

// The text of a code element (<code>, <tt>, <kbd>, <samp>, <var>) right
// after its opening tag: a command, a file name or a placeholder. Carried
// untranslated as one word, every character an escape, so that the words
// around it keep their places. False, reading nothing, when the element
// holds markup or references, is empty or longer than a word can be.
bool ScanCodeText(std::string_view name) {
  constexpr size_t kLongestCode = 200;
  size_t length = 0;
  for (;; ++length) {
    int b = Peek(length);
    if (b < 0 || length > kLongestCode || b == '&') return false;
    if (b == '<') break;
  }
  // Only the element's own closing tag may follow.
  if (length == 0 || Peek(length + 1) != '/') return false;
  for (size_t i = 0; i < name.size(); ++i) {
    int c = Peek(length + 2 + i);
    if (c < 0 || Upper(static_cast<uint8_t>(c)) != static_cast<uint8_t>(name[i])) return false;
  }
  int after = Peek(length + 2 + name.size());
  if (after != '>' && !IsSpace(after)) return false;
  // Blanks around the text stay outside the word.
  size_t lead = 0;
  while (lead < length && IsSpace(Peek(lead))) ++lead;
  size_t end = length;
  while (end > lead && IsSpace(Peek(end - 1))) --end;
  if (lead == end) return false;
  for (size_t i = 0; i < lead; ++i) ScanChar();
  size_t at = lead;
  while (at < end) {
    char bytes[4];
    size_t n = 0;
    int b;
    while (n < 4 && at + n < end && (b = Peek(n)) >= 0) {
      bytes[n++] = static_cast<char>(b);
      if (reader.code_page != kPageUtf8) break;
    }
    size_t used = 1;
    char32_t c = DecodePageChar(reader.code_page, std::string_view(bytes, n), used);
    Skip(used);
    at += used;
    if (c > 0xFFFF) {
      char32_t v = c - 0x10000;
      QueueEscape(static_cast<char16_t>(0xD800 + (v >> 10)));
      QueueEscape(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      QueueEscape(static_cast<char16_t>(c));
    }
  }
  for (size_t i = end; i < length; ++i) ScanChar();
  return true;
}

// Hands over the piece of the tag before the next value, and reads the
// value as text.
void StartNextAttribute() {
  PendingAttribute next = std::move(reader.pending_attributes.front());
  reader.pending_attributes.pop_front();
  QueueItem(next.open);
  reader.attribute = std::move(next.text);
  reader.attribute_at = 0;
  reader.in_attribute = true;
}

void DropPendingAttributes() {
  for (PendingAttribute& pending : reader.pending_attributes) FreeItems(pending.open);
  reader.pending_attributes.clear();
  FreeItems(reader.attribute_close);
  reader.attribute_close = nullptr;
}

// Whether `c` is a character of a word: a letter, a digit, or a hex digit
// of a carried character.
bool IsWordByte(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0 || c == 0xA8 ||
         c == 0xB8;
}

// Whether the word before a tag goes on after it: the next character of
// the page is a letter or a digit (x<sub>2</sub>, <b>T</b>he).
bool WordGoesOnAfterTag() {
  int b = Peek(0);
  if (b < 0 || b == '<' || b == '&' || IsSpace(b)) return true;  // decided where the word ends
  size_t used = 0;
  char32_t c = PeekPageChar(used);
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x400 && c <= 0x4FF);
}

// Queues the item of a tag that stood right after a word. When the word
// does not go on after the tag (a heading's link mark, a back-link "↩"),
// the word ends at the tag, and what follows is written on without a
// blank, as the page had it.
void QueueTagAfterWord(MarkupItem* item, bool after_word) {
  QueueItem(item);
  if (!after_word || WordGoesOnAfterTag()) return;
  QueueItem(NewItem(kJoinNextItem, 0));
  QueueChar(' ');
}

// "<": a tag or a comment.
void ScanTag() {
  const bool after_word = IsWordByte(reader.last_queued);
  const bool after_text = !IsSpace(reader.last_queued) && reader.last_queued != kItemPendingChar &&
                          reader.last_queued != kEndOfTextChar;
  std::string raw = reader.blank_before_tag ? " <" : "<";
  reader.blank_before_tag = false;
  Skip(1);
  bool closing = false;
  if (Peek(0) == '/') {
    closing = true;
    TakeInto(raw);
  }
  std::string name;
  if (!closing && Peek(0) == '!' && Peek(1) == '-' && Peek(2) == '-') {
    name = "!--";
    raw += "!--";
    Skip(3);
  } else {
    for (int b = Peek(0); b >= 0 && !IsSpace(b) && b != '/' && b != '>' && b != kEndOfTextChar;
         b = Peek(0)) {
      if (name.size() < 255) name.push_back(static_cast<char>(Upper(static_cast<uint8_t>(b))));
      TakeInto(raw);
    }
  }
  int id = HtmlTagId(name);

  if (name == "!--") {
    // A comment runs to "-->"; it does not end the sentence.
    while (!(raw.size() >= 7 && raw.compare(raw.size() - 3, 3, "-->") == 0) && TakeInto(raw)) {
    }
    QueueItem(NewPageItem(raw));
    return;
  }

  std::vector<TagAttribute> attributes = ReadTagRest(raw);
  if (!(TagClass(id) & kInline)) QueueChar(kEndOfTextChar);
  if (closing) {
    bool code_ends = reader.code_text_ended;
    reader.code_text_ended = false;
    if (code_ends && Peek(0) >= 0 && !IsSpace(Peek(0)) && Peek(0) != '<') {
      // The code's text is a word of its own whatever follows it.
      QueueItem(NewPageItem(raw));
      QueueItem(NewItem(kJoinNextItem, 0));
      QueueChar(' ');
      return;
    }
    if (size_t mark = (TagClass(id) & kInline) ? QuotationMarkLength() : 0; mark > 0) {
      // A closing mark right after the element's end goes before it: the
      // mark closes the words inside the element.
      std::string quote;
      for (size_t i = 0; i < mark; ++i) quote.push_back(static_cast<char>(Peek(i)));
      Skip(mark);
      QueueQuotationMark(quote);
      QueueItem(NewPageItem(raw));
      return;
    }
    QueueTagAfterWord(NewPageItem(raw), after_word && (TagClass(id) & kInline));
    return;
  }

  if (name == "META") {
    const TagAttribute* charset = FindAttribute(attributes, "charset");
    const TagAttribute* equiv = FindAttribute(attributes, "http-equiv");
    bool content_type = equiv != nullptr && EqualsNoCase(ValueOf(raw, equiv), "content-type");
    if (charset != nullptr || content_type) {
      std::string label = charset != nullptr
                              ? std::string(ValueOf(raw, charset))
                              : CharsetOfContentType(ValueOf(raw, FindAttribute(attributes, "content")));
      if (!label.empty()) {
        uint32_t code_page = reader.byte_order_mark ? kPageUtf8 : CodePageOfLabel(label);
        if (code_page == kPageUnknown) {
          reader.unknown_charset = true;
          QueueChar(kEndOfTextChar);
          return;
        }
        reader.code_page = code_page;
      }
      // The page's declaration gives way to the output's.
      if (!reader.declaration_written) QueueDeclaration();
      return;
    }
  }

  if (name == "?XML" || (name == "HTML" && FindAttribute(attributes, "xmlns") != nullptr)) reader.xml = true;

  if (name == "?XML") {
    // An XML declaration's encoding becomes the output's too.
    const TagAttribute* encoding = FindAttribute(attributes, "encoding");
    if (encoding != nullptr && encoding->has_value) {
      raw = raw.substr(0, encoding->value_start) + "UTF-8" + raw.substr(encoding->value_end);
    }
  }

  RewriteLanguageAttributes(attributes, raw, name == "META");

  // The attributes whose values are text for the reader: alt of an image,
  // the label of a button, and every element's title, in the tag's order.
  std::vector<const TagAttribute*> texts;
  const TagAttribute* own = nullptr;
  if (name == "IMG" || name == "APPLET" || name == "AREA") {
    own = FindAttribute(attributes, "alt");
  } else if (name == "BUTTON") {
    own = FindAttribute(attributes, "value");
  } else if (name == "INPUT") {
    std::string_view type = ValueOf(raw, FindAttribute(attributes, "type"));
    bool button = EqualsNoCase(type, "submit") || EqualsNoCase(type, "reset") || EqualsNoCase(type, "button");
    own = FindAttribute(attributes, button ? "value" : "alt");
  }
  for (const TagAttribute& attribute : attributes) {
    if (&attribute != own && attribute.name != "title") continue;
    if (attribute.has_value && attribute.value_end > attribute.value_start) texts.push_back(&attribute);
  }
  if (!texts.empty()) {
    // Each value is read as sentences of its own between the pieces of the
    // tag around it; an unquoted value gets double quotation marks.
    size_t from = 0;
    for (size_t k = 0; k < texts.size(); ++k) {
      const TagAttribute* text = texts[k];
      std::string piece = raw.substr(from, text->value_start - from);
      char quote = text->quote;
      if (quote == 0) {
        quote = '"';
        piece.push_back('"');
      }
      if (from > 0 && texts[k - 1]->quote == 0) piece.insert(piece.begin(), '"');
      PendingAttribute pending;
      pending.open = NewPageItem(piece, quote == '"' ? kHtmlAttributeOpenDouble : kHtmlAttributeOpenSingle);
      pending.text = raw.substr(text->value_start, text->value_end - text->value_start);
      reader.pending_attributes.push_back(std::move(pending));
      from = text->value_end;
    }
    std::string close = raw.substr(from);
    if (texts.back()->quote == 0) close.insert(close.begin(), '"');
    FreeItems(reader.attribute_close);
    reader.attribute_close = NewPageItem(close, kHtmlAttributeClose);
    QueueChar(kEndOfTextChar);
    StartNextAttribute();
    return;
  }

  if (name == "CODE" || name == "TT" || name == "KBD" || name == "SAMP" || name == "VAR") {
    QueueItem(NewPageItem(raw));
    // Code is a word of its own, also right after a word or a sign
    // (a=<var>b</var>); written on without a blank.
    if (after_text) {
      QueueItem(NewItem(kJoinNextItem, 0));
      QueueChar(' ');
    }
    if (ScanCodeText(name)) {
      reader.code_text_ended = true;
      return;
    }
    raw.clear();
  }
  if (TagClass(id) & kCopied) ReadCopiedContents(raw, name);
  if (name == "HEAD") {
    raw.append(Declaration());
    reader.declaration_written = true;
  } else if (name == "BODY" && !reader.declaration_written) {
    QueueDeclaration();
  }
  QueueTagAfterWord(NewPageItem(raw), after_word && (TagClass(id) & kInline));
}

// Whether a tag that ends the sentence (or the end of the input) starts
// `at` bytes on.
bool SentenceBreakAt(size_t at) {
  int b = Peek(at);
  if (b < 0) return true;
  if (b != '<') return false;
  if (Peek(at + 1) == '!' && Peek(at + 2) == '-' && Peek(at + 3) == '-') return false;
  size_t p = at + 1;
  if (Peek(p) == '/') ++p;
  std::string name;
  for (int c = Peek(p); c >= 0 && !IsSpace(c) && c != '/' && c != '>' && name.size() < 16; c = Peek(++p)) {
    name.push_back(static_cast<char>(Upper(static_cast<uint8_t>(c))));
  }
  return !(TagClass(HtmlTagId(name)) & kInline);
}

// White space. A run that ends where the sentence ends (before a tag that
// breaks it, or at the end of the input) follows the sentence's end, so that
// it is written as it stands instead of being taken for a word end.
void ScanWhiteSpace() {
  constexpr size_t kLongestRun = 256;
  size_t n = 0;
  while (n < kLongestRun && IsSpace(Peek(n))) ++n;
  if (n < kLongestRun && SentenceBreakAt(n)) {
    QueueChar(kEndOfTextChar);
  } else if (n < kLongestRun && Peek(n) == '<' && !(Peek(n + 1) == '!' && Peek(n + 2) == '-')) {
    // An inline tag keeps a blank in front of it, since a word written
    // before it takes no blank after it.
    reader.blank_before_tag = true;
  }
  for (size_t i = 0; i < n; ++i) QueueChar(static_cast<uint8_t>(Peek(i)));
  Skip(n);
}

// Reads on until at least one character waits for the driver.
void ScanStep() {
  if (reader.in_attribute) {
    if (reader.attribute_at >= reader.attribute.size()) {
      reader.in_attribute = false;
      reader.attribute.clear();
      QueueChar(kEndOfTextChar);
      if (!reader.pending_attributes.empty()) {
        StartNextAttribute();
        return;
      }
      QueueItem(reader.attribute_close);
      reader.attribute_close = nullptr;
      return;
    }
    if (Peek(0) == '&') {
      ScanEntity();
    } else {
      ScanChar();
    }
    return;
  }
  int b = Peek(0);
  if (b < 0) {
    reader.input_ended = true;
    QueueChar(kEndOfTextChar);
    return;
  }
  switch (b) {
    case '&': ScanEntity(); break;
    case ':': ScanUrl(); break;
    case '<': ScanTag(); break;
    default:
      if (IsSpace(b)) {
        ScanWhiteSpace();
      } else if (!ScanCommandWord()) {
        ScanChar();
      }
      break;
  }
}

// Hands the front item to the driver with the 3 that announces it.
void HandOverItem() {
  if (reader.items.empty()) return;
  MarkupItem* item = reader.items.front();
  reader.items.pop_front();
  AppendItem(g_text_input.pending_item, item);
  reader.item_with_driver = item;
}

bool WaitingChars() { return reader.next_char < reader.chars.size(); }

void ClearWaiting() {
  for (MarkupItem* item : reader.items) FreeItems(item);
  reader.items.clear();
  reader.chars.clear();
  reader.next_char = 0;
}

bool InputEnded() { return reader.input_ended && !WaitingChars() && !reader.in_attribute; }

HtmlWriter* PageWriter() { return dynamic_cast<HtmlWriter*>(JobWriter()); }

void LeavePageUntranslated() {
  reader.left_untranslated = true;
  ClearWaiting();
  reader.in_attribute = false;
  DropPendingAttributes();
  ClearPendingItem();
  reader.item_with_driver = nullptr;
  HtmlWriter* writer = PageWriter();
  Stream* input = g_text_input.input_stream.get();
  if (writer != nullptr && input != nullptr) {
    writer->LeaveUntranslated(*input, reader.page_start, reader.file_job);
  }
  reader.input_ended = true;
}

}  // namespace

int HtmlTagId(std::string_view name) {
  const std::string_view* end = std::end(kTagNames);
  const std::string_view* found = std::lower_bound(std::begin(kTagNames), end, name);
  if (found == end || *found != name) return 0;
  return static_cast<int>(found - std::begin(kTagNames)) + 1;
}

bool IsInlineHtmlTag(std::string_view name) { return (TagClass(HtmlTagId(name)) & kInline) != 0; }

void StartHtmlReader(int32_t page_start, uint32_t default_code_page, bool file_job) {
  ReleaseHtmlReader();
  reader = HtmlReader();
  reader.page_start = page_start;
  reader.file_job = file_job;

  // The character set is settled before the first text.
  TextInput& in = g_text_input;
  if (in.cursor == in.end) RefillInput();
  std::string_view first(reinterpret_cast<const char*>(in.cursor), static_cast<size_t>(in.end - in.cursor));
  // A zero byte ends the page.
  DeclaredCharset declared = PrescanCharset(first.substr(0, first.find('\0')));
  if (declared.byte_order_mark) {
    reader.code_page = kPageUtf8;
    reader.byte_order_mark = true;
    // The mark is not text; it stays at the head of the output.
    in.cursor += 3;
    QueueItem(NewHtmlItem("\uFEFF"));  // the mark in UTF-8
  } else if (declared.declared) {
    reader.code_page = CodePageOfLabel(declared.label);
    if (reader.code_page == kPageUnknown) reader.unknown_charset = true;
  } else if (default_code_page != 0) {
    reader.code_page = default_code_page;
  } else {
    // No declaration: UTF-8 when the whole page (up to a zero byte) is
    // valid UTF-8, else the 8-bit page of the source language: Western
    // (windows-1252) for English, windows-1251 for Russian.
    Utf8Validator validator;
    size_t zero = first.find('\0');
    bool ended = zero != std::string_view::npos;
    validator.Feed(first.substr(0, zero));
    Stream* stream = in.input_stream.get();
    if (!ended && validator.valid() && stream != nullptr) {
      int32_t resume = stream->GetPos();
      char piece[4096];
      while (!ended && validator.valid() && stream->GetPos() < stream->GetSize()) {
        int32_t n = std::min<int32_t>(static_cast<int32_t>(sizeof piece),
                                      stream->GetSize() - stream->GetPos());
        stream->Read(piece, n);
        if (stream->status() != kStreamOk) break;
        std::string_view bytes(piece, static_cast<size_t>(n));
        zero = bytes.find('\0');
        ended = zero != std::string_view::npos;
        validator.Feed(bytes.substr(0, zero));
      }
      stream->Seek(resume);
    }
    // Not UTF-8: the eight-bit page of the source language.
    reader.code_page = validator.Complete() ? kPageUtf8 : RulesOf(g_context.direction_flag).source->code_page;
  }
}

void ReleaseHtmlReader() {
  ClearWaiting();
  DropPendingAttributes();
  reader.in_attribute = false;
  reader.item_with_driver = nullptr;
}

uint8_t ScanHtml() {
  // Every round either hands over a character or reads on; a read that
  // finds the end queues the end of the text.
  for (;;) {
    if (WaitingChars()) {
      uint8_t c = static_cast<uint8_t>(reader.chars[reader.next_char++]);
      if (c == kItemPendingChar) HandOverItem();
      return c;
    }
    reader.chars.clear();
    reader.next_char = 0;
    if (reader.input_ended || reader.left_untranslated || reader.unknown_charset) return kEndOfTextChar;
    ScanStep();
  }
}

bool JudgeHtmlPage(bool page_end) {
  if (reader.left_untranslated) return false;
  HtmlWriter* writer = PageWriter();
  if (writer == nullptr || writer->judged()) return false;
  // The judgement waits for more than 20 words of the page; a file's
  // output waits for it in memory, which the byte bound keeps small.
  constexpr int64_t kJudgedWords = 21;
  constexpr int64_t kJudgedBytes = 1 << 20;
  int64_t written = writer->words_written();
  if (!page_end && written < kJudgedWords && writer->OutputPosition() < kJudgedBytes) return false;
  int64_t translated = written - writer->words_untranslated();
  // A page in another language loses few words to the translation when its
  // capitalised words are taken for names: the dictionaries judge it too.
  if (written > 20 &&
      (translated * 4 < written || JudgeSourceLanguage() == SourceLanguage::kOther)) {
    LeavePageUntranslated();
    return true;
  }
  writer->AcceptPage();
  return false;
}

bool HtmlEndOfInput() {
  if (reader.left_untranslated) return true;
  HtmlWriter* writer = PageWriter();
  if (reader.unknown_charset) {
    LeavePageUntranslated();
    return true;
  }
  if (JudgeHtmlPage(false)) return true;
  // Markup and white space between sentences go out at once, unless the
  // driver still holds an item read before them.
  while (writer != nullptr && reader.item_with_driver == nullptr) {
    if (!WaitingChars()) {
      reader.chars.clear();
      reader.next_char = 0;
      if (reader.input_ended || reader.unknown_charset) break;
      ScanStep();
      continue;
    }
    uint8_t c = static_cast<uint8_t>(reader.chars[reader.next_char]);
    if (c == kItemPendingChar) {
      ++reader.next_char;
      if (!reader.items.empty()) {
        MarkupItem* item = reader.items.front();
        reader.items.pop_front();
        writer->PutItems(item);
        if (JudgeHtmlPage(false)) return true;  // a long run of markup
      }
    } else if (c == '\t' || c == '\n' || c == '\r' || c == ' ') {
      ++reader.next_char;
      writer->PutSpace(c);
    } else if (c == kEndOfTextChar) {
      ++reader.next_char;
    } else {
      break;
    }
  }
  if (reader.unknown_charset) {
    LeavePageUntranslated();
    return true;
  }
  return InputEnded();
}

void HtmlItemWritten(const MarkupItem* item) {
  if (item != nullptr && item == reader.item_with_driver) reader.item_with_driver = nullptr;
}

uint32_t HtmlPageCodePage() { return reader.code_page; }

}  // namespace vesk
