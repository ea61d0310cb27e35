/*
 * Decides byte by byte whether a host's name may become part of a path: the name is cut at either
 * separator and the first bad component refuses it whole, while the single-part check refuses
 * separators and then reuses the same rules.
 */
#include "server/engine/host_file_name.h"

namespace maravel {

namespace {

bool IsForbiddenByte(unsigned char c) {
  // Bytes from 0x80 up pass, so UTF-8 letters are accepted.
  if (c < 0x20 || c == 0x7F) return true;
  switch (c) {
    case ':':
    case '%':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
      return true;
    default:
      return false;
  }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    std::string_view component = name.substr(start, end - start);
    if (component.empty() || component == "." || component == "..") return false;
    // A name of blanks alone names nothing a user can see.
    if (component.find_first_not_of(" \t") == std::string_view::npos) return false;
    for (char c : component) {
      if (IsForbiddenByte(static_cast<unsigned char>(c))) return false;
    }
    if (end == name.size()) return true;
    // After a trailing separator, as in "a\", the next component is empty and the name is refused.
    start = end + 1;
  }
}

bool IsSafeNamePart(std::string_view part) {
  for (char c : part) {
    if (IsSeparator(c)) return false;
  }
  return part.empty() || IsSafeRelativeName(part);
}

}  // namespace maravel
