/*
 * Converts decimal text by walking it once with a single index. Each conversion drops trailing
 * blanks, skips leading ones and reads the sign before it looks at digits; on a syntax error the
 * index where the walk stopped, plus one, becomes the out value. StrToReal checks only the shape
 * in this way and leaves the value to std::from_chars, while IsInteger runs StrToLong and keeps
 * just its answer.
 */
#include "core/frame/io/number_text.h"

#include <charconv>
#include <string_view>

namespace vesk {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Only spaces are dropped: a tab after "12" stays and is reported as the bad character at 3.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Skips leading blanks; returns the index of the first other character.
size_t SkipBlanks(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// An optional sign at text[i]: moves i past it and answers whether it is "-".
bool ReadSign(std::string_view text, size_t& i) {
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
  return false;
}

}  // namespace

bool StrToLong(const Text255& text, int32_t* out) {
  std::string_view s = WithoutTrailingBlanks(text.view());
  size_t i = SkipBlanks(s);
  bool negative = ReadSign(s, i);
  // No digit follows: "" stops at index 0 and reports 1, "-" stops at 1 and reports 2.
  if (i == s.size()) {
    *out = static_cast<int32_t>(i + 1);
    return false;
  }
  // Accumulated as a negative number, whose range is the larger one.
  int64_t value = 0;
  for (; i < s.size(); ++i) {
    if (!IsDigit(s[i])) {
      *out = static_cast<int32_t>(i + 1);
      return false;
    }
    value = value * 10 - (s[i] - '0');
    // The test runs after every digit, so the 64-bit value is at most one digit beyond the 32-bit
    // range and cannot overflow. "2147483648" fails at its tenth digit, while with a minus sign it
    // is accepted.
    if (value < INT32_MIN || (!negative && value < -static_cast<int64_t>(INT32_MAX))) {
      *out = static_cast<int32_t>(i + 1);
      return false;
    }
  }
  *out = static_cast<int32_t>(negative ? value : -value);
  return true;
}

bool StrToReal(const Text255& text, long double* out) {
  std::string_view s = WithoutTrailingBlanks(text.view());
  size_t i = SkipBlanks(s);
  bool negative = ReadSign(s, i);
  // std::from_chars takes no leading "+", so the sign is kept out of its range and applied at the
  // end.
  size_t number_start = i;
  // Counts digits on both sides of the point, so ".5" and "7." pass while "." fails.
  size_t digits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && IsDigit(s[i])) ++i, ++digits;
  }
  if (digits == 0) {
    *out = static_cast<long double>(i + 1);
    return false;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t exponent_digits = 0;
    while (i < s.size() && IsDigit(s[i])) ++i, ++exponent_digits;
    if (exponent_digits == 0) {
      *out = static_cast<long double>(i + 1);
      return false;
    }
  }
  if (i < s.size()) {
    *out = static_cast<long double>(i + 1);
    return false;
  }
  long double value = 0;
  // The shape is already known to be good, so what can still fail is the range: "1e99999" reports
  // its first character.
  auto result = std::from_chars(s.data() + number_start, s.data() + s.size(), value);
  if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
    *out = static_cast<long double>(number_start + 1);
    return false;
  }
  *out = negative ? -value : value;
  return true;
}

bool IsInteger(std::string_view text) {
  int32_t value = 0;
  return !text.empty() && StrToLong(Text255(text), &value);
}

}  // namespace vesk
