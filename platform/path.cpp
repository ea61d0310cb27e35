#include "platform/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// Bytes a Windows-style name cannot hold as themselves: the separator and
// the characters no component may hold.
bool IsWindowsReserved(unsigned char u) {
  if (u < 0x20) return true;
  switch (u) {
    case '\\': case '*': case '?': case '"': case '<': case '>': case '|': case ':':
      return true;
    default:
      return false;
  }
}

bool IsValidComponent(std::string_view name) {
  for (char c : name) {
    if (c != '\\' && IsWindowsReserved(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A reserved byte B of a host name travels in a Windows-style name as the
// character U+F000 + B (three bytes of UTF-8: EF 80 80+B or EF 81 80+B-64).
constexpr unsigned char kStandInLead = 0xEF;

void AppendStandIn(std::string* out, unsigned char byte) {
  const unsigned code = 0xF000u + byte;
  out->push_back(static_cast<char>(kStandInLead));
  out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
  out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
}

// The host name of a component: each stand-in turned back into its byte.
std::string HostComponent(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    const auto lead = static_cast<unsigned char>(name[i]);
    if (lead == kStandInLead && i + 2 < name.size()) {
      const auto second = static_cast<unsigned char>(name[i + 1]);
      const auto third = static_cast<unsigned char>(name[i + 2]);
      if ((second == 0x80 || second == 0x81) && (third & 0xC0) == 0x80) {
        const auto byte = static_cast<unsigned char>(((second & 0x01) << 6) | (third & 0x3F));
        if (byte != 0 && IsWindowsReserved(byte)) {
          out.push_back(static_cast<char>(byte));
          i += 2;
          continue;
        }
      }
    }
    out.push_back(name[i]);
  }
  return out;
}

std::string WithoutTrailingSlash(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

std::string Join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.empty() || out.back() != '/') out += '/';
  out.append(name);
  return out;
}

// The entry of `folder` that `name` names: `name` itself when it exists,
// otherwise the first entry equal to it ignoring case. Empty when none.
std::string FindEntry(const std::string& folder, std::string_view name) {
  struct stat st;
  std::string exact = Join(folder, name);
  if (lstat(exact.c_str(), &st) == 0) return std::string(name);
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return std::string();
  std::string found;
  while (dirent* entry = readdir(dir)) {
    std::string_view entry_name(entry->d_name);
    if (EqualsIgnoringCase(entry_name, name)) {
      found = entry_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

std::string DriveRoot(char letter) {
  if (!IsAsciiLetter(letter)) return std::string();
  char upper = (letter >= 'a') ? static_cast<char>(letter - 32) : letter;
  std::string variable = "VESK_DRIVE_";
  variable += upper;
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') return std::string();
  return WithoutTrailingSlash(value);
}

DWORD MapPath(std::string_view path, std::string* host) {
  if (path.empty()) return kErrorPathNotFound;
  std::string base;
  std::string relative;  // the current folder and `path`, for a relative path
  std::string_view rest;
  if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == ':') {
    base = DriveRoot(path[0]);
    if (base.empty()) return kErrorPathNotFound;
    rest = path.substr(2);
  } else if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    return kErrorPathNotFound;  // UNC names reach no host folder
  } else if (IsSeparator(path[0])) {
    base = "/";
    rest = path.substr(1);
  } else {
    // Relative to the current folder: ".." may climb out of it, so the
    // folder's own components take part.
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return kErrorPathNotFound;
    base = "/";
    relative = cwd;
    relative += '/';
    relative.append(path);
    rest = relative;
  }

  std::vector<std::string> components;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(start, end - start);
    if (name.empty() || name == ".") {
      // Doubled or trailing separators and "." name no folder of their own.
    } else if (name == "..") {
      if (!components.empty()) components.pop_back();
    } else {
      if (!IsValidComponent(name)) return kErrorInvalidName;
      components.push_back(HostComponent(name));
    }
    start = end + 1;
  }

  // Nearly every path names folders that exist as spelled: one look at the
  // whole folder part then settles all of them (each one exists as spelled
  // and is a folder when the whole resolves to a folder), and only the last
  // component is looked for. Otherwise each component is looked for in turn.
  std::string current = base;
  size_t first = 0;
  if (components.size() >= 2) {
    std::string folder = base;
    for (size_t i = 0; i + 1 < components.size(); ++i) folder = Join(folder, components[i]);
    if (IsFolder(folder)) {
      current = std::move(folder);
      first = components.size() - 1;
    }
  }
  for (size_t i = first; i < components.size(); ++i) {
    bool last = i + 1 == components.size();
    std::string entry = FindEntry(current, components[i]);
    if (entry.empty()) {
      if (!last) return kErrorPathNotFound;
      entry = components[i];
    }
    current = Join(current, entry);
    if (!last && !IsFolder(current)) return kErrorPathNotFound;
  }
  *host = current;
  return kErrorSuccess;
}

namespace {

// `host` with "/" turned into "\\" and every other reserved byte into its
// stand-in, so that MapPath gives back exactly `host`.
void AppendWindowsName(std::string* out, std::string_view host) {
  out->reserve(out->size() + host.size());
  for (char c : host) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/') {
      out->push_back('\\');
    } else if (IsWindowsReserved(u)) {
      AppendStandIn(out, u);
    } else {
      out->push_back(c);
    }
  }
}

}  // namespace

std::string WindowsPathOf(std::string_view host_path) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = DriveRoot(letter);
    if (root.empty() || root == "/") continue;
    if (host_path.substr(0, root.size()) != root) continue;
    if (host_path.size() > root.size() && host_path[root.size()] != '/') continue;
    std::string out;
    out += letter;
    out += ":\\";
    std::string_view tail = host_path.substr(root.size());
    while (!tail.empty() && tail.front() == '/') tail.remove_prefix(1);
    AppendWindowsName(&out, tail);
    return out;
  }
  std::string out;
  AppendWindowsName(&out, host_path);
  return out;
}

DWORD GetShortPathNameA(const char* long_path, char* buffer, DWORD size) {
  if (long_path == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return 0;
  }
  std::string host;
  DWORD error = MapPath(long_path, &host);
  struct stat st;
  if (error == kErrorSuccess && stat(host.c_str(), &st) != 0) {
    error = errno == ENOENT ? kErrorFileNotFound : kErrorPathNotFound;
  }
  if (error != kErrorSuccess) {
    SetLastError(error);
    return 0;
  }
  const std::string_view short_form = long_path;
  if (buffer == nullptr || size <= short_form.size()) return static_cast<DWORD>(short_form.size() + 1);
  short_form.copy(buffer, short_form.size());
  buffer[short_form.size()] = '\0';
  return static_cast<DWORD>(short_form.size());
}

}  // namespace platform
