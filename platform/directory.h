// Folders and whole files: searching a folder with a wildcard pattern,
// creating and removing folders, deleting and copying files, attributes and
// times, and the system's special folders. Names are Windows-style paths
// (platform/path.h), resolved ignoring case.
//
// Symbolic links are never followed by these operations: a search reports a
// link with kFileAttributeReparsePoint (plus kFileAttributeDirectory when it
// leads to a folder), attributes describe the link itself, and deleting or
// removing a link removes only the link. So a walk that does not descend
// into reparse points stays inside the tree it started from.
//
// Every function sets the last error on failure and never throws.
#ifndef PLATFORM_DIRECTORY_H_
#define PLATFORM_DIRECTORY_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

constexpr DWORD kFileAttributeReadonly = 0x0001;
constexpr DWORD kFileAttributeDirectory = 0x0010;
constexpr DWORD kFileAttributeArchive = 0x0020;
constexpr DWORD kFileAttributeReparsePoint = 0x0400;
constexpr DWORD kInvalidFileAttributes = 0xFFFFFFFFu;

// Error numbers of this area besides those of base.h.
constexpr DWORD kErrorDirectory = 267;  // not a folder

// A point in time: 100-nanosecond intervals since 1601-01-01 UTC.
struct FILETIME {
  DWORD low_date_time = 0;
  DWORD high_date_time = 0;
};

// -1, 0 or 1 as `a` is earlier than, equal to or later than `b`.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b);

// What a search or an attribute query reports of one entry. There is no
// separate creation time on this system: it reports the last change of the
// entry's status or content, whichever is earlier.
struct FindData {
  DWORD attributes = 0;
  FILETIME creation_time;
  FILETIME last_access_time;
  FILETIME last_write_time;
  DWORD size_high = 0;
  DWORD size_low = 0;
  std::string name;  // the entry's name as stored, no folder
};

struct FindSearch;
using FindHandle = FindSearch*;

// Starts a search for `pattern`: a folder path followed by a last component
// that may hold '*' (any run of characters) and '?' (one character), matched
// ignoring case; "*.*" matches every name. Entries come in ascending order of
// their names ignoring case; "." and ".." are not reported. Returns the first
// match in *data and a handle for FindNextFile, or null with error
// kErrorFileNotFound (no match) or kErrorPathNotFound (no such folder).
FindHandle FindFirstFile(std::string_view pattern, FindData* data);

// The next match; false with kErrorNoMoreFiles after the last.
bool FindNextFile(FindHandle search, FindData* data);

// Ends a search. False with kErrorInvalidHandle for a null handle.
bool FindClose(FindHandle search);

// Creates one folder. Errors: kErrorAlreadyExists when the name exists,
// kErrorPathNotFound when the parent folder is missing.
bool CreateDirectory(std::string_view path);

// Removes an empty folder (or a link to one). Errors: kErrorDirNotEmpty,
// kErrorFileNotFound, kErrorDirectory for a file.
bool RemoveDirectory(std::string_view path);

// Deletes a file (or a link). Errors: kErrorFileNotFound, kErrorPathNotFound,
// kErrorAccessDenied for a folder.
bool DeleteFile(std::string_view path);

// Copies the content and the last write time of file `source` to `target`.
// With `fail_if_exists`, an existing target fails with kErrorFileExists;
// otherwise it is replaced. The target appears whole or not at all.
bool CopyFile(std::string_view source, std::string_view target,
              bool fail_if_exists);

// The entry's attributes; kInvalidFileAttributes when it does not exist.
DWORD GetFileAttributes(std::string_view path);

// Attributes, times and size of one entry; `data->name` is left alone.
bool GetFileAttributesEx(std::string_view path, FindData* data);

// The short form of a path. Files here have no separate short names, so an
// existing path is its own short form; false with kErrorFileNotFound or
// kErrorPathNotFound otherwise.
bool GetShortPathName(std::string_view path, std::string* short_path);

// Special folders.
constexpr int kCsidlAppData = 26;
constexpr int kCsidlWindows = 36;
constexpr int kCsidlProgramFilesCommon = 43;

// The Windows path of a special folder, on drive C:. With `create`, missing
// folders on the path are created. False with kErrorInvalidParameter for an
// unknown folder, kErrorPathNotFound when drive C: is not configured or (not
// creating) the folder is missing.
bool SHGetSpecialFolderPath(int csidl, bool create, std::string* path);

}  // namespace platform

#endif  // PLATFORM_DIRECTORY_H_
