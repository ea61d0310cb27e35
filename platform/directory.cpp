/*
 * Offers Windows-style folder listing, file attributes, and creating, copying and deleting of
 * files and folders on top of POSIX calls. Paths go through Map to become host paths, and failures
 * are turned into Windows error codes that Fail stores as the last error before returning false. A
 * search reads and sorts the whole folder in FindFirstFile; FindNextFile then walks that stored
 * list and FindClose frees it. Describe is the common source of attributes, times and sizes for
 * searches and single-file queries.
 */
#include "platform/directory.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/path.h"

namespace platform {

// A search in progress: a snapshot of the matching entries and the index of the one to hand out
// next. Changes to the folder after FindFirstFile do not show up in it.
struct FindSearch {
  std::vector<FindData> matches;
  size_t next = 0;
};

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

// Converts host time to 100-nanosecond ticks since 1601, split into two 32-bit halves. Times
// before 1601 have their seconds clamped to 0, since ticks are unsigned. For example, 1970-01-01
// gives 11644473600 * 10000000 = 116444736000000000 ticks.
FILETIME ToFileTime(const struct timespec& when) {
  int64_t seconds = static_cast<int64_t>(when.tv_sec) + kEpochDifference;
  if (seconds < 0) seconds = 0;
  uint64_t ticks = static_cast<uint64_t>(seconds) * 10000000u +
                   static_cast<uint64_t>(when.tv_nsec) / 100u;
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFFu),
                  static_cast<DWORD>(ticks >> 32)};
}

// Joins the halves into one number, because comparing them needs the high half to weigh first.
uint64_t Ticks(const FILETIME& time) {
  return (static_cast<uint64_t>(time.high_date_time) << 32) | time.low_date_time;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Folds only A to Z, so the bytes of UTF-8 characters outside ASCII pass unchanged and must match
// exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::string FoldAll(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Fold(c);
  return out;
}

