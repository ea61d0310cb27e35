/*
 * Measures how much of a word's run is carried unchanged instead of being translated; each length
 * function returns 0 for ordinary text. CommandWordLength chooses a scan by the first character: a
 * hyphen leads to options, while a letter, digit or underscore leads to ranges and then
 * identifiers. UrlOrPathLength is separate, works on UTF-16 and accepts the whole text or nothing.
 * MayStartCommandWord judges only the character before a run. No state is kept between calls.
 */
#include "core/formats/command_words.h"

namespace vesk {

namespace {

// Compared by range, so bytes above 0x7F, such as cp1251 Cyrillic, do not count as letters,
// whatever the locale.
bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierChar(char c) {
  return IsLatinLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '-';
}

// A Latin letter must follow the one or two hyphens, so "-", "-1" and "---x" give 0. That letter
// also stops the trimming at the end: "-e-" is scanned to 3 and cut back to 2.
size_t OptionLength(std::string_view run) {
  size_t i = 0;
  while (i < run.size() && i < 2 && run[i] == '-') ++i;
  if (i == 0 || i >= run.size() || !IsLatinLetter(run[i])) return 0;
  while (i < run.size() && (IsLatinLetter(run[i]) || IsDigit(run[i]) || run[i] == '-' || run[i] == '_')) {
    ++i;
  }
  // --color=WHEN, --exclude-dir=GLOB: the value goes with its option.
  if (i + 1 < run.size() && run[i] == '=') return run.size();
  // A hyphen at the end ("-e-") belongs to the text.
  while (run[i - 1] == '-') --i;
  return i;
}

// Dots and hyphens are scanned with the name and then trimmed from its end, so "foo_bar." gives 7.
// Without an underscore, as in "well-known", the result is 0.
size_t IdentifierLength(std::string_view run) {
  size_t i = 0;
  bool underscore = false;
  bool letter = false;
  while (i < run.size() && IsIdentifierChar(run[i])) {
    underscore = underscore || run[i] == '_';
    letter = letter || IsLatinLetter(run[i]);
    ++i;
  }
  // BLOCK_SIZE=human-readable: the value goes with its name.
  if (underscore && letter && i + 1 < run.size() && run[i] == '=') return run.size();
  while (i > 0 && (run[i - 1] == '.' || run[i - 1] == '-')) --i;
  if (!underscore || !letter) return 0;
  // The underscore must lie in what is kept.
  return run.substr(0, i).find('_') == std::string_view::npos ? 0 : i;
}

// Ranges of a bracket expression: a-z, 0-9A-Za-z.
size_t RangesLength(std::string_view run) {
  size_t i = 0;
  auto same_class = [](char a, char b) {
    return (IsDigit(a) && IsDigit(b)) || (a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z') ||
           (a >= 'A' && a <= 'Z' && b >= 'A' && b <= 'Z');
  };
  while (i + 2 < run.size() && run[i + 1] == '-' && same_class(run[i], run[i + 2]) &&
         run[i] < run[i + 2]) {
    i += 3;
  }
  // A letter or digit straight after the last range means an ordinary word: "e-mail" matches
  // "e-m", then meets "a" and gives 0. "0-9A-Za-z" takes three steps of 3 and gives 9.
  if (i == 0 || (i < run.size() && (IsLatinLetter(run[i]) || IsDigit(run[i])))) return 0;
  return i;
}

}  // namespace

size_t CommandWordLength(std::string_view run) {
  if (run.empty()) return 0;
  if (run[0] == '-') return OptionLength(run);
  if (!IsLatinLetter(run[0]) && !IsDigit(run[0]) && run[0] != '_') return 0;
  // Ranges are tried first because "a-z" holds no underscore, and the identifier scan would return
  // 0 for it.
  size_t ranges = RangesLength(run);
  return ranges > 0 ? ranges : IdentifierLength(run);
}

// A letter before the run gives false, so the "-known" in "well-known" is not taken for an option.
bool MayStartCommandWord(char32_t previous) {
  switch (previous) {
    case ' ': case '\t': case '\r': case '\n': case 0: case '(': case '[': case '{': case '<':
    case '"': case '\'': case '`': case '/': case ',': case '|': case '=': case '$':
    case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0xAB: case 0xBB:
      return true;
    default:
      return false;
  }
}

size_t UrlOrPathLength(std::u16string_view text) {
  if (text.empty()) return 0;
  char16_t first = text[0];
  if (!IsAsciiLetterOrDigit(first) && first != '/' && first != '~' && first != '.') return 0;
  size_t scheme = text.find(u"://");
  if (scheme != std::u16string_view::npos && scheme > 0 && scheme + 3 < text.size()) {
    // One character that does not fit a scheme rejects the text at once; the tests below are not
    // tried.
    for (size_t i = 0; i < scheme; ++i) {
      const char16_t unit = text[i];
      if (!IsAsciiLetterOrDigit(unit) && unit != '+' && unit != '-' && unit != '.') return 0;
    }
    return text.size();
  }
  if (text.size() > 4 && (text.substr(0, 4) == u"www." || text.substr(0, 7) == u"mailto:")) {
    return text.size();
  }
  size_t at = text.find(u'@');
  if (at != std::u16string_view::npos && at > 0 && IsAsciiLetterOrDigit(text[at - 1])) {
    size_t dot = text.find(u'.', at);
    if (dot != std::u16string_view::npos && dot > at + 1 && dot + 1 < text.size()) return text.size();
  }
  // A path: from the root or the home folder ("/bin", "~/notes"), from the
  // current folder ("./configure"), or names joined by "/" ("src/main.c").
  // Two words of letters joined by one slash ("and/or", "input/output")
  // are a choice of words, not a path.
  auto is_name_char = [](char16_t unit) {
    return IsAsciiLetterOrDigit(unit) || unit == '_' || unit == '.' || unit == '-';
  };
  if (text.size() >= 2 && text[0] == '/' && is_name_char(text[1])) return text.size();
  if (text.size() >= 3 && (text.substr(0, 2) == u"~/" || text.substr(0, 2) == u"./") &&
      is_name_char(text[2])) {
    return text.size();
  }
  size_t slashes = 0;
  bool joined = false;
  bool letters_only = true;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (unit != '/' && !is_name_char(unit) && unit != '+' && unit != '~') return 0;
    if (unit == '/') {
      ++slashes;
      joined = joined || (i > 0 && i + 1 < text.size() && is_name_char(text[i - 1]) &&
                          is_name_char(text[i + 1]));
    } else if (!((unit >= 'a' && unit <= 'z') || (unit >= 'A' && unit <= 'Z'))) {
      letters_only = false;
    }
  }
  // "and/or" has one slash and only letters, so it gives 0. The dot in "src/main.c" clears
  // letters_only, and "a/b/c" has two slashes, so both are paths.
  if (joined && !(slashes == 1 && letters_only)) return text.size();
  return 0;
}

}  // namespace vesk
