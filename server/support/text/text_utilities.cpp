/*
 * Line-break, placeholder, splitting and search helpers that build new strings and leave their
 * inputs alone. Both FindNoCase forms share one template, which picks between an in-place scan and
 * a search in a lower-cased copy by the text's length. SplitAtCharacter hands each piece to
 * AddTrimmedPiece and relies on that dropping blank ones. FormatPlaceholders first collects
 * positions in the format and only then edits the copy.
 */
#include "server/support/text/text_utilities.h"

#include <algorithm>

#include "server/support/text/ascii_case.h"

namespace maravel {
namespace {

// Texts longer than this are searched in place rather than through a
// lower-cased copy.
constexpr size_t kInPlaceSearchLength = 2000;

template <typename Char>
Char LowerAscii(Char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<Char>(c - 'A' + 'a') : c;
}

// The search of both FindNoCase forms: a text character matches when it
// equals the lower-cased pattern character or is a capital whose lower case
// does.
template <typename Char, typename String>
int32_t FindNoCaseIn(std::basic_string_view<Char> text, std::basic_string_view<Char> pattern,
                     void (*lower_in_place)(String&)) {
  // An empty pattern must be caught here, since find would report it at position 0.
  if (text.empty() || pattern.empty() || pattern.size() > text.size()) return -1;
  String lower_pattern(pattern);
  lower_in_place(lower_pattern);
  // Both branches give the same answer only while lower_in_place folds just the letters LowerAscii
  // folds, A to Z.
  if (text.size() > kInPlaceSearchLength) {
    for (size_t start = 0; start + lower_pattern.size() <= text.size(); ++start) {
      size_t i = 0;
      while (i < lower_pattern.size() && LowerAscii(text[start + i]) == lower_pattern[i]) ++i;
      if (i == lower_pattern.size()) return static_cast<int32_t>(start);
    }
    return -1;
  }
  String lower_text(text);
  lower_in_place(lower_text);
  size_t found = lower_text.find(lower_pattern);
  return found == String::npos ? -1 : static_cast<int32_t>(found);
}

bool IsPlaceholderDigit(char c) { return c >= '1' && c <= '9'; }

}  // namespace

std::u16string NormalizeLineBreaks(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'\r') {
      result.push_back(text[i]);
      continue;
    }
    result.push_back(u'\n');
    // Skips the LF of a pair, which the LF just pushed stands for. In CR CR LF LF the first CR
    // stands alone, the second takes the LF after it, and the last LF is copied: three in all.
    if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
  }
  return result;
}

std::string FormatPlaceholders(std::string_view format,
                               std::span<const std::string_view> arguments) {
  struct Placeholder {
    size_t position;
    size_t argument;
  };
  std::vector<Placeholder> placeholders;
  // Going on at at + 2 cannot miss the neighbour of a placeholder: in "<1><2>" the search resumes
  // at the '>' in position 2 and finds the next '<' at 3. Recorded placeholders therefore never
  // overlap.
  for (size_t at = format.find('<'); at != std::string_view::npos;
       at = at + 2 < format.size() ? format.find('<', at + 2) : std::string_view::npos) {
    if (at + 2 >= format.size()) break;  // no room for a digit and '>'
    if (!IsPlaceholderDigit(format[at + 1]) || format[at + 2] != '>') continue;
    size_t number = static_cast<size_t>(format[at + 1] - '1');
    if (number >= arguments.size()) continue;
    placeholders.push_back({at, number});
  }
  std::string result;
  result.reserve(format.size() + 100);
  result.assign(format);
  // From the last to the first, so that earlier positions stay valid.
  for (auto it = placeholders.rbegin(); it != placeholders.rend(); ++it) {
    const std::string_view argument = arguments[it->argument];
    result.replace(it->position, 3, argument.data(), argument.size());
  }
  return result;
}

std::string FormatPlaceholders(std::string_view format,
                               std::initializer_list<std::string_view> arguments) {
  // The list's array outlives this call, so the span over it stays valid throughout.
  return FormatPlaceholders(format,
                            std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

void AddTrimmedPiece(std::vector<std::u16string>& list, std::u16string_view piece) {
  const size_t first = piece.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return;
  // Cannot be npos, as a non-blank unit was found above. For "  a b  " first is 2 and last is 4,
  // giving three units.
  const size_t last = piece.find_last_not_of(u' ');
  list.emplace_back(piece.substr(first, last - first + 1));
}

std::vector<std::u16string> SplitAtCharacter(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  size_t start = 0;
  for (size_t at = text.find(separator); at != std::u16string_view::npos;
       at = text.find(separator, start)) {
    AddTrimmedPiece(pieces, text.substr(start, at - start));
    start = at + 1;
  }
  if (pieces.empty()) {
    pieces.emplace_back(text);
  } else {
    // After a final separator start equals the text's size; substr then yields an empty piece,
    // which is dropped.
    AddTrimmedPiece(pieces, text.substr(start));
  }
  return pieces;
}

int32_t FindNoCase(std::string_view text, std::string_view pattern) {
  return FindNoCaseIn<char, std::string>(text, pattern, &LowerCaseNarrowInPlace);
}

int32_t FindNoCaseW(std::u16string_view text, std::u16string_view pattern) {
  return FindNoCaseIn<char16_t, std::u16string>(text, pattern, &LowerCaseInPlace);
}

}  // namespace maravel
