// Small text operations of the support library: line-break normalising, a
// message formatter with numbered placeholders, splitting a text at a
// separator, and searching without regard to ASCII case. Every function is
// stateless and may run on any thread. Wide strings are UTF-16 and handled
// unit by unit; narrow strings are bytes.
#ifndef SERVER_SUPPORT_TEXT_TEXT_UTILITIES_H_
#define SERVER_SUPPORT_TEXT_TEXT_UTILITIES_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace maravel {

// Every CR LF pair becomes one LF and every other CR becomes LF; all other
// units are copied.
std::u16string NormalizeLineBreaks(std::u16string_view text);

// Replaces each placeholder of `format` ("<", a digit from 1 to 9, ">") by
// the argument it numbers: "<1>" by arguments[0], "<2>" by arguments[1], and
// so on, wherever the placeholders stand and in whatever order. After each
// "<" the search goes on two characters further. Argument texts are inserted
// as they are, never searched for placeholders. A "<" that does not begin a
// placeholder ("<0>", "<a>", a "<" in the last two characters) and a
// placeholder whose number has no argument are left as written; nothing is
// ever read past the format or the arguments.
std::string FormatPlaceholders(std::string_view format,
                               std::span<const std::string_view> arguments);
std::string FormatPlaceholders(std::string_view format,
                               std::initializer_list<std::string_view> arguments);

// Appends `piece` without its leading and trailing blanks (U+0020 only; tabs
// count as text); nothing for an empty piece or one of blanks only.
void AddTrimmedPiece(std::vector<std::u16string>& list, std::u16string_view piece);

// The pieces of `text` between the occurrences of `separator`, each through
// AddTrimmedPiece; the piece after the last separator joins only when the
// list is not empty by then. When the list is still empty (no separator, or
// only blank pieces before the last one) the result is the whole text,
// untrimmed, as its one item.
std::vector<std::u16string> SplitAtCharacter(std::u16string_view text, char16_t separator);

// The position of the first occurrence of `pattern` in `text` with the
// letters A-Z and a-z compared without case; -1 when there is none or either
// string is empty.
int32_t FindNoCase(std::string_view text, std::string_view pattern);
int32_t FindNoCaseW(std::u16string_view text, std::u16string_view pattern);

}  // namespace maravel

#endif  // SERVER_SUPPORT_TEXT_TEXT_UTILITIES_H_
