#include "core/frame/io/carried_tokens.h"

#include <string>

namespace vesk {

namespace {

bool IsLatinLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsIdentifierChar(char c) {
  return IsLatinLetter(c) || IsDigit(c) || c == '_' || c == '.' || c == '-';
}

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
  if (i == 0 || (i < run.size() && (IsLatinLetter(run[i]) || IsDigit(run[i])))) return 0;
  return i;
}

}  // namespace

size_t CommandWordLength(std::string_view run) {
  if (run.empty()) return 0;
  if (run[0] == '-') return OptionLength(run);
  if (!IsLatinLetter(run[0]) && !IsDigit(run[0]) && run[0] != '_') return 0;
  size_t ranges = RangesLength(run);
  return ranges > 0 ? ranges : IdentifierLength(run);
}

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
  if (joined && !(slashes == 1 && letters_only)) return text.size();
  return 0;
}

namespace {

bool IsBoundary(char32_t unit) {
  switch (unit) {
    case ' ': case '\t': case '\r': case '\n': case '\f': case '\v': case 0: case 0x1A: case 0xA0:
    case '<': case '>': case '"': case '(': case ')': case '[': case ']': case '{': case '}':
    case 0x201C: case 0x201D: case 0x201E: case 0xAB: case 0xBB: case 0x27E8: case 0x27E9:
      return true;
    default:
      return false;
  }
}

bool IsSentencePunctuation(char16_t unit) {
  return unit == '.' || unit == ',' || unit == ';' || unit == ':' || unit == '!' || unit == '?' ||
         unit == '\'' || unit == 0x2019;
}

bool IsDigitUnit(char16_t unit) { return unit >= '0' && unit <= '9'; }
bool IsUpperUnit(char16_t unit) { return unit >= 'A' && unit <= 'Z'; }
bool IsLowerUnit(char16_t unit) { return unit >= 'a' && unit <= 'z'; }

// The run of `text` up to the first blank or bracket, without the
// sentence's punctuation after it.
std::u16string_view RunOf(std::u16string_view text) {
  size_t end = 0;
  while (end < text.size() && !IsBoundary(text[end])) ++end;
  while (end > 0 && IsSentencePunctuation(text[end - 1])) --end;
  return text.substr(0, end);
}

// A number that is more than an integer or a plain decimal: its digits,
// group separators, a time's or an address's colons, with a leading sign
// or currency symbol (1,200,000, 10:45, 3:2, 192.168.0.1:8080, $1,250.75,
// 2.6.1). A plain decimal (3.5, 1,5) and an integer are numbers the
// sentence reads; this length is 0 for them.
size_t NumberLength(std::u16string_view run) {
  size_t i = 0;
  bool currency = false;
  if (i < run.size() && (run[i] == '$' || run[i] == 0x20AC || run[i] == 0xA3 || run[i] == 0xA5)) {
    currency = true;
    ++i;
  }
  if (i < run.size() && (run[i] == '+' || run[i] == '-' || run[i] == 0x2212)) ++i;
  if (i >= run.size() || !IsDigitUnit(run[i])) return 0;
  int separators = 0;
  bool colon = false;
  bool thousands = false;
  while (i < run.size()) {
    while (i < run.size() && IsDigitUnit(run[i])) ++i;
    if (i + 1 >= run.size() || !IsDigitUnit(run[i + 1])) break;
    char16_t separator = run[i];
    if (separator != '.' && separator != ',' && separator != ':') break;
    size_t digits = 0;
    while (i + 1 + digits < run.size() && IsDigitUnit(run[i + 1 + digits])) ++digits;
    ++separators;
    colon = colon || separator == ':';
    thousands = thousands || (separator == ',' && digits == 3);
    ++i;
  }
  // A unit symbol or a per cent sign written onto the number goes with it.
  while (i < run.size() && (run[i] == '%' || run[i] == 0xB0)) ++i;
  if (i != run.size()) return 0;
  if (separators >= 2 || colon || thousands || (currency && separators >= 1)) return i;
  return 0;
}

// An encoded block: a long run of base64 (letters of both cases, digits,
// "+", "/", "=" at its end) or of hex digits, which is no word of any
// language.
size_t EncodedLength(std::u16string_view run) {
  constexpr size_t kShortestBase64 = 24;
  constexpr size_t kShortestHex = 16;
  bool upper = false;
  bool lower = false;
  bool digit = false;
  bool hex_only = true;
  bool hex_letter = false;
  size_t padding = 0;
  for (char16_t unit : run) {
    if (padding > 0 && unit != '=') return 0;
    if (unit == '=') {
      ++padding;
      continue;
    }
    bool is_hex_letter = (unit >= 'a' && unit <= 'f') || (unit >= 'A' && unit <= 'F');
    if (IsUpperUnit(unit)) {
      upper = true;
    } else if (IsLowerUnit(unit)) {
      lower = true;
    } else if (IsDigitUnit(unit)) {
      digit = true;
    } else if (unit != '+' && unit != '/') {
      return 0;
    }
    if (!IsDigitUnit(unit) && !is_hex_letter) hex_only = false;
    hex_letter = hex_letter || is_hex_letter;
  }
  if (padding > 2) return 0;
  if (hex_only && padding == 0 && run.size() >= kShortestHex && digit && hex_letter) return run.size();
  if (run.size() >= kShortestBase64 && upper && lower && digit) return run.size();
  return 0;
}

// An armour line of an encoded block: "-----BEGIN PGP SIGNATURE-----",
// from its five hyphens to the closing ones on the same line.
size_t ArmourLength(std::u16string_view text) {
  constexpr std::u16string_view kDashes = u"-----";
  if (!text.starts_with(kDashes) || text.size() <= kDashes.size() || !IsUpperUnit(text[5])) return 0;
  size_t i = kDashes.size();
  while (i < text.size() && (IsUpperUnit(text[i]) || IsDigitUnit(text[i]) || text[i] == ' ' || text[i] == '-')) {
    if (text.substr(i).starts_with(kDashes)) {
      while (i < text.size() && text[i] == '-') ++i;
      return i;
    }
    ++i;
  }
  return 0;
}

// A Windows path: a drive and a backslash (C:\Program Files\Tools\bin) or a
// share (\\server\share). Its parts may hold blanks: the path goes on over
// a blank while the next word again holds a backslash.
size_t WindowsPathLength(std::u16string_view text) {
  bool drive = text.size() >= 4 && (IsUpperUnit(text[0]) || IsLowerUnit(text[0])) && text[1] == ':' &&
               text[2] == '\\';
  bool share = text.size() >= 3 && text[0] == '\\' && text[1] == '\\' && !IsBoundary(text[2]);
  if (!drive && !share) return 0;
  size_t end = RunOf(text).size();
  for (;;) {
    size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    if (next == end || next >= text.size()) break;
    size_t word = next;
    while (word < text.size() && !IsBoundary(text[word])) ++word;
    std::u16string_view part = text.substr(next, word - next);
    if (part.find(u'\\') == std::u16string_view::npos || text.substr(end, next - end).size() > 1) break;
    end = next + RunOf(text.substr(next)).size();
  }
  return end;
}

// A run of two or more operator symbols ("*/=>@|", "->", "&&") at the
// start of `text`, which no sentence reads: no letters, no digits, no
// brackets, and more than a sentence's punctuation. An apostrophe opens
// no such run: it is a quotation mark opening on what follows it ('/srv',
// '--all').
size_t SymbolRunLength(std::u16string_view text) {
  if (text[0] == '\'') return 0;
  size_t end = 0;
  bool operator_symbol = false;
  for (; end < text.size(); ++end) {
    char16_t unit = text[end];
    if (unit <= ' ' || unit >= 0x7F || IsDigitUnit(unit) || IsUpperUnit(unit) || IsLowerUnit(unit) ||
        unit == '"' || unit == '(' || unit == ')' || unit == '[' || unit == ']' || unit == '{' || unit == '}') {
      break;
    }
  }
  while (end > 0 && IsSentencePunctuation(text[end - 1])) --end;
  for (size_t i = 0; i < end; ++i) {
    char16_t unit = text[i];
    operator_symbol = operator_symbol || IsCarriedSymbol(unit) || unit == '@' || unit == '#' ||
                      unit == '\\' || unit == '/' || unit == '%' || unit == '$';
  }
  return end >= 2 && operator_symbol ? end : 0;
}

// `run` as ASCII for CommandWordLength: up to its first other character,
// but past an "=" every character of the value counts ("--pager=пейджер").
std::string Narrowed(std::u16string_view run) {
  std::string ascii;
  bool value = false;
  for (char16_t unit : run) {
    if (unit > 0x7E && !value) break;
    value = value || unit == '=';
    ascii.push_back(unit > 0x7E ? '?' : static_cast<char>(unit));
  }
  return ascii;
}

// An option with its value written in brackets and blanks-free
// (--sparse-version=MAJOR[.MINOR], --pax-option=keyword[[:]=value]): up to
// the next blank, without a sentence's punctuation or an unmatched closing
// bracket at its end. 0 for anything else.
size_t BracketedOptionLength(std::u16string_view text) {
  if (text.empty() || text[0] != '-') return 0;
  size_t end = 0;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
         text[end] != '\n' && text[end] != '"') {
    ++end;
  }
  for (;;) {
    while (end > 0 && IsSentencePunctuation(text[end - 1])) --end;
    int depth = 0;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '[' || text[i] == '(') ++depth;
      if (text[i] == ']' || text[i] == ')') --depth;
    }
    if (depth >= 0 || end == 0 || (text[end - 1] != ']' && text[end - 1] != ')')) break;
    --end;
  }
  std::u16string_view word = text.substr(0, end);
  size_t equals = word.find(u'=');
  if (equals == std::u16string_view::npos || word.find_first_of(u"[(") == std::u16string_view::npos) return 0;
  std::string name = Narrowed(word.substr(0, equals + 1)) + "x";
  return CommandWordLength(name) == name.size() ? end : 0;
}

