// FileStream: a Stream on a file, opened by a 16-bit mode word that names
// the access and the sharing the core wants:
//   access  (mode & 0x1F0F): 0x100 read; 0x101 write; 0x1202 create (an
//           existing file is emptied, a missing one created; read and
//           write); any other value read and write of an existing file.
//   sharing (mode & 0x70):   0x10 exclusive; 0x20 others may read; 0x30
//           others may write; 0x40 others may read and write; any other
//           value exclusive.
// A file held open for reading is never emptied or opened for writing
// against its sharing: such an open fails with ErrorCode 32 and the file is
// untouched.
#ifndef CORE_FRAME_IO_FILE_STREAM_H_
#define CORE_FRAME_IO_FILE_STREAM_H_

#include <cstdint>

#include "core/frame/io/stream.h"
#include "core/frame/short_string.h"
#include "platform/file.h"

namespace vesk {

// Modes the core uses.
constexpr uint16_t kFileModeReadDenyWrite = 0x120;    // source of a file job
constexpr uint16_t kFileModeReadDenyNone = 0x140;     // dictionaries, indexes
constexpr uint16_t kFileModeCreateExclusive = 0x1202; // target of a file job
constexpr uint16_t kFileModeUpdateExclusive = 0x112;  // new-word B-tree index
constexpr uint16_t kFileModeUpdateDenyWrite = 0x122;  // new-word data file

class FileStream : public Stream {
 public:
  // Opens `name` (a Windows-style path). Status 0 on success; on failure
  // Status -2 and ErrorCode the operating-system error (2 not found, 3 path
  // not found, 5 access denied or a folder, 32 sharing violation, ...).
  FileStream(const Text255& name, uint16_t mode);
  ~FileStream() override;

  // Closes the file.
  void Destroy() override;
  int32_t GetPos() override;
  int32_t GetSize() override;
  // A position before the start sets Status -3 (the reads that follow
  // would come from the wrong place).
  void Seek(int32_t position) override;
  // Cuts the file at the current position; Status -4 when that fails.
  void Truncate() override;
  // Reads `count` bytes. ErrorCode := the operating-system error (0 when
  // none); Status := -3 on an error or when fewer than `count` bytes were
  // read. A success leaves Status as it was.
  void Read(void* buffer, int32_t count) override;
  // Writes `count` bytes; as Read, with Status -4.
  void Write(const void* buffer, int32_t count) override;
  // Lock / unlock bytes 0..0xFFFFFE of the file; whether the platform agreed.
  bool LockStream() override;
  bool UnlockStream() override;

  bool is_open() const { return file_ != nullptr; }
  // What tells the open file and its present contents apart from others
  // (platform::GetFileInformationByHandle); false when the stream is not
  // open or the system does not answer. Status is left as it was.
  bool GetInformation(platform::FileInformation* info) const;

 private:
  void Close();
  // Follows the file pointer over a read or write of `done` bytes.
  void Advance(bool ok, platform::DWORD done);

  platform::FileHandle file_ = nullptr;
  int64_t position_ = -1;  // the file pointer; -1 when not known
};

// Null when there is no memory for the object; otherwise test status().
StreamPtr<FileStream> NewFileStream(const Text255& name, uint16_t mode);

}  // namespace vesk

#endif  // CORE_FRAME_IO_FILE_STREAM_H_
