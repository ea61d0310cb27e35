// Character sets of HTML pages: the labels a page may declare, the code page
// each one names, a validating UTF-8 decoder, the prescan that settles a
// page's character set before its first text, and the conversion of a
// page's bytes to UTF-8 (the HTML writer's output is UTF-8 throughout).
//
// Single-byte pages are decoded with the platform's code-page tables. The
// labels of Western pages (ISO-8859-1, US-ASCII and their aliases) read as
// windows-1252, as browsers read them.
#ifndef CORE_FORMATS_HTML_CHARSET_H_
#define CORE_FORMATS_HTML_CHARSET_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

constexpr uint32_t kPageUtf8 = 65001;
constexpr uint32_t kPageWindows1251 = 1251;
constexpr uint32_t kPageWindows1252 = 1252;
// The code page of a label no table names.
constexpr uint32_t kPageUnknown = 0;

constexpr char32_t kReplacementChar = 0xFFFD;

// The code page a character-set label names (compared ignoring ASCII case,
// white space and one pair of quotes around it removed); kPageUnknown for a
// label this system cannot decode.
uint32_t CodePageOfLabel(std::string_view label);

// One character from `bytes` (which holds at least one byte) in `code_page`.
// Returns the code point and sets `used` to the bytes it took (at least 1).
// In UTF-8 an invalid or cut sequence (a stray continuation byte, an
// overlong form, a surrogate, a lead byte of a 5- or 6-byte form, a value
// past U+10FFFF, a sequence the input ends inside) gives U+FFFD and takes
// only the bytes up to the first one that does not belong to it, so that a
// "<" or "&" after a bad byte is still read as itself.
char32_t DecodePageChar(uint32_t code_page, std::string_view bytes, size_t& used);

// Checks a stream of bytes for UTF-8, piece by piece.
class Utf8Validator {
 public:
  // Feeds `bytes`; false once any byte was invalid.
  bool Feed(std::string_view bytes);
  // Whether everything fed so far is valid and no sequence is left open.
  bool Complete() const { return valid_ && needed_ == 0; }
  // Whether every byte fed so far is valid.
  bool valid() const { return valid_; }

 private:
  bool valid_ = true;
  int needed_ = 0;         // continuation bytes still due
  uint8_t low_ = 0x80;     // bounds of the next continuation byte
  uint8_t high_ = 0xBF;
};

// What the prescan of a page's first bytes found.
struct DeclaredCharset {
  bool byte_order_mark = false;  // the bytes start with the UTF-8 mark
  bool declared = false;         // a META declares a character set
  std::string label;             // the declared label
};

// Looks through `bytes` (the first buffer of a page) for a UTF-8 byte-order
// mark at its start and for the first META that declares a character set:
// <meta charset=...> or <meta http-equiv="Content-Type" content="...;
// charset=...">. Comments are skipped.
DeclaredCharset PrescanCharset(std::string_view bytes);

// Appends code point `c` to `out` in UTF-8 (a surrogate or a value past
// U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t c);

// The page's bytes `raw` in UTF-8: decoded in `code_page`, invalid UTF-8
// replaced by U+FFFD, so the result is always valid UTF-8.
std::string PageBytesToUtf8(std::string_view raw, uint32_t code_page);

// The character-set label inside a Content-Type value ("text/html;
// charset=koi8-r" gives "koi8-r"); empty when it names none.
std::string CharsetOfContentType(std::string_view content);

}  // namespace vesk

#endif  // CORE_FORMATS_HTML_CHARSET_H_