// A command or name quoted as code: "`" and the text up to a closing "`"
// or "'" on the same line (`./configure', `make install`,
// `/usr/local/bin/foo'). Its length with both marks, or 0.
size_t QuotedCodeLength(std::u16string_view text) {
  constexpr size_t kLongestQuotedCode = 80;
  if (text.empty() || text[0] != '`') return 0;
  for (size_t i = 1; i < text.size() && i <= kLongestQuotedCode; ++i) {
    const char16_t unit = text[i];
    if (unit == '\r' || unit == '\n' || unit == 0) return 0;
    if (unit != '`' && unit != '\'') continue;
    // A closing apostrophe ends no word ("`don't'" goes on).
    if (unit == '\'' && i + 1 < text.size() && IsAsciiLetterOrDigit(text[i + 1])) continue;
    return i > 1 ? i + 1 : 0;
  }
  return 0;
}

}  // namespace

bool IsTokenBoundary(char32_t unit) { return IsBoundary(unit); }

size_t CarriedSafeCut(std::string_view text, size_t capacity) {
  if (text.size() <= capacity) return text.size();
  size_t from = capacity >= kCarriedCharLength - 1 ? capacity - (kCarriedCharLength - 1) : 0;
  for (size_t i = from; i < capacity; ++i) {
    if (static_cast<uint8_t>(text[i]) == kCarriedCharMark && i + kCarriedCharLength > capacity) return i;
  }
  return capacity;
}

