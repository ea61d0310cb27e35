// Words of a command line that stand in running text: option names (-r,
// --exclude-dir, --color=WHEN), identifiers (GREP_COLOR, foo_bar) and the
// ranges of a bracket expression (0-9A-Za-z). They are no English words:
// the text readers carry them whole and unchanged, like URLs and paths, so
// that no part of them is translated.
#ifndef CORE_FORMATS_COMMAND_WORDS_H_
#define CORE_FORMATS_COMMAND_WORDS_H_

#include <cstddef>
#include <string_view>

namespace vesk {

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

#endif  // CORE_FORMATS_COMMAND_WORDS_H_
