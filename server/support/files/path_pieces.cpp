/*
 * Cuts path texts into parts by searching for separators, mostly without touching the disk; only
 * the short-path lookup asks the platform. Two functions serve as steps of a walk: the first
 * component is taken once, then NextPathComponent is called repeatedly with the same position
 * until it returns "". Both SplitPath overloads share one template, so 8-bit and 16-bit paths are
 * cut by the same rules.
 */
#include "server/support/files/path_pieces.h"

#include <cstring>

#include "platform/directory.h"

namespace maravel {

namespace {

constexpr size_t kMaxDriveLength = 2;
constexpr size_t kMaxPartLength = 255;

// "C:\a\b.txt" gives "C:", "\a\", "b" and ".txt": the folder keeps its separators and the
// extension its dot. Any output pointer may be null.
template <typename String>
bool SplitAny(const String& path, String* drive, String* folder, String* name,
              String* extension) {
  using Char = typename String::value_type;
  size_t start = 0;
  String drive_part, folder_part, name_part, extension_part;
  if (path.size() >= 2 && path[1] == Char(':')) {
    drive_part = path.substr(0, 2);
    start = 2;
  }
  size_t last_separator = String::npos;
  for (size_t i = start; i < path.size(); ++i) {
    if (path[i] == Char('\\') || path[i] == Char('/')) last_separator = i;
  }
  size_t name_start = start;
  if (last_separator != String::npos) {
    folder_part = path.substr(start, last_separator + 1 - start);
    name_start = last_separator + 1;
  }
  size_t dot = path.rfind(Char('.'));
  // A dot before the name belongs to a folder: "C:\a.b\c" has the name "c" and no extension.
  if (dot != String::npos && dot >= name_start) {
    name_part = path.substr(name_start, dot - name_start);
    extension_part = path.substr(dot);
  } else {
    name_part = path.substr(name_start);
  }
  bool fits = drive_part.size() <= kMaxDriveLength && folder_part.size() <= kMaxPartLength &&
              name_part.size() <= kMaxPartLength && extension_part.size() <= kMaxPartLength;
  // All or nothing: one part of 256 characters empties all four, so a caller never gets a partly
  // cut path.
  if (!fits) {
    drive_part.clear();
    folder_part.clear();
    name_part.clear();
    extension_part.clear();
  }
  if (drive != nullptr) *drive = drive_part;
  if (folder != nullptr) *folder = folder_part;
  if (name != nullptr) *name = name_part;
  if (extension != nullptr) *extension = extension_part;
  return fits;
}

}  // namespace

std::string FirstPathComponent(const std::string& path) {
  size_t slash = path.find('\\');
  // A path starting with a backslash has no first component, the same answer as for one without a
  // backslash.
  if (slash == std::string::npos || slash == 0) return std::string();
  return path.substr(0, slash);
}

// Returns the text between the next two backslashes. For "C:\a\b\" and position 0 it gives "a" and
// moves to 3, then "b" and 5, then "" because no backslash follows. A last part without a closing
// backslash is therefore never returned.
std::string NextPathComponent(const std::string& path, size_t* position) {
  size_t slash = path.find('\\', *position);
  if (slash == std::string::npos) return std::string();
  *position = slash + 1;
  size_t next = path.find('\\', *position);
  if (next == std::string::npos) return std::string();
  return path.substr(*position, next - *position);
}

std::string ParentFolderName(const std::string& path, size_t* position) {
  size_t last = path.rfind('\\');
  // With `last` at 0, `last - 1` below would wrap round and search the whole text.
  if (last == std::string::npos || last == 0) return std::string();
  // In "C:\a\b\c.txt" the last backslash is at 6 and the one before at 4, giving "b" and position
  // 5. On failure `*position` is not changed.
  size_t before = path.rfind('\\', last - 1);
  if (before == std::string::npos) return std::string();
  *position = before + 1;
  return path.substr(before + 1, last - before - 1);
}

bool SplitPath(const std::string& path, std::string* drive, std::string* folder,
               std::string* name, std::string* extension) {
  return SplitAny(path, drive, folder, name, extension);
}

bool SplitPath(const std::u16string& path, std::u16string* drive,
               std::u16string* folder, std::u16string* name,
               std::u16string* extension) {
  return SplitAny(path, drive, folder, name, extension);
}

std::string GetFileExtensionLower(const std::string& path) {
  size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  // The dot is left out: "X.DIC" gives "dic", and a path ending in its dot gives "".
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return extension;
}

std::string GetShortPath(const std::string& path) {
  std::string short_path;
  // Falls back to the path as given when the platform has no short form for it.
  return platform::GetShortPathName(path, &short_path) ? short_path : path;
}

// Writes one character per 16-bit unit, so the length is kept and a surrogate pair becomes two
// letters. Different names can give the same result.
std::string MakeAsciiFileName(const std::u16string& name) {
  std::string out;
  out.reserve(name.size());
  for (char16_t unit : name) {
    if (unit == u'\\' || unit == u':' || unit == u'.' || unit == u'!') {
      out += '_';
    } else if (unit < 128) {
      out += static_cast<char>(unit);
    } else {
      // Odd units become capitals, even ones small letters: 233 is odd and 233 % 26 is 25, giving
      // 'Z'; 228 is even with remainder 20, giving 'u'.
      char base = (unit % 2 != 0) ? 'A' : 'a';
      out += static_cast<char>(base + unit % 26);
    }
  }
  return out;
}

const char* FindNextSwitch(const char* text, const char* delimiters) {
  if (text == nullptr || delimiters == nullptr) return nullptr;
  const char* found = std::strpbrk(text, delimiters);
  // Points into `text`, just past the delimiter: "x /a" with "/-" gives "a". A delimiter at the
  // very end gives an empty string, not null.
  return found == nullptr ? nullptr : found + 1;
}

}  // namespace maravel