bool IsCarriedWord(std::string_view text) {
  if (text.empty() || text.size() % kCarriedCharLength != 0) return false;
  for (size_t i = 0; i < text.size(); i += kCarriedCharLength) {
    if (static_cast<uint8_t>(text[i]) != kCarriedCharMark) return false;
  }
  return true;
}

bool IsCarriedNumber(std::string_view text) {
  if (!IsCarriedWord(text)) return false;
  std::u16string units;
  for (size_t i = 0; i < text.size(); i += kCarriedCharLength) {
    char16_t unit = 0;
    for (size_t k = 1; k < kCarriedCharLength; ++k) {
      char c = text[i + k];
      int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (digit < 0) return false;
      unit = static_cast<char16_t>(unit * 16 + digit);
    }
    units.push_back(unit);
  }
  // An address with a port (192.168.0.1:8080) or a version (2.6.1) is no
  // count: a time or a count has at most one colon and one decimal point.
  size_t dots = 0;
  size_t colons = 0;
  for (char16_t unit : units) {
    dots += unit == '.';
    colons += unit == ':';
  }
  return dots <= 1 && colons <= 1 && !(dots > 0 && colons > 0) && NumberLength(units) == units.size();
}

bool IsCarriedSymbol(char32_t unit) {
  switch (unit) {
    case '|': case '*': case '=': case '+': case '<': case '>': case '&': case '^': case '~':
      return true;
    default:
      return false;
  }
}

size_t CarriedTokenLength(std::u16string_view text, bool word_start) {
  if (text.empty()) return 0;
  if (word_start) {
    if (text[0] == '`') return QuotedCodeLength(text);
    if (size_t armour = ArmourLength(text)) return armour;
    if (size_t path = WindowsPathLength(text)) return path;
  }
  if (size_t option = BracketedOptionLength(text)) return option;
  std::u16string_view run = RunOf(text);
  if (word_start) {
    if (size_t url = UrlOrPathLength(run)) return url;
    if (size_t number = NumberLength(run)) return number;
    if (size_t encoded = EncodedLength(run)) return encoded;
    if (size_t symbols = SymbolRunLength(text)) return symbols;
  }
  return run.empty() ? 0 : CommandWordLength(Narrowed(run));
}

}  // namespace vesk
