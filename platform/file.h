// Files opened the Windows way: an access mode, a sharing mode and a
// creation disposition, with the error numbers callers compare (2 not found,
// 3 path not found, 5 access denied, 32 sharing violation, 80 exists).
// Names are Windows-style paths (see platform/path.h).
//
// Sharing is enforced among the handles of this process (where every user
// of a file lives): an open fails with kErrorSharingViolation when it asks
// for access an open handle does not share, or when an open handle has
// access the new open does not share. On top of that, a file that any
// handle holds open is never truncated by a second open (kCreateAlways or
// kTruncateExisting fail with 32), so writing a file onto itself fails
// cleanly and the file is untouched.
//
// Every function sets the last error on failure; all are thread-safe. A
// handle is used by one thread at a time.
#ifndef PLATFORM_FILE_H_
#define PLATFORM_FILE_H_

#include <cstdint>
#include <string_view>

#include "platform/base.h"

namespace platform {

struct OpenFile;
// An open file; null names none.
using FileHandle = OpenFile*;

// Access.
constexpr DWORD kGenericRead = 0x80000000u;
constexpr DWORD kGenericWrite = 0x40000000u;
// Sharing: what other handles may do while this one is open.
constexpr DWORD kFileShareNone = 0;
constexpr DWORD kFileShareRead = 1;
constexpr DWORD kFileShareWrite = 2;
constexpr DWORD kFileShareDelete = 4;
// Creation disposition.
constexpr DWORD kCreateNew = 1;        // fails with 80 when the file exists
constexpr DWORD kCreateAlways = 2;     // creates, or empties an existing file
constexpr DWORD kOpenExisting = 3;     // fails with 2 when missing
constexpr DWORD kOpenAlways = 4;       // opens, or creates a missing file
constexpr DWORD kTruncateExisting = 5; // empties an existing file; 2 when missing
// Seek origins.
constexpr DWORD kFileBegin = 0;
constexpr DWORD kFileCurrent = 1;
constexpr DWORD kFileEnd = 2;

// Opens `path`. Returns null and sets the last error on failure:
// 2 the file is missing, 3 a folder on the way is missing, 5 access denied
// (a folder, a read-only file opened for writing, no permission), 32 a
// sharing violation, 80 kCreateNew of an existing file, 87 a bad mode,
// 123 a bad name. On failure the file is left as it was.
FileHandle CreateFile(std::string_view path, DWORD access, DWORD share,
                      DWORD creation);

// Closes the handle; false (error 6) for a null or closed handle.
bool CloseFile(FileHandle h);

// Closes a file when the scope ends, also by an exception.
class FileCloser {
 public:
  explicit FileCloser(FileHandle file) : file_(file) {}
  ~FileCloser() { CloseFile(file_); }
  FileCloser(const FileCloser&) = delete;
  FileCloser& operator=(const FileCloser&) = delete;

 private:
  FileHandle file_;
};

// Reads up to `count` bytes at the file position into `buffer`; `*done`
// (may be null) gets the number read, which is below `count` only at the
// end of the file. Reading at the end is a success with 0 bytes.
// Fails with 5 when the handle lacks read access.
bool ReadFile(FileHandle h, void* buffer, DWORD count, DWORD* done);

// Writes `count` bytes at the file position; `*done` (may be null) gets the
// number written. Fails with 5 without write access, 112 when the disk is
// full.
bool WriteFile(FileHandle h, const void* buffer, DWORD count, DWORD* done);

// Moves the file position to `distance` from `origin` (kFileBegin,
// kFileCurrent, kFileEnd); `*position` (may be null) gets the new position.
// A position before the start fails with 131; past the end is allowed.
bool SetFilePointer(FileHandle h, int64_t distance, DWORD origin,
                    int64_t* position);

// The file's size in bytes.
bool GetFileSize(FileHandle h, int64_t* size);

// What tells one file, and one state of its contents, from another. Every
// handle on the same file gives the same volume and index. A write changes
// the change time (which no caller can set back), a write that the file
// records also the last write time, most writes the size. Times are in
// nanoseconds since 1970-01-01 UTC, at the resolution of the clock that
// stamps the file system's changes, which may be far coarser.
struct FileInformation {
  uint64_t volume = 0;      // the device the file is on
  uint64_t index = 0;       // the file's number on that device
  int64_t size = 0;
  int64_t last_write_ns = 0;
  int64_t change_ns = 0;    // the last change of contents or attributes
};

// The information of the handle's file.
bool GetFileInformationByHandle(FileHandle h, FileInformation* info);

// The information of the file `path` names, without opening it: false
// with the last error (2 no such file, 3 a folder on the way is missing,
// 5 it is a folder) when there is none to give.
bool GetFileInformationByName(std::string_view path, FileInformation* info);

// The current time on the scale of FileInformation's times.
int64_t CurrentFileTimeNs();

// Cuts (or extends with zeros) the file at the current position.
// Needs write access (5 otherwise).
bool SetEndOfFile(FileHandle h);

// Writes the file's data through to the disk.
bool FlushFileBuffers(FileHandle h);

// Locks `length` bytes from `offset` for this handle alone. Fails with 33
// when a handle of this process (this one included) holds a lock on part of
// the range. Locks go with the handle and end when it is closed; UnlockFile
// names exactly a range that was locked (158 otherwise).
bool LockFile(FileHandle h, uint64_t offset, uint64_t length);
bool UnlockFile(FileHandle h, uint64_t offset, uint64_t length);

}  // namespace platform

#endif  // PLATFORM_FILE_H_
