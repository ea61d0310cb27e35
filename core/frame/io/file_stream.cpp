/*
 * Carries out Stream operations on a platform file handle and turns their failures into two
 * fields: error_code_ holds the system's error, status_ the kind of operation that failed. The
 * constructor opens the file, and the handle stays null when that fails. Seek, Read and Write keep
 * position_ in step with the file pointer, or set it to -1 when it is no longer certain; GetPos
 * then asks the system again. A successful call does not clear an earlier failure from status_, so
 * a caller can test it once after several calls.
 */
#include "core/frame/io/file_stream.h"

#include <new>
#include <string>

#include "core/frame/run_time_error.h"
#include "platform/base.h"

namespace vesk {

namespace {

// Shares no bit with kShareMask, so access and sharing are decoded independently: 0x120 gives
// access 0x100 (read) and sharing 0x20 (others may read).
constexpr uint16_t kAccessMask = 0x1F0F;
constexpr uint16_t kAccessRead = 0x100;
constexpr uint16_t kAccessWrite = 0x101;
constexpr uint16_t kAccessCreate = 0x1202;
constexpr uint16_t kShareMask = 0x70;

// The range LockStream covers: bytes 0 to 0xFFFFFE.
constexpr uint64_t kLockedLength = 0xFFFFFF;

// Keeps the low 15 bits, so the 16-bit result is never negative.
int16_t ErrorCodeOf(platform::DWORD error) {
  return static_cast<int16_t>(error & 0x7FFF);
}

// Positions and sizes are 64-bit inside but reported in 32 bits: a file of 3,000,000,000 bytes
// reports 2,147,483,647.
int32_t Clamp32(int64_t value) {
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

}  // namespace

FileStream::FileStream(const Text255& name, uint16_t mode) {
  platform::DWORD access;
  platform::DWORD creation = platform::kOpenExisting;
  switch (mode & kAccessMask) {
    case kAccessRead:
      access = platform::kGenericRead;
      break;
    case kAccessWrite:
      access = platform::kGenericWrite;
      break;
    case kAccessCreate:
      access = platform::kGenericRead | platform::kGenericWrite;
      creation = platform::kCreateAlways;
      break;
    // The update modes end here: 0x112 and 0x122 both leave 0x102 under the mask. As creation
    // stays kOpenExisting, a missing file is an error and an existing one keeps its contents.
    default:
      access = platform::kGenericRead | platform::kGenericWrite;
      break;
  }
  platform::DWORD share;
  switch (mode & kShareMask) {
    case 0x20: share = platform::kFileShareRead; break;
    case 0x30: share = platform::kFileShareWrite; break;
    case 0x40: share = platform::kFileShareRead | platform::kFileShareWrite; break;
    default: share = platform::kFileShareNone; break;  // 0x10 and anything else
  }
  file_ = platform::CreateFile(name.view(), access, share, creation);
  if (file_ == nullptr) {
    status_ = kStreamInitError;
    error_code_ = ErrorCodeOf(platform::GetLastError());
  }
}

FileStream::~FileStream() { Close(); }

void FileStream::Close() {
  if (file_ != nullptr) {
    platform::CloseFile(file_);
    // The null handle makes a second Close do nothing, so Destroy followed by the destructor
    // closes the file once.
    file_ = nullptr;
  }
}

void FileStream::Destroy() { Close(); }

bool FileStream::GetInformation(platform::FileInformation* info) const {
  return file_ != nullptr && platform::GetFileInformationByHandle(file_, info);
}

int32_t FileStream::GetPos() {
  // The writers ask for the position at every word: it is kept here, and
  // the system is asked only when a failed call left it unknown.
  if (position_ >= 0) return Clamp32(position_);
  int64_t position = 0;
  // A move of 0 bytes from the current place reads the file pointer without changing it. On
  // failure the result is 0 and only error_code_ tells it from a real position 0.
  if (!platform::SetFilePointer(file_, 0, platform::kFileCurrent, &position)) {
    error_code_ = ErrorCodeOf(platform::GetLastError());
    return 0;
  }
  position_ = position;
  return Clamp32(position);
}

int32_t FileStream::GetSize() {
  int64_t size = 0;
  if (!platform::GetFileSize(file_, &size)) {
    error_code_ = ErrorCodeOf(platform::GetLastError());
    return 0;
  }
  return Clamp32(size);
}

void FileStream::Seek(int32_t position) {
  // Forgotten before the call, so a refused move leaves the position unknown and the next GetPos
  // asks the system.
  position_ = -1;
  if (!platform::SetFilePointer(file_, position, platform::kFileBegin, nullptr)) {
    // Only a position before the start can fail; the reads that follow
    // would come from the wrong place, so it counts as a read error.
    error_code_ = ErrorCodeOf(platform::GetLastError());
    status_ = kStreamReadError;
    return;
  }
  position_ = position;
}

void FileStream::Truncate() {
  if (!platform::SetEndOfFile(file_)) {
    error_code_ = ErrorCodeOf(platform::GetLastError());
    status_ = kStreamWriteError;
  }
}

void FileStream::Read(void* buffer, int32_t count) {
  CheckRange(count >= 0);
  platform::DWORD done = 0;
  bool ok = platform::ReadFile(file_, buffer, static_cast<platform::DWORD>(count), &done);
  error_code_ = ok ? 0 : ErrorCodeOf(platform::GetLastError());
  // Runs for a short read too: if 5 of 10 bytes arrive, the position grows by 5, error_code_ is 0
  // and status_ still becomes kStreamReadError.
  Advance(ok, done);
  if (!ok || done < static_cast<platform::DWORD>(count)) status_ = kStreamReadError;
}

void FileStream::Write(const void* buffer, int32_t count) {
  CheckRange(count >= 0);
  platform::DWORD done = 0;
  bool ok = platform::WriteFile(file_, buffer, static_cast<platform::DWORD>(count), &done);
  error_code_ = ok ? 0 : ErrorCodeOf(platform::GetLastError());
  Advance(ok, done);
  if (!ok || done < static_cast<platform::DWORD>(count)) status_ = kStreamWriteError;
}

void FileStream::Advance(bool ok, platform::DWORD done) {
  // A position that was unknown stays unknown even after a success, because there is no start to
  // add `done` to; GetPos or a successful Seek makes it known again.
  if (ok && position_ >= 0) {
    position_ += static_cast<int64_t>(done);
  } else {
    position_ = -1;
  }
}

bool FileStream::LockStream() { return platform::LockFile(file_, 0, kLockedLength); }

bool FileStream::UnlockStream() { return platform::UnlockFile(file_, 0, kLockedLength); }

StreamPtr<FileStream> NewFileStream(const Text255& name, uint16_t mode) {
  // The nothrow form gives null instead of an exception when memory runs out. A failed open still
  // returns an object, with the failure in its status.
  return StreamPtr<FileStream>(new (std::nothrow) FileStream(name, mode));
}

}  // namespace vesk