// Wildcard match ignoring ASCII case; '*' any run, '?' one character. The
// matcher keeps the last '*' to retry from, so it runs in
// O(name x pattern) at worst and never recurses.
bool Matches(std::string_view pattern, std::string_view name) {
  // By Windows custom "*.*" means every name, including names without a dot, which the loop below
  // would refuse.
  if (pattern == "*.*") return true;
  size_t p = 0;
  size_t n = 0;
  size_t star = std::string_view::npos;
  size_t star_n = 0;
  // Trace of "a*c" on "abcc": 'a' matches, then '*' is noted with star_n = 1. 'c' fails on 'b', so
  // the star takes one more character and n becomes 2. 'c' matches there, but the pattern ends
  // with a character left over, so the star grows again to n = 3, where the last 'c' completes the
  // match.
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || Fold(pattern[p]) == Fold(name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_n = n;
    } else if (star != std::string_view::npos) {
      // The star swallows one more character and matching resumes just after it; earlier stars
      // need no retry.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// `not_found` lets the caller say what ENOENT means: for a call that creates something it is a
// missing parent folder, for others the file itself.
DWORD ErrorFromErrno(int err, DWORD not_found = kErrorFileNotFound) {
  switch (err) {
    case ENOENT:
      return not_found;
    case ENOTDIR:
      return kErrorPathNotFound;
    case EEXIST:
      return kErrorAlreadyExists;
    case ENOTEMPTY:
      return kErrorDirNotEmpty;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrorAccessDenied;
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case ENAMETOOLONG:
      return kErrorInvalidName;
    default:
      return kErrorAccessDenied;
  }
}

// Fills `data` from the entry at `host` without following a link.
bool Describe(const std::string& host, FindData* data) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return false;
  DWORD attributes = 0;
  // A link to a folder carries both the reparse point and the directory attribute; a link whose
  // target is gone or is no folder carries only the first.
  if (S_ISLNK(st.st_mode)) {
    attributes |= kFileAttributeReparsePoint;
    struct stat target;
    if (::stat(host.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
      attributes |= kFileAttributeDirectory;
    }
  } else if (S_ISDIR(st.st_mode)) {
    attributes |= kFileAttributeDirectory;
  } else {
    attributes |= kFileAttributeArchive;
  }
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kFileAttributeReadonly;
  data->attributes = attributes;
  data->last_write_time = ToFileTime(st.st_mtim);
  data->last_access_time = ToFileTime(st.st_atim);
  FILETIME changed = ToFileTime(st.st_ctim);
  // No creation time is read from the host; the earlier of the status change and last write times
  // stands in, so creation never appears later than the last write.
  data->creation_time = Ticks(changed) < Ticks(data->last_write_time)
                            ? changed
                            : data->last_write_time;
  // Folders report size 0 whatever the host says; for a link this is the size of the link itself.
  uint64_t size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint64_t>(st.st_size);
  data->size_high = static_cast<DWORD>(size >> 32);
  data->size_low = static_cast<DWORD>(size & 0xFFFFFFFFu);
  return true;
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// Maps a path and reports the mapping's failure as the last error.
bool Map(std::string_view path, std::string* host) {
  DWORD error = MapPath(path, host);
  if (error != kErrorSuccess) return Fail(error);
  return true;
}

// A write may take fewer bytes than asked, so the rest is offered again until all are written. On
// failure errno is left for the caller to read.
bool WriteAll(int fd, const char* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t put = ::write(fd, bytes + done, size - done);
    if (put < 0) {
      // A signal interrupted the call before it wrote anything; this is no failure.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

}  // namespace

LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
  uint64_t left = Ticks(*a);
  uint64_t right = Ticks(*b);
  return left < right ? -1 : (left > right ? 1 : 0);
}

FindHandle FindFirstFile(std::string_view pattern, FindData* data) {
  if (data == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  // The last component is the pattern; the rest names the folder.
  size_t cut = std::string_view::npos;
  // Looks backwards for the last separator, or for the colon of a drive prefix. "T:\Data\*.txt" is
  // cut at 8 into "T:\Data\" and "*.txt"; "T:*.txt" is cut at 2 into "T:" and "*.txt". Without
  // either, the search is in the current folder.
  for (size_t i = pattern.size(); i > 0; --i) {
    if (IsSeparator(pattern[i - 1]) || (i == 2 && pattern[1] == ':')) {
      cut = i;
      break;
    }
  }
  std::string_view folder = cut == std::string_view::npos ? std::string_view(".")
                                                          : pattern.substr(0, cut);
  std::string_view name_pattern =
      cut == std::string_view::npos ? pattern : pattern.substr(cut);
  // A path that ends in a separator names a folder but no pattern, so nothing can match.
  if (name_pattern.empty()) {
    SetLastError(kErrorFileNotFound);
    return nullptr;
  }
  std::string host;
  if (!Map(folder, &host)) return nullptr;
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) {
    SetLastError(kErrorPathNotFound);
    return nullptr;
  }
  auto search = std::make_unique<FindSearch>();
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name(entry->d_name);
    if (name == "." || name == ".." || !Matches(name_pattern, name)) continue;
    FindData found;
    found.name = std::string(name);
    std::string full = host;
    if (full.empty() || full.back() != '/') full += '/';
    full += found.name;
    if (!Describe(full, &found)) continue;  // vanished meanwhile
    search->matches.push_back(std::move(found));
  }
  ::closedir(dir);
  if (search->matches.empty()) {
    SetLastError(kErrorFileNotFound);
    return nullptr;
  }
  // The host lists entries in no fixed order; sorting by folded name makes results repeatable and
  // independent of ASCII case.
  std::sort(search->matches.begin(), search->matches.end(),
            [](const FindData& a, const FindData& b) {
              return FoldAll(a.name) < FoldAll(b.name);
            });
  *data = search->matches[0];
  // Entry 0 has just been handed out, so FindNextFile goes on from 1.
  search->next = 1;
  // The caller owns the search from here and must end it with FindClose.
  return search.release();
}

bool FindNextFile(FindHandle search, FindData* data) {
  if (search == nullptr || data == nullptr) return Fail(kErrorInvalidHandle);
  // The end of the list is reported as a failure with its own code, which lets callers tell it
  // from a bad handle.
  if (search->next >= search->matches.size()) return Fail(kErrorNoMoreFiles);
  *data = search->matches[search->next++];
  return true;
}

bool FindClose(FindHandle search) {
  if (search == nullptr) return Fail(kErrorInvalidHandle);
  delete search;
  return true;
}

bool CreateDirectory(std::string_view path) {
  std::string host;
  if (!Map(path, &host)) return false;
  if (::mkdir(host.c_str(), 0777) != 0) {
    // Here ENOENT can only concern the folders above the new one, hence the path error.
    return Fail(ErrorFromErrno(errno, kErrorPathNotFound));
  }
  return true;
}

bool RemoveDirectory(std::string_view path) {
  std::string host;
  if (!Map(path, &host)) return false;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno));
  // A link to a folder is removed as a link: unlink takes away the entry and leaves the target
  // folder and its contents alone. Links to anything else are refused as not being folders.
  if (S_ISLNK(st.st_mode)) {
    struct stat target;
    if (::stat(host.c_str(), &target) != 0 || !S_ISDIR(target.st_mode)) {
      return Fail(kErrorDirectory);
    }
    if (::unlink(host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
    return true;
  }
  if (!S_ISDIR(st.st_mode)) return Fail(kErrorDirectory);
  if (::rmdir(host.c_str()) != 0) {
    // POSIX lets rmdir report a folder with contents as EEXIST as well as ENOTEMPTY; the shared
    // table would turn the former into "already exists".
    return Fail(errno == EEXIST ? kErrorDirNotEmpty : ErrorFromErrno(errno));
  }
  return true;
}

bool DeleteFile(std::string_view path) {
  std::string host;
  if (!Map(path, &host)) return false;
  struct stat st;
  // lstat looks at the entry itself, so a link is deleted, not its target, even when that target
  // is a folder.
  if (::lstat(host.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno));
  if (S_ISDIR(st.st_mode)) return Fail(kErrorAccessDenied);
  if (::unlink(host.c_str()) != 0) return Fail(ErrorFromErrno(errno));
  return true;
}

bool CopyFile(std::string_view source, std::string_view target,
              bool fail_if_exists) {
  std::string from;
  std::string to;
  if (!Map(source, &from) || !Map(target, &to)) return false;
  struct stat st;
  // The source is followed through links, so the copy holds the target file's contents; the target
  // path is examined with lstat, so even a dangling link counts as existing.
  if (::stat(from.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno));
  if (!S_ISREG(st.st_mode)) return Fail(kErrorAccessDenied);
  struct stat existing;
  if (::lstat(to.c_str(), &existing) == 0) {
    if (fail_if_exists) return Fail(kErrorFileExists);
    if (S_ISDIR(existing.st_mode)) return Fail(kErrorAccessDenied);
  }
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(ErrorFromErrno(errno));
  // The copy goes to a temporary name beside the target and is renamed into
  // place, so a reader never sees half a file.
  std::string temp = to + ".~copy" + std::to_string(::getpid());
  int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                   st.st_mode & 0777);
  if (out < 0) {
    // errno is saved before close, which may overwrite it. The same holds for the other failures
    // below.
    int err = errno;
    ::close(in);
    return Fail(ErrorFromErrno(err, kErrorPathNotFound));
  }
  char buffer[65536];
  bool ok = true;
  int err = 0;
  while (ok) {
    ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ok = false;
      err = errno;
      break;
    }
    if (got == 0) break;
    if (!WriteAll(out, buffer, static_cast<size_t>(got))) {
      ok = false;
      err = errno;
    }
  }
  ::close(in);
  // Times are set after the last write, because writing would move the modification time again.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  if (ok && ::futimens(out, times) != 0) {
    ok = false;
    err = errno;
  }
  // Some file systems report a failed write only on close, so its result counts too, unless an
  // earlier error is already held.
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && fail_if_exists) {
    // link() refuses an existing target, so a target made meanwhile wins.
    // Where the file system has no hard links, the check above must do.
    if (::link(temp.c_str(), to.c_str()) != 0) {
      err = errno;
      bool no_links = err == EPERM || err == EOPNOTSUPP || err == ENOSYS;
      // The rename consumes the temporary name, so this path returns at once and skips the unlink
      // below.
      if (no_links && ::lstat(to.c_str(), &existing) != 0 &&
          ::rename(temp.c_str(), to.c_str()) == 0) {
        return true;
      }
      ok = false;
    }
    ::unlink(temp.c_str());
    if (!ok) return Fail(err == EEXIST ? kErrorFileExists : ErrorFromErrno(err));
    return true;
  }
  // rename replaces an existing target in one step: readers see the old file or the complete new
  // one.
  if (ok && ::rename(temp.c_str(), to.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  // Whatever step failed, the temporary file is removed and the target is left as it was.
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(ErrorFromErrno(err));
  }
  return true;
}

