/*
 * Compares and lower-cases text through one set of templates for narrow and UTF-16 characters. The
 * comparisons first cut both texts with UpToZero, shorten them to a count or prefix where asked,
 * and then match them exactly or through EqualFolded, which needs equal lengths.
 */
#include "server/support/text/ascii_case.h"

namespace maravel {

namespace {

// Adds 32 to A-Z, so 'A' (65) becomes 'a' (97). A byte such as 0xC9 lies outside the range whether
// char is signed or not.
template <typename Char>
Char Fold(Char c) {
  return (c >= Char('A') && c <= Char('Z')) ? static_cast<Char>(c + (Char('a') - Char('A'))) : c;
}

// The text up to its first zero character.
template <typename Char>
std::basic_string_view<Char> UpToZero(std::basic_string_view<Char> text) {
  size_t zero = text.find(Char(0));
  return zero == std::basic_string_view<Char>::npos ? text : text.substr(0, zero);
}

template <typename Char>
bool EqualFolded(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// Clamps rather than pads: with n = 10, "ab" stays 2 long and "ABC" 3, so EqualFolded finds them
// different.
template <typename Char>
std::basic_string_view<Char> Head(std::basic_string_view<Char> text, size_t n) {
  return text.substr(0, n < text.size() ? n : text.size());
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return EqualFolded(UpToZero(a), UpToZero(b));
}

bool EqualsNoCaseW(std::u16string_view a, std::u16string_view b) {
  return EqualFolded(UpToZero(a), UpToZero(b));
}

bool EqualsNoCaseN(std::string_view a, std::string_view b, size_t n) {
  return EqualFolded(Head(UpToZero(a), n), Head(UpToZero(b), n));
}

bool EqualsNoCaseNW(std::u16string_view a, std::u16string_view b, size_t n) {
  return EqualFolded(Head(UpToZero(a), n), Head(UpToZero(b), n));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  text = UpToZero(text);
  prefix = UpToZero(prefix);
  return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  text = UpToZero(text);
  prefix = UpToZero(prefix);
  return text.size() >= prefix.size() && EqualFolded(text.substr(0, prefix.size()), prefix);
}

// Unlike the comparisons, this goes on past a zero character to the end of the string.
void LowerCaseInPlace(std::u16string& text) {
  for (char16_t& c : text) c = Fold(c);
}

void LowerCaseNarrowInPlace(std::string& text) {
  for (char& c : text) c = Fold(c);
}

}  // namespace maravel
