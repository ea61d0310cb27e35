/*
 * Provides Windows-style file handles on top of POSIX descriptors. CreateFile maps the path, opens
 * the descriptor, checks sharing against the other open handles and enters the new handle in one
 * process-wide table; CloseFile takes it out again. The other handle functions look the handle up
 * in that table before they use its descriptor. Sharing modes and byte-range locks exist only as
 * records in the table, guarded by its mutex, so they bind handles of this process alone. Failures
 * answer false or null and leave the reason in the last error.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/path.h"

namespace platform {

// What stands behind a FileHandle. `access` and `share` are kept as given to CreateFile, since
// later opens of the same file are judged against them.
struct OpenFile {
  int fd;
  DWORD access;
  DWORD share;
  // Device and inode together identify the file, so two paths that lead to the same file still
  // meet in the sharing and lock checks.
  dev_t device;
  ino_t inode;
  // Byte ranges this handle has locked: [offset, offset + length).
  std::vector<std::pair<uint64_t, uint64_t>> locks;
};

namespace {

// Every open handle of the process; sharing and range locks are decided
// against it, and a handle is looked up here before it is used.
struct FileTable {
  // Guards `open` and also the `locks` list of every handle in it.
  std::mutex mutex;
  std::unordered_set<OpenFile*> open;
};

FileTable& Table() {
  // Allocated once and never deleted, so the table still works for code that runs while static
  // objects are being destroyed.
  static FileTable* table = new FileTable;
  return *table;
}

DWORD ErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return kErrorFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kErrorPathNotFound;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return kErrorAccessDenied;
    case EEXIST: return kErrorFileExists;
    case EMFILE: case ENFILE: return kErrorTooManyOpenFiles;
    case ENOSPC: case EDQUOT: return kErrorDiskFull;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EINVAL: return kErrorInvalidParameter;
    case EBADF: return kErrorInvalidHandle;
    default: return kErrorInvalidFunction;
  }
}

bool Fail(DWORD error) {
  SetLastError(error);
  return false;
}

// REQUIRES: the table's mutex is held.
bool IsOpen(FileTable& table, FileHandle h) {
  return h != nullptr && table.open.count(h) != 0;
}

// Takes the mutex itself, so it must not be called with the mutex held; code that holds it uses
// IsOpen. The lock is released before the caller goes on.
bool IsLive(FileHandle h) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return IsOpen(table, h);
}

// Whether a new open with `access` and `share` may stand beside `other`.
bool SharingAllows(const OpenFile& other, DWORD access, DWORD share) {
  // The test runs both ways: the new access against the older handle's share, then the older
  // access against the new share. If `other` reads and shares reading only, a new open for writing
  // fails on the second line. kFileShareDelete plays no part.
  if ((access & kGenericRead) && !(other.share & kFileShareRead)) return false;
  if ((access & kGenericWrite) && !(other.share & kFileShareWrite)) return false;
  if ((other.access & kGenericRead) && !(share & kFileShareRead)) return false;
  if ((other.access & kGenericWrite) && !(share & kFileShareWrite)) return false;
  return true;
}

// Stops at UINT64_MAX instead of wrapping: offset 100 with length 50 ends at 150, while offset 100
// with length UINT64_MAX ends at UINT64_MAX.
uint64_t RangeEnd(uint64_t offset, uint64_t length) {
  return length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
}

}  // namespace

FileHandle CreateFile(std::string_view path, DWORD access, DWORD share, DWORD creation) {
  // Refuses unknown access or share bits, a creation value outside the range from kCreateNew to
  // kTruncateExisting, and kTruncateExisting without write access.
  if ((access & ~(kGenericRead | kGenericWrite)) != 0 || creation < kCreateNew ||
      creation > kTruncateExisting ||
      (share & ~(kFileShareRead | kFileShareWrite | kFileShareDelete)) != 0 ||
      (creation == kTruncateExisting && !(access & kGenericWrite))) {
    SetLastError(kErrorInvalidParameter);
    return nullptr;
  }
  std::string host;
  DWORD mapped = MapPath(path, &host);
  if (mapped != kErrorSuccess) {
    SetLastError(mapped);
    return nullptr;
  }

  struct stat st;
  bool exists = stat(host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    SetLastError(kErrorAccessDenied);
    return nullptr;
  }
  if (!exists && (creation == kOpenExisting || creation == kTruncateExisting)) {
    SetLastError(kErrorFileNotFound);
    return nullptr;
  }
  if (exists && creation == kCreateNew) {
    SetLastError(kErrorFileExists);
    return nullptr;
  }

  // Allocated before the open, so running out of memory here cannot leave a newly created file
  // behind.
  auto* file = new (std::nothrow) OpenFile{-1, access, share, 0, 0, {}};
  if (file == nullptr) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }

  bool wants_truncation = creation == kCreateAlways || creation == kTruncateExisting;
  // Truncation happens only after the sharing check below, so the descriptor
  // is opened without O_TRUNC; it needs write permission to cut the file
  // even when the handle itself only reads.
  int flags = O_CLOEXEC;
  if ((access & kGenericWrite) || wants_truncation) {
    // Reading and writing gives O_RDWR and writing alone O_WRONLY. Without write access this
    // branch is reached only to truncate, and then O_RDWR lets the handle read as well.
    flags |= (access & kGenericRead) || !(access & kGenericWrite) ? O_RDWR : O_WRONLY;
  } else {
    flags |= O_RDONLY;
  }
  // O_EXCL makes the open itself fail if the file has appeared since the stat above.
  if (creation == kCreateNew) flags |= O_CREAT | O_EXCL;
  if (creation == kCreateAlways || creation == kOpenAlways) flags |= O_CREAT;

  FileTable& table = Table();
  // Held from the open to the insert, so two opens of one file cannot both pass the sharing check
  // before either is in the table.
  std::lock_guard<std::mutex> lock(table.mutex);
  int fd = open(host.c_str(), flags, 0666);
  if (fd < 0) {
    delete file;
    SetLastError(ErrorFromErrno(errno));
    return nullptr;
  }
  // Fills `st` again from the descriptor, so the identity and size used below belong to the file
  // really opened, even if the path changed after the first stat.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    delete file;
    SetLastError(kErrorAccessDenied);
    return nullptr;
  }
  bool in_use = false;
  for (OpenFile* other : table.open) {
    if (other->device != st.st_dev || other->inode != st.st_ino) continue;
    // Set even when sharing allows the open, because truncation has a stricter rule: any other
    // handle blocks it unless the file is already empty.
    in_use = true;
    if (!SharingAllows(*other, access, share)) {
      close(fd);
      delete file;
      SetLastError(kErrorSharingViolation);
      return nullptr;
    }
  }
  // A file someone holds open is never cut short under them.
  if (wants_truncation && in_use && st.st_size > 0) {
    close(fd);
    delete file;
    SetLastError(kErrorSharingViolation);
    return nullptr;
  }
  if (wants_truncation && st.st_size > 0 && ftruncate(fd, 0) != 0) {
    // Saved first, because close may change errno.
    DWORD error = ErrorFromErrno(errno);
    close(fd);
    delete file;
    SetLastError(error);
    return nullptr;
  }
  file->fd = fd;
  file->device = st.st_dev;
  file->inode = st.st_ino;
  try {
    // The insert may throw when memory runs out; the descriptor and the record are not in the
    // table yet and must be released here.
    table.open.insert(file);
  } catch (...) {
    close(fd);
    delete file;
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // A successful open sets the last error too: with kCreateAlways or kOpenAlways,
  // kErrorAlreadyExists tells the caller that the file was there before.
  SetLastError(exists && (creation == kCreateAlways || creation == kOpenAlways)
                   ? kErrorAlreadyExists
                   : kErrorSuccess);
  return file;
}

bool CloseFile(FileHandle h) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // Looked up before `h` is dereferenced, so null or an unknown handle is refused untouched.
  // Deleting the record also drops the ranges it had locked.
  if (!IsOpen(table, h)) return Fail(kErrorInvalidHandle);
  table.open.erase(h);
  close(h->fd);
  delete h;
  return true;
}

bool ReadFile(FileHandle h, void* buffer, DWORD count, DWORD* done) {
  if (done != nullptr) *done = 0;
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  if (!(h->access & kGenericRead)) return Fail(kErrorAccessDenied);
  auto* out = static_cast<uint8_t*>(buffer);
  DWORD total = 0;
  // Repeats until `count` bytes are in or the file ends. With 10 asked for and 4 left, the first
  // read gives 4, the next gives 0, and the call succeeds with `done` at 4.
  while (total < count) {
    ssize_t n = read(h->fd, out + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Bytes read before the error are still reported.
      if (done != nullptr) *done = total;
      return Fail(errno == EISDIR ? kErrorAccessDenied : kErrorReadFault);
    }
    if (n == 0) break;
    total += static_cast<DWORD>(n);
  }
  if (done != nullptr) *done = total;
  SetLastError(kErrorSuccess);
  return true;
}

bool WriteFile(FileHandle h, const void* buffer, DWORD count, DWORD* done) {
  if (done != nullptr) *done = 0;
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  if (!(h->access & kGenericWrite)) return Fail(kErrorAccessDenied);
  const auto* in = static_cast<const uint8_t*>(buffer);
  DWORD total = 0;
  // A write may take only part of the data, so the rest is offered again from `total` on.
  while (total < count) {
    ssize_t n = write(h->fd, in + total, count - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done != nullptr) *done = total;
      return Fail(errno == ENOSPC || errno == EDQUOT ? kErrorDiskFull : kErrorWriteFault);
    }
    // Without this case a write that keeps taking nothing would loop forever.
    if (n == 0) {
      if (done != nullptr) *done = total;
      return Fail(kErrorDiskFull);
    }
    total += static_cast<DWORD>(n);
  }
  if (done != nullptr) *done = total;
  SetLastError(kErrorSuccess);
  return true;
}

bool SetFilePointer(FileHandle h, int64_t distance, DWORD origin, int64_t* position) {
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  int64_t base = 0;
  if (origin == kFileCurrent) {
    base = lseek(h->fd, 0, SEEK_CUR);
  } else if (origin == kFileEnd) {
    struct stat st;
    if (fstat(h->fd, &st) != 0) return Fail(ErrorFromErrno(errno));
    base = st.st_size;
  } else if (origin != kFileBegin) {
    return Fail(kErrorInvalidParameter);
  }
  // Catches a failed lseek in the kFileCurrent branch, which leaves -1 in `base`.
  if (base < 0) return Fail(ErrorFromErrno(errno));
  // From position 100, a distance of -101 would land at -1 and is refused. The second test
  // subtracts from INT64_MAX so that the check itself cannot overflow.
  if ((distance < 0 && base + distance < 0) ||
      (distance > 0 && base > INT64_MAX - distance)) {
    return Fail(kErrorNegativeSeek);
  }
  off_t result = lseek(h->fd, base + distance, SEEK_SET);
  if (result < 0) return Fail(ErrorFromErrno(errno));
  if (position != nullptr) *position = result;
  return true;
}

bool GetFileSize(FileHandle h, int64_t* size) {
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  struct stat st;
  if (fstat(h->fd, &st) != 0) return Fail(ErrorFromErrno(errno));
  if (size != nullptr) *size = st.st_size;
  return true;
}

namespace {

void FillFileInformation(const struct stat& st, FileInformation* info) {
  // A null `info` is allowed: the callers then only report whether the file could be examined.
  if (info == nullptr) return;
  info->volume = static_cast<uint64_t>(st.st_dev);
  info->index = static_cast<uint64_t>(st.st_ino);
  info->size = static_cast<int64_t>(st.st_size);
  // Seconds and nanoseconds join in one count: 2 s and 5 ns give 2000000005.
  info->last_write_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info->change_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

}  // namespace

bool GetFileInformationByHandle(FileHandle h, FileInformation* info) {
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  struct stat st;
  if (fstat(h->fd, &st) != 0) return Fail(ErrorFromErrno(errno));
  FillFileInformation(st, info);
  return true;
}

// Works from the path without opening the file, so sharing modes do not matter and the table is
// not consulted. Directories are refused, as in CreateFile.
bool GetFileInformationByName(std::string_view path, FileInformation* info) {
  std::string host;
  DWORD mapped = MapPath(path, &host);
  if (mapped != kErrorSuccess) return Fail(mapped);
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(ErrorFromErrno(errno));
  if (S_ISDIR(st.st_mode)) return Fail(kErrorAccessDenied);
  FillFileInformation(st, info);
  return true;
}

// Uses the same scale as `last_write_ns`, nanoseconds since the Unix epoch, so the two can be
// compared.
int64_t CurrentFileTimeNs() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool SetEndOfFile(FileHandle h) {
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  if (!(h->access & kGenericWrite)) return Fail(kErrorAccessDenied);
  off_t here = lseek(h->fd, 0, SEEK_CUR);
  // Cuts the file at the current position, or extends it with zeros when the position lies past
  // the end.
  if (here < 0 || ftruncate(h->fd, here) != 0) return Fail(ErrorFromErrno(errno));
  return true;
}

bool FlushFileBuffers(FileHandle h) {
  if (!IsLive(h)) return Fail(kErrorInvalidHandle);
  // fsync answers EINVAL for descriptors that cannot be synchronized, such as pipes; that counts
  // as success.
  if (fsync(h->fd) != 0 && errno != EINVAL) return Fail(ErrorFromErrno(errno));
  return true;
}

bool LockFile(FileHandle h, uint64_t offset, uint64_t length) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (!IsOpen(table, h)) return Fail(kErrorInvalidHandle);
  uint64_t end = RangeEnd(offset, length);
  if (length > 0) {
    for (OpenFile* other : table.open) {
      // The handle's own locks are not skipped, so it cannot lock a range that overlaps one it
      // already holds.
      if (other->device != h->device || other->inode != h->inode) continue;
      for (const auto& [other_offset, other_length] : other->locks) {
        uint64_t other_end = RangeEnd(other_offset, other_length);
        // Ranges are half-open: [0, 10) and [10, 15) only touch and may both be held, while [0,
        // 10) and [9, 15) conflict.
        if (offset < other_end && other_offset < end) return Fail(kErrorLockViolation);
      }
    }
  }
  try {
    h->locks.emplace_back(offset, length);
  } catch (...) {
    return Fail(kErrorNotEnoughMemory);
  }
  return true;
}

bool UnlockFile(FileHandle h, uint64_t offset, uint64_t length) {
  FileTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  if (!IsOpen(table, h)) return Fail(kErrorInvalidHandle);
  for (auto it = h->locks.begin(); it != h->locks.end(); ++it) {
    // Only the exact pair given to LockFile matches: after locking offset 0 with length 10,
    // unlocking length 5 answers kErrorNotLocked.
    if (it->first == offset && it->second == length) {
      h->locks.erase(it);
      return true;
    }
  }
  return Fail(kErrorNotLocked);
}

}  // namespace platform