DWORD GetFileAttributes(std::string_view path) {
  FindData data;
  if (!GetFileAttributesEx(path, &data)) return kInvalidFileAttributes;
  return data.attributes;
}

bool GetFileAttributesEx(std::string_view path, FindData* data) {
  if (data == nullptr) return Fail(kErrorInvalidParameter);
  std::string host;
  if (!Map(path, &host)) return false;
  FindData found;
  // Describe fails only when its lstat does, so errno still holds the reason.
  if (!Describe(host, &found)) return Fail(ErrorFromErrno(errno));
  // The query fills no name; the caller's own is carried over so that the assignment below does
  // not wipe it.
  found.name = std::move(data->name);
  *data = std::move(found);
  return true;
}

bool GetShortPathName(std::string_view path, std::string* short_path) {
  if (short_path == nullptr) return Fail(kErrorInvalidParameter);
  std::string host;
  if (!Map(path, &host)) return false;
  struct stat st;
  // No short form is worked out: once the entry is known to exist, the path is returned as given.
  if (::lstat(host.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno));
  *short_path = std::string(path);
  return true;
}

bool SHGetSpecialFolderPath(int csidl, bool create, std::string* path) {
  if (path == nullptr) return Fail(kErrorInvalidParameter);
  std::string folder;
  switch (csidl) {
    case kCsidlAppData: {
      const char* user = std::getenv("USER");
      folder = std::string("C:\\Users\\") +
               (user != nullptr && user[0] != '\0' ? user : "user") +
               "\\AppData\\Roaming";
      break;
    }
    case kCsidlWindows:
      folder = "C:\\Windows";
      break;
    case kCsidlProgramFilesCommon:
      folder = "C:\\Program Files\\Common Files";
      break;
    default:
      return Fail(kErrorInvalidParameter);
  }
  // Without a root for drive C none of these folders can exist, so this is settled before any is
  // created.
  if (DriveRoot('C').empty()) return Fail(kErrorPathNotFound);
  if (create) {
    // Creates the parents from the top down, starting after "C:\" (3 characters). For "C:\Program
    // Files\Common Files" the loop stops at 16 for "C:\Program Files" and at the end for the whole
    // path.
    for (size_t i = 3; i <= folder.size(); ++i) {
      if (i != folder.size() && folder[i] != '\\') continue;
      // A level that already exists is expected; any other failure ends the call with
      // CreateDirectory's error still set.
      if (!CreateDirectory(folder.substr(0, i)) &&
          GetLastError() != kErrorAlreadyExists) {
        return false;
      }
    }
  }
  // Checked even after creating, since "already exists" above may have meant a plain file of that
  // name.
  DWORD attributes = GetFileAttributes(folder);
  if (attributes == kInvalidFileAttributes ||
      (attributes & kFileAttributeDirectory) == 0) {
    return Fail(kErrorPathNotFound);
  }
  *path = folder;
  return true;
}

}  // namespace platform
