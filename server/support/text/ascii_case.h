// Comparisons and lower-casing that fold only the ASCII letters A-Z and a-z:
// the server never sets a locale, and every other byte or code unit,
// accented letters included, must match exactly. Like the C library's
// string functions, the comparisons see a text only up to its first zero
// character.
#ifndef SERVER_SUPPORT_TEXT_ASCII_CASE_H_
#define SERVER_SUPPORT_TEXT_ASCII_CASE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace maravel {

// Whole texts, case of ASCII letters ignored.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EqualsNoCaseW(std::u16string_view a, std::u16string_view b);

// The first `n` characters (fewer when a text ends first; both must end at
// the same place then), case of ASCII letters ignored.
bool EqualsNoCaseN(std::string_view a, std::string_view b, size_t n);
bool EqualsNoCaseNW(std::u16string_view a, std::u16string_view b, size_t n);

// `text` begins with `prefix`: exactly, or with the case of ASCII letters
// ignored. An empty prefix is the start of every text.
bool StartsWith(std::string_view text, std::string_view prefix);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);

// A to Z become a to z; nothing else changes, the length never does.
void LowerCaseInPlace(std::u16string& text);
void LowerCaseNarrowInPlace(std::string& text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_TEXT_ASCII_CASE_H_
