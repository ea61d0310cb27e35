/*
 * Turns text into XML and back by working on the characters alone, without a parser. Both escapers
 * give AppendEscaped a test and a replacement, and it copies everything between the replaced units
 * in whole runs. Unescaping goes from "&" to "&" and tries the kinds of reference in a fixed
 * order. The wide and narrow searches share one template, with a flag for the checks that only the
 * wide one makes. Nothing is kept between calls, but the C locale decides which units count as
 * letters and, from U+2028 up, as controls.
 */
#include "server/support/xml/xml_toolkit.h"

#include <climits>
#include <cwctype>

#include "server/support/codepages/text_conversion.h"
#include "server/support/text/unit_scan.h"
#include "server/support/xml/xml_entities.h"

namespace maravel {

namespace {

// The first unit above U+00FF that any locale counts as a control
// character (the line separator); below it only the C0 and C1 ranges are.
constexpr char16_t kFirstWideControl = 0x2028;

// The three exemptions must come first, because the range test below them covers TAB, LF and CR as
// well.
bool IsControl(char16_t c) {
  if (c == u'\t' || c == u'\n' || c == u'\r') return false;
  if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return true;
  // Letters of every alphabet from Latin to Greek, Cyrillic and on: the
  // common case of a translation, answered without asking the locale.
  if (c < kFirstWideControl) return false;
  return std::iswcntrl(static_cast<wint_t>(c)) != 0;
}

bool IsMarkup(char16_t c) { return c == u'&' || c == u'<' || c == u'>'; }

// AddShift takes an int, so an index beyond INT_MAX is reported as INT_MAX instead of wrapping.
int ToInt(size_t n) { return n > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n); }

// A null map means that the caller does not want the shifts.
void Shift(OffsetMap* offset_map, size_t position, int length_change) {
  if (offset_map != nullptr) offset_map->AddShift(ToInt(position), length_change);
}

// "&#<decimal>;" for the unit at `index`.
void AppendNumericReference(char16_t c, size_t index, OffsetMap* offset_map,
                            std::u16string* out) {
  std::u16string reference = u"&#";
  std::string digits = std::to_string(static_cast<unsigned>(c));
  reference.append(digits.begin(), digits.end());
  reference.push_back(u';');
  out->append(reference);
  // The reference takes the place of one unit, hence the minus one: U+00E9 becomes "&#233;", six
  // units, and reports 5.
  Shift(offset_map, index, static_cast<int>(reference.size()) - 1);
}

// A unit above U+007F: its HTML entity when asked for and one exists, else
// its numeric reference.
void AppendNonAscii(char16_t c, size_t index, bool use_named_entities, OffsetMap* offset_map,
                    std::u16string* out) {
  if (use_named_entities) {
    for (const EntityEntry& entry : HtmlEntityTable()) {
      if (entry.code == c) {
        out->push_back(u'&');
        out->append(entry.name);
        // "&" and the name replace one unit, so the growth is just the name's length: 5 for
        // "nbsp;".
        Shift(offset_map, index, static_cast<int>(entry.name.size()));
        return;
      }
    }
  }
  AppendNumericReference(c, index, offset_map, out);
}

// Appends `text` to `out` with each unit that `needs_replacing` passes given
// to `replace`, and runs of other units copied whole. `plain_lanes` passes
// only units `needs_replacing` would not (it may leave out some of those).
template <typename PlainLanes, typename NeedsReplacing, typename Replace>
void AppendEscaped(std::u16string_view text, PlainLanes plain_lanes,
                   NeedsReplacing needs_replacing, Replace replace, std::u16string* out) {
  // run_start is the first unit not yet copied. For "a<b" the run "a" is copied at index 1, the
  // replacement follows it, run_start becomes 2, and "b" is copied after the loop.
  size_t run_start = 0;
  size_t i = 0;
  while (true) {
    i = SkipPlainUnits(text, i, plain_lanes, [&](char16_t c) { return !needs_replacing(c); });
    if (i >= text.size()) break;
    // The unit is tested again, so a stop at a plain unit does no harm: it stays in the open run.
    if (needs_replacing(text[i])) {
      out->append(text.substr(run_start, i - run_start));
      replace(text[i], i, out);
      run_start = i + 1;
    }
    ++i;
  }
  // run_start is at most text.size(), which substr accepts, so an empty text or one that ends in a
  // replaced unit adds nothing here.
  out->append(text.substr(run_start));
}

// Printable ASCII but "&", "<" and ">".
LaneMasks PlainAsciiLanes(UnitVector units) {
  // TAB, LF and CR lie outside this range and are left to the test of single units, which keeps
  // them.
  return LanesInRange(units, 0x20, 0x7F - 0x20) & (units != SplatUnit(u'&')) &
         (units != SplatUnit(u'<')) & (units != SplatUnit(u'>'));
}

// Only ASCII letters fold, whatever the locale, so U+212A (the Kelvin sign) does not match the "k"
// of "kappa;".
char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

// True when the units from `at` equal `name`, exactly or with ASCII case
// folded.
bool NameAt(std::u16string_view text, size_t at, std::u16string_view name, bool ignore_case) {
  // The first test guards the subtraction, which would wrap around if `at` were past the end.
  if (at > text.size() || text.size() - at < name.size()) return false;
  for (size_t k = 0; k < name.size(); ++k) {
    char16_t a = text[at + k];
    char16_t b = name[k];
    if (ignore_case ? FoldAscii(a) != FoldAscii(b) : a != b) return false;
  }
  return true;
}

// The row of `table` whose name follows the "&" at `p`.
const EntityEntry* MatchEntity(std::u16string_view text, size_t p,
                               std::span<const EntityEntry> table, bool ignore_case) {
  // The names end in ";", so "&lt" without one matches no row.
  for (const EntityEntry& entry : table) {
    if (NameAt(text, p + 1, entry.name, ignore_case)) return &entry;
  }
  return nullptr;
}

// -1 ends the caller's run of digits; in a decimal reference the letters a to f give it too.
int DigitValue(char16_t c, bool hexadecimal) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (hexadecimal && c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (hexadecimal && c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A numeric reference at `p`: the character and the index just past its
// last digit; false when there is none.
bool MatchNumeric(std::u16string_view text, size_t p, char16_t* character, size_t* end) {
  // The outputs are set only on success. For "&#x41;" at 0 the digits start at 3, the value is
  // 0x41 and `end` is 5, the index of the ";". Only a small "x" selects hexadecimal; after "&#X"
  // no digit is found and the match fails.
  if (p + 1 >= text.size() || text[p + 1] != u'#') return false;
  size_t start = p + 2;
  bool hexadecimal = start < text.size() && text[start] == u'x';
  if (hexadecimal) ++start;
  // At most six units are examined; six digits are too many.
  size_t digits = 0;
  uint32_t value = 0;
  // The sixth digit is read so that a longer number is refused whole: "&#123456;" stays text
  // instead of becoming a character followed by "6". Six hexadecimal digits still fit in 32 bits.
  while (digits < 6 && start + digits < text.size()) {
    int d = DigitValue(text[start + digits], hexadecimal);
    if (d < 0) break;
    value = value * (hexadecimal ? 16 : 10) + static_cast<uint32_t>(d);
    ++digits;
  }
  if (digits == 0 || digits > 5) return false;
  // The zero test has to follow the mask: 65601 becomes 65 ("A"), while 65536 becomes 0 and is
  // refused like "&#0;".
  value &= 0xFFFF;
  if (value == 0) return false;
  *character = static_cast<char16_t>(value);
  *end = start + digits;
  return true;
}

// Finds one element and moves `position` past its start tag. With tag "a" and position 0,
// "<a>x</a>" sets position to 3 and returns "x". A position of -1 passed back in stays -1.
template <typename String, typename View>
String FindElement(View document, View tag, int& position, bool wide) {
  using Char = typename View::value_type;
  if (position < 0 || static_cast<size_t>(position) > document.size()) {
    position = -1;
    return String();
  }
  View searched = document;
  if (wide) {
    // The empty element is the shortest text that can hold one.
    if (document.size() < 2 * tag.size() + 5) {
      position = -1;
      return String();
    }
    // Only the search for the start tag ends at the zero unit; the end tag is sought in the whole
    // document.
    size_t zero = document.find(Char(0));
    if (zero != View::npos) searched = document.substr(0, zero);
  }
  String start_key;
  start_key.reserve(tag.size() + 2);
  start_key.push_back(Char('<'));
  start_key.append(tag);
  start_key.push_back(Char('>'));
  String end_key;
  end_key.reserve(tag.size() + 3);
  end_key.push_back(Char('<'));
  end_key.push_back(Char('/'));
  end_key.append(tag);
  end_key.push_back(Char('>'));

  size_t found = searched.find(start_key, static_cast<size_t>(position));
  size_t content = found == View::npos ? View::npos : found + start_key.size();
  // A content index that an int cannot hold is treated as if no start tag had been found.
  if (content == View::npos || content > static_cast<size_t>(INT_MAX)) {
    position = -1;
    return String();
  }
  // Set before the end tag is sought, so an element without one returns an empty text but still
  // lets the caller go on behind it.
  position = static_cast<int>(content);
  size_t end = document.find(end_key, content);
  if (end == View::npos) return String();
  return String(document.substr(content, end - content));
}

// Collects contents until no start tag is left. "<a><a>x</a></a>" gives "<a>x" and then "x", since
// the second search starts at index 3, inside the first element.
template <typename String, typename View>
std::vector<String> FindAll(View document, View tag, bool wide) {
  std::vector<String> contents;
  contents.reserve(document.size() / 10 > 10 ? document.size() / 10 : 10);
  int position = 0;
  // Each round moves the position past a start tag, so the loop ends.
  for (;;) {
    String content = FindElement<String, View>(document, tag, position, wide);
    // An empty content does not end the loop, as it may come from an empty or unclosed element
    // with more behind it.
    if (position == -1) break;
    if (!content.empty()) contents.push_back(std::move(content));
  }
  return contents;
}

}  // namespace

void AppendXmlEscape(std::u16string_view text, bool escape_non_ascii, OffsetMap* offset_map,
                     bool use_named_entities, std::u16string* out) {
  auto needs_replacing = [escape_non_ascii](char16_t c) {
    // Printable ASCII but markup, and the letters of most alphabets, first:
    // nearly every unit of a text is one of them.
    if (c >= 0x20 && c < 0x7F) return IsMarkup(c);
    // This range holds neither markup nor controls, so the flag alone decides.
    if (c >= 0xA0 && c < kFirstWideControl) return escape_non_ascii;
    return (escape_non_ascii && c > 0x7F) || IsMarkup(c) || IsControl(c);
  };
  // Units passed here are not tested singly, so this must agree with needs_replacing. That is why
  // the second range is left out when non-ASCII units are to be escaped.
  auto plain_lanes = [escape_non_ascii](UnitVector units) {
    if (escape_non_ascii) return PlainAsciiLanes(units);
    // U+00A0 up to the first wide control: the letters of most alphabets.
    return PlainAsciiLanes(units) | LanesInRange(units, 0xA0, kFirstWideControl - 0xA0);
  };
  auto replace = [&](char16_t c, size_t i, std::u16string* out) {
    if (escape_non_ascii && c > 0x7F) {
      AppendNonAscii(c, i, use_named_entities, offset_map, out);
    } else if (c == u'&') {
      out->append(u"&amp;");
      Shift(offset_map, i, 4);
    } else if (c == u'<') {
      out->append(u"&lt;");
      Shift(offset_map, i, 3);
    } else if (c == u'>') {
      out->append(u"&gt;");
      Shift(offset_map, i, 3);
    } else {
      // Only control characters get this far.
      AppendNumericReference(c, i, offset_map, out);
    }
  };
  AppendEscaped(text, plain_lanes, needs_replacing, replace, out);
}

std::u16string XmlEscape(std::u16string_view text, bool escape_non_ascii, OffsetMap* offset_map,
                         bool use_named_entities) {
  std::u16string out;
  // No replacement is shorter than the unit it replaces, so the result has at least this length.
  out.reserve(text.size());
  AppendXmlEscape(text, escape_non_ascii, offset_map, use_named_entities, &out);
  return out;
}

std::u16string XmlEscapeNonAscii(std::u16string_view text, OffsetMap* offset_map,
                                 bool use_named_entities) {
  auto needs_replacing = [](char16_t c) { return c > 0x7F || IsControl(c); };
  auto replace = [&](char16_t c, size_t i, std::u16string* out) {
    if (c > 0x7F) {
      AppendNonAscii(c, i, use_named_entities, offset_map, out);
    } else {
      AppendNumericReference(c, i, offset_map, out);
    }
  };
  // "&", "<" and ">" count as plain here, which keeps existing tags and references intact.
  auto plain_lanes = [](UnitVector units) { return LanesInRange(units, 0x20, 0x7F - 0x20); };
  std::u16string out;
  out.reserve(text.size());
  AppendEscaped(text, plain_lanes, needs_replacing, replace, &out);
  return out;
}

// One pass, and what is written is not read again: "&amp;lt;" becomes "&lt;" and not "<".
void AppendXmlUnescape(std::u16string_view text, OffsetMap* offset_map, std::u16string* out) {
  size_t p = 0;
  while (p < text.size()) {
    if (text[p] != u'&') {
      size_t next = FindUnit(text, u'&', p);
      if (next == std::u16string_view::npos) next = text.size();
      out->append(text.substr(p, next - p));
      p = next;
      continue;
    }
    const EntityEntry* entry = MatchEntity(text, p, XmlEntityTable(), true);
    if (entry == nullptr) {
      char16_t character;
      size_t end;
      if (MatchNumeric(text, p, &character, &end)) {
        out->push_back(character);
        Shift(offset_map, p, -static_cast<int>(end - p));
        // The ";" closes the reference; any other character is text.
        p = (end < text.size() && text[end] == u';') ? end + 1 : end;
        continue;
      }
      // The exact pass has to come first: with case ignored, "&eacute;" would meet the row of
      // "Eacute;" and turn into the capital letter.
      entry = MatchEntity(text, p, HtmlEntityTable(), false);
      if (entry == nullptr) entry = MatchEntity(text, p, HtmlEntityTable(), true);
    }
    if (entry != nullptr) {
      size_t n = entry->name.size();
      out->push_back(static_cast<char16_t>(entry->code));
      // For "&lt;" at 0, n is 3: the shift is reported at index 3 as -3, and p moves on by 4.
      Shift(offset_map, p + n, -static_cast<int>(n));
      p += n + 1;
      continue;
    }
    // Only the "&" itself is passed over, so a reference right behind it is still found: "&&lt;"
    // gives "&<".
    out->push_back(u'&');
    ++p;
  }
}

std::u16string XmlUnescape(std::u16string_view text, OffsetMap* offset_map) {
  std::u16string out;
  out.reserve(text.size());
  AppendXmlUnescape(text, offset_map, &out);
  return out;
}

// "/1a b" becomes "/Xa-b". An empty text and a lone "/" come back unchanged.
std::u16string SanitizeXmlName(std::u16string_view text) {
  std::u16string name(text);
  size_t i = (!name.empty() && name[0] == u'/') ? 1 : 0;
  if (i >= name.size()) return name;
  if (!std::iswalpha(static_cast<wint_t>(name[i]))) name[i] = u'X';
  for (++i; i < name.size(); ++i) {
    wint_t c = static_cast<wint_t>(name[i]);
    if (!std::iswalpha(c) && !std::iswdigit(c)) name[i] = u'-';
  }
  return name;
}

// Only the first colon splits, so the local part of "a:b:c" is "b:c".
bool LocalNameEquals(std::u16string_view qualified_name, std::u16string_view name) {
  size_t colon = qualified_name.find(u':');
  std::u16string_view local =
      colon == std::u16string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
  return local == name;
}

std::u16string MakeXmlElement(std::u16string_view tag, std::u16string_view value,
                              std::u16string_view prefix) {
  std::u16string element;
  // The 6 counts "<", ">", "</", ">" and the line feed; the part added for a prefix covers its two
  // colons with room to spare.
  element.reserve(value.size() + 2 * tag.size() + 6 + (prefix.empty() ? 0 : 2 * prefix.size() + 4));
  element.push_back(u'<');
  if (!prefix.empty()) element.append(prefix).push_back(u':');
  element.append(tag).push_back(u'>');
  element.append(value).append(u"</");
  if (!prefix.empty()) element.append(prefix).push_back(u':');
  element.append(tag).append(u">\n");
  return element;
}

std::string MakeXmlElementA(std::string_view tag, std::string_view value,
                            std::string_view prefix) {
  // Built in wide form and converted back, so that both widths share one builder.
  return WideToAnsi(MakeXmlElement(AnsiToWide(tag), AnsiToWide(value), AnsiToWide(prefix)));
}

std::u16string MakeXmlBoolElement(std::u16string_view tag, bool value,
                                  std::u16string_view prefix) {
  return MakeXmlElement(tag, value ? u"1" : u"0", prefix);
}

std::u16string MakeXmlElementWithAttributes(std::u16string_view tag,
                                            std::u16string_view attributes,
                                            std::u16string_view value,
                                            std::u16string_view prefix) {
  std::u16string element;
  element.reserve(value.size() + 2 * tag.size() + 10 + 2 * prefix.size());
  element.push_back(u'<');
  if (!prefix.empty()) element.append(prefix).push_back(u':');
  element.append(tag).push_back(u' ');
  element.append(attributes).push_back(u'>');
  element.append(value).append(u"</");
  if (!prefix.empty()) element.append(prefix).push_back(u':');
  element.append(tag).append(u">\n");
  return element;
}

std::u16string MakeXmlAttributes(const std::map<std::u16string, std::u16string>& attributes) {
  std::u16string text;
  text.reserve(100);
  for (const auto& [name, value] : attributes) {
    // Every pair writes at least an equals sign and two quotes, so the text is empty only before
    // the first one.
    if (!text.empty()) text.push_back(u' ');
    text.append(SanitizeXmlName(name)).append(u"=\"");
    text.append(XmlEscape(value, false, nullptr, true)).push_back(u'"');
  }
  return text;
}

// Passing the same variable back in unchanged walks from one element to the next.
std::u16string FindXmlElement(std::u16string_view document, std::u16string_view tag,
                              int& position) {
  return FindElement<std::u16string>(document, tag, position, true);
}

// The position is dropped, so a missing element and an empty one look alike to the caller.
std::u16string GetXmlElement(std::u16string_view document, std::u16string_view tag) {
  int position = 0;
  return FindXmlElement(document, tag, position);
}

std::vector<std::u16string> GetXmlElements(std::u16string_view document,
                                           std::u16string_view tag) {
  return FindAll<std::u16string>(document, tag, true);
}

// Positions count bytes here, not characters.
std::string FindXmlElementA(std::string_view document, std::string_view tag, int& position) {
  return FindElement<std::string>(document, tag, position, false);
}

std::string GetXmlElementA(std::string_view document, std::string_view tag) {
  int position = 0;
  return FindXmlElementA(document, tag, position);
}

std::vector<std::string> GetXmlElementsA(std::string_view document, std::string_view tag) {
  return FindAll<std::string>(document, tag, false);
}

}  // namespace maravel
