// The markup toolkit with which the engine server writes and reads its XML:
// escaping text for XML, turning character references back into
// characters, building elements and attribute lists, and finding an
// element's content by plain text search.
//
// It does not parse XML: an element is found by searching for its exact start
// tag ("<tag>") and the first end tag ("</tag>") after it, so attributes on a
// searched element, nesting of same-named elements and comments play no
// part. The builders never escape: pass values through XmlEscape first, or
// finished inner elements. Every function is stateless and may run on any
// thread. Wide strings are UTF-16 and are handled unit by unit (a character
// outside the Basic Multilingual Plane counts as two).
#ifndef SERVER_SUPPORT_XML_XML_TOOLKIT_H_
#define SERVER_SUPPORT_XML_XML_TOOLKIT_H_

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// Told how positions move as references are written or read back, once per
// replacement, in input order. The caller owns it.
class OffsetMap {
 public:
  virtual ~OffsetMap() = default;
  // For a reference written by an escaper: the input index of the unit and
  // the number of units added. For a named reference read by XmlUnescape:
  // the input index of its ";" and minus the name's length (";" included);
  // for a numeric one: the index of its "&" and minus the number of units
  // from the "&" through the last digit.
  virtual void AddShift(int position, int length_change) = 0;
};

// Makes text safe as element content: "&" -> "&amp;", "<" -> "&lt;",
// ">" -> "&gt;", and control characters other than TAB, LF and CR (U+0000 to
// U+001F, U+007F to U+009F, and above U+00FF what the C library's iswcntrl
// says) -> "&#<decimal>;". With `escape_non_ascii` every unit above U+007F is
// replaced too: by its HTML entity when `use_named_entities` is set and one
// exists, else by "&#<decimal>;". Quotes and apostrophes are never escaped.
// The engine passes (false, nullptr, true): non-ASCII text passes unchanged.
std::u16string XmlEscape(std::u16string_view text, bool escape_non_ascii, OffsetMap* offset_map,
                         bool use_named_entities);

// XmlEscape's result appended to `*out`, which keeps what it holds: a whole
// element is written into one string without a copy of its escaped value.
void AppendXmlEscape(std::u16string_view text, bool escape_non_ascii, OffsetMap* offset_map,
                     bool use_named_entities, std::u16string* out);

// For text that already is markup: replaces units above U+007F (as XmlEscape
// with escape_non_ascii) and control characters other than TAB, LF and CR,
// and leaves "&", "<" and ">" alone.
std::u16string XmlEscapeNonAscii(std::u16string_view text, OffsetMap* offset_map,
                                 bool use_named_entities);

// Replaces every "&" that begins a recognised reference by its character:
// the five XML entities (ASCII case ignored); "&#" with one to five decimal
// digits or "&#x" with one to five hexadecimal digits (taken modulo 65536; a
// zero result is no reference); the HTML entities (exact case first, then
// ASCII case ignored; the first row in table order wins). A ";" right after
// the digits of a numeric reference belongs to it; any other character there
// is kept. Every other "&" stays as it is.
std::u16string XmlUnescape(std::u16string_view text, OffsetMap* offset_map);

// XmlUnescape's result appended to `*out`, which keeps what it holds.
void AppendXmlUnescape(std::u16string_view text, OffsetMap* offset_map, std::u16string* out);

// Same length as `text`: a leading "/" stays, the first character after it
// becomes "X" unless it is a letter, every later one "-" unless it is a
// letter or a digit (as the C library's iswalpha and iswdigit say).
std::u16string SanitizeXmlName(std::u16string_view text);

// True when the part of `qualified_name` after its first ":" (all of it when
// it has none) equals `name` exactly.
bool LocalNameEquals(std::u16string_view qualified_name, std::u16string_view name);

// "<", prefix and ":" when a prefix is given, tag, ">", value, "</", prefix
// and ":" again, tag, ">" and one line feed.
std::u16string MakeXmlElement(std::u16string_view tag, std::u16string_view value,
                              std::u16string_view prefix = {});

// MakeXmlElement on narrow strings in the ANSI code page.
std::string MakeXmlElementA(std::string_view tag, std::string_view value,
                            std::string_view prefix = {});

// MakeXmlElement with the value "1" or "0".
std::u16string MakeXmlBoolElement(std::u16string_view tag, bool value,
                                  std::u16string_view prefix = {});

// As MakeXmlElement with one blank and `attributes` (unchanged) after the
// tag; the blank is written even when `attributes` is empty.
std::u16string MakeXmlElementWithAttributes(std::u16string_view tag,
                                            std::u16string_view attributes,
                                            std::u16string_view value,
                                            std::u16string_view prefix = {});

// name="value" pairs separated by one blank, in key order: names through
// SanitizeXmlName, values through XmlEscape(false, nullptr, true). An empty
// map gives an empty text.
std::u16string MakeXmlAttributes(const std::map<std::u16string, std::u16string>& attributes);

// Searches for "<tag>" from `position` (the document treated as ending at its
// first U+0000) and returns the text between it and the first "</tag>" after
// it. On return `position` is the index just after the start tag, or -1 when
// no start tag was found (or `position` was outside the document). The text
// is empty when either tag is missing; only `position` tells a missing start
// tag from an empty element. Tags of any length.
std::u16string FindXmlElement(std::u16string_view document, std::u16string_view tag,
                              int& position);

// The content of the first element `tag`, or an empty text.
std::u16string GetXmlElement(std::u16string_view document, std::u16string_view tag);

// The non-empty contents of every element `tag` in document order. Each
// search resumes at the previous content's start, so an element nested in a
// same-named one is found again by itself.
std::vector<std::u16string> GetXmlElements(std::u16string_view document, std::u16string_view tag);

// The same three on narrow strings; the start tag is found by plain
// substring search (no minimum length, no stop at a zero byte).
std::string FindXmlElementA(std::string_view document, std::string_view tag, int& position);
std::string GetXmlElementA(std::string_view document, std::string_view tag);
std::vector<std::string> GetXmlElementsA(std::string_view document, std::string_view tag);

}  // namespace maravel

#endif  // SERVER_SUPPORT_XML_XML_TOOLKIT_H_
