// Tokens of a document that are no words of either language and come out
// byte for byte: URLs, e-mail addresses, paths of either system, option
// names (-r, --exclude-dir, --color=WHEN), identifiers (GREP_COLOR,
// foo_bar), ranges of a bracket expression (0-9A-Za-z), numbers with their
// group separators, times and addresses (1,200,000, 10:45, 192.168.0.1:8080,
// $1,250.75), encoded blocks (runs of base64 or hex, armour lines such as
// -----BEGIN PGP SIGNATURE-----), a command quoted as code with its marks
// (`./configure', `/usr/local/bin/foo') and the operator symbols of a text
// (| * = + < > & ^ ~). One rule for every reader: each reader finds them with
// CarriedTokenLength and hands every character of one over as a carried
// character (0x7F and four hex digits), and the sentence driver takes a
// word made of carried characters alone as one noun-like word that is
// written back as it stands, in both directions.
#ifndef CORE_FRAME_IO_CARRIED_TOKENS_H_
#define CORE_FRAME_IO_CARRIED_TOKENS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vesk {

// A carried character: this mark, then the four upper-case hex digits of a
// UTF-16 unit.
inline constexpr uint8_t kCarriedCharMark = 0x7F;
inline constexpr size_t kCarriedCharLength = 5;

// Where a field of `capacity` bytes may end for `text`: at `capacity`, or
// before a carried character that would be cut there.
size_t CarriedSafeCut(std::string_view text, size_t capacity);

// Whether `text` is made of carried characters alone (and is not empty).
bool IsCarriedWord(std::string_view text);

// Whether `text`, made of carried characters alone, spells a number with
// its separators, sign or currency symbol (1,200,000, 10:45, $1,250.75):
// the sentence reads it as a numeral, written back as it stands.
bool IsCarriedNumber(std::string_view text);

// The operator symbols that travel as carried characters wherever they
// stand: the core reads "|" and "*" as marks of its own and writes "=", "+",
// "<", ">" glued to their neighbours.
bool IsCarriedSymbol(char32_t unit);

// Whether `unit` ends a token and, before one, lets a URL, path, number or
// encoded block start: a blank, a line end, a bracket, a quotation mark.
bool IsTokenBoundary(char32_t unit);

// The length of the token to carry at the start of `text`, or 0. `text`
// runs from where a word may start (the caller checks that with
// MayStartCommandWord or knows it) to the end of the line or as far as the
// reader looks (at least 256 units), its units as UTF-16 (an 8-bit reader
// widens cp1251 bytes). `word_start`: a blank, a bracket or the line's start
// stands before it (URLs, paths, numbers and encoded blocks start only
// there). A token may hold blanks where it is plainly one: a Windows path
// whose next part again holds "\" (C:\Program Files\Tools\bin), an
// armour line from its "-----" to its closing "-----", a quoted command
// from its "`" to its closing "`" or "'".
size_t CarriedTokenLength(std::u16string_view text, bool word_start);

// The length of the option name or identifier at the start of `run`, or 0
// when none starts there. `run` is the text from a word's start up to the
// next blank or bracket, in any code that keeps ASCII as ASCII (UTF-16 units
// narrowed, cp1251, UTF-8), with the sentence's punctuation after it already
// cut off. An option is one or two hyphens, a Latin letter, then letters,
// digits, hyphens and underscores, and with "=" everything after it (its
// value); an identifier is a run of Latin letters, digits, underscores, dots
// and hyphens that holds an underscore and a letter and does not end with a
// dot or hyphen, with "=" and its value likewise (BLOCK_SIZE=human-readable);
// ranges of a bracket expression (a-z, 0-9A-Za-z) count too.
size_t CommandWordLength(std::string_view run);

// A Latin letter or a digit (the same in every code the readers use).
inline bool IsAsciiLetterOrDigit(char32_t ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
}

// Whether a command word may start right after `previous` (a character of
// the same code): after a blank or bracket, and also after the marks that
// join a command's words in running text (-a/--all, -r,--recursive, `--all',
// $GREP_COLOR, --color=auto).
bool MayStartCommandWord(char32_t previous);

// The length of the URL, e-mail address or file path at the start of
// `text`, or 0 when none starts there. `text` is a word's run as above,
// widened to UTF-16. A URL has a scheme ("https://", "www.", "mailto:"); a
// path starts at the root ("/bin"), the home folder ("~/notes") or the
// current folder ("./configure"), or joins names (Latin letters, digits,
// "_", ".", "-", "+", "~") with "/" ("src/main.c"), but two words of letters
// joined by one slash ("and/or") are no path.
size_t UrlOrPathLength(std::u16string_view text);

}  // namespace vesk

#endif  // CORE_FRAME_IO_CARRIED_TOKENS_H_
