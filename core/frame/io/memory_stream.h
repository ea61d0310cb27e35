// Streams on one global memory block: how memory and clipboard jobs
// exchange documents and how a dictionary index is held in memory.
//
//   MemoryStream          a fixed-size block; reads and writes past its
//                         capacity fail (Status -3 / -4, nothing moved,
//                         Position unchanged); a success resets Status to 0.
//   ReadOnlyMemoryStream  Write is refused (Status -1).
//   GrowingMemoryStream   grows on Write; GetSize is the highest position
//                         written; Truncate empties it.
//   ClipboardWriteStream  grows on Write; Flush publishes the block (text
//                         plus a zero word) on the clipboard.
//   HandOffMemoryStream   grows on Write; Flush hands the block (text plus a
//                         zero word) to the caller's handle variable.
//
// Every stream keeps its block locked from construction until Destroy or a
// handing Flush. Ownership: a block the stream allocated and has not handed
// over is freed by Destroy (also when the job failed); a caller's block
// (OpenHandleReader) is only read and never freed or written.
//
// The growing, clipboard and hand-off writers keep a write error once they
// have one: later successful writes do not clear Status -4, so a torn output
// is never handed over or published. Growth is exactly to the size the write
// needs (no doubling); the block may come back larger.
#ifndef CORE_FRAME_IO_MEMORY_STREAM_H_
#define CORE_FRAME_IO_MEMORY_STREAM_H_

#include <cstdint>

#include "core/frame/io/stream.h"
#include "platform/global_memory.h"

namespace vesk {

// ErrorCode values of OpenClipboardReader (Status is -2 with each).
constexpr int16_t kClipboardListedWithoutData = 3;  // or no memory for the copy
constexpr int16_t kClipboardCannotOpen = 6;
constexpr int16_t kClipboardFormatAbsent = 7;

// Clipboard formats the core publishes specially.
constexpr uint16_t kClipboardText = 1;     // CF_TEXT: gets a CF_LOCALE too
constexpr uint16_t kClipboardLocale = 16;  // CF_LOCALE

class MemoryStream : public Stream {
 public:
  // Allocates a block of `size` bytes with the global-memory `flags` and
  // keeps it locked. Status -2 when the allocation fails (Capacity is still
  // `size`). A negative size is a range violation (RunTimeError 201).
  MemoryStream(uint16_t flags, int32_t size);
  ~MemoryStream() override;

  // Unlocks the block and, when the stream owns it, frees it.
  void Destroy() override;
  int32_t GetPos() override;
  // The capacity.
  int32_t GetSize() override;
  // No bounds test; a read or write at a position outside the block fails.
  void Seek(int32_t position) override;
  void Read(void* buffer, int32_t count) override;
  void Write(const void* buffer, int32_t count) override;
  // Not supported: Status -1.
  void Truncate() override;

  // Copies the whole of block `h` to the start of this block; Position 0.
  // Status -2 when `h` is empty, larger than Capacity or cannot be locked.
  // Capacity is not changed.
  void LoadFromHandle(platform::HGLOBAL h);
  // Reads all of `source` into the block: Status -2 when the source's Status
  // is not 0 or its size exceeds Capacity; else Capacity := the source's
  // size, the source is read from 0, Position 0; Status -2 when that read
  // fails.
  void LoadFromStream(Stream& source);

  int32_t position() const { return position_; }
  int32_t capacity() const { return capacity_; }
  // The block, 0 once handed over or freed.
  platform::HGLOBAL handle() const { return handle_; }
  // The locked block's bytes (capacity() of them), null when not locked.
  uint8_t* data() const { return pointer_; }

 protected:
  // A stream with no block yet (the readers fill it in).
  MemoryStream();

  // Allocates and locks the stream's block; false when that fails.
  bool Allocate(uint16_t flags, int32_t size);
  // The write of the growing types: regrows the block to exactly what the
  // write needs, then writes. A failed growth sets Status -4 and leaves the
  // block as it was. A Status of -4 is kept through later successes.
  void GrowAndWrite(const void* buffer, int32_t count);
  // Unlocks the block (once).
  void UnlockBlock();
  void ReleaseBlock();

  int32_t position_ = 0;
  platform::HGLOBAL handle_ = nullptr;
  uint8_t* pointer_ = nullptr;
  int32_t capacity_ = 0;
  bool owns_block_ = true;
};

class ReadOnlyMemoryStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  // Refused: Status -1.
  void Write(const void* buffer, int32_t count) override;

 private:
  friend StreamPtr<ReadOnlyMemoryStream> OpenClipboardReader(uint32_t format);
  ReadOnlyMemoryStream() = default;
};

class GrowingMemoryStream : public MemoryStream {
 public:
  // A fixed block of `size` bytes; it becomes moveable when it grows.
  explicit GrowingMemoryStream(int32_t size);

  void Flush() override;  // nothing
  // The highest position written.
  int32_t GetSize() override;
  // Back to empty: Position 0, size 0.
  void Truncate() override;
  void Write(const void* buffer, int32_t count) override;

 private:
  int32_t high_water_ = 0;
};

class ClipboardWriteStream : public MemoryStream {
 public:
  // A moveable block of `size` bytes for clipboard `format`. The locale is
  // `language` | 0x400; a language above 0xFFFF is a range violation (201).
  ClipboardWriteStream(uint16_t format, int32_t size, uint32_t language);

  // Only when Status is 0: writes a zero word, then opens and empties the
  // clipboard and sets the block as the data of the format (the clipboard
  // owns it from then on); a CF_TEXT block gets a CF_LOCALE block holding
  // the locale. Status -4 when the clipboard cannot be opened or refuses the
  // block (the stream keeps it, and Destroy frees it).
  void Flush() override;
  void Write(const void* buffer, int32_t count) override;

  uint16_t format() const { return format_; }
  uint16_t locale() const { return locale_; }

 private:
  uint16_t format_;
  uint16_t locale_;
};

class HandOffMemoryStream : public MemoryStream {
 public:
  // Stores 0 through `handle_variable` at once, then allocates a moveable
  // block of `size` bytes. REQUIRES: `handle_variable` outlives the stream.
  HandOffMemoryStream(platform::HGLOBAL* handle_variable, int32_t size);

  // Frees the block unless it was handed over or belongs to the caller.
  void Destroy() override;
  // Only when Status is 0: writes a zero word, stores the block's handle
  // through the handle variable and unlocks it; the caller owns the block
  // from then on. Otherwise the variable keeps its 0.
  void Flush() override;
  void Write(const void* buffer, int32_t count) override;

 private:
  friend StreamPtr<HandOffMemoryStream> OpenHandleReader(platform::HGLOBAL handle);
  HandOffMemoryStream();

  platform::HGLOBAL* handle_variable_;
};

// Null when there is no memory for the object; otherwise test status().
StreamPtr<MemoryStream> NewMemoryStream(uint16_t flags, int32_t size);
StreamPtr<GrowingMemoryStream> NewGrowingMemoryStream(int32_t size);
StreamPtr<ClipboardWriteStream> NewClipboardWriteStream(uint16_t format, int32_t size,
                                                        uint32_t language);
StreamPtr<HandOffMemoryStream> NewHandOffMemoryStream(platform::HGLOBAL* handle_variable,
                                                      int32_t size);

// A read-only stream on a private copy of the clipboard data of `format`.
// Status -2 with ErrorCode 6 when the clipboard cannot be opened, 3 when the
// format is listed but has no data (or there is no memory for the copy), 7
// when the format is absent. Null only when there is no memory for the
// object.
StreamPtr<ReadOnlyMemoryStream> OpenClipboardReader(uint32_t format);

// A stream that reads the caller's block `handle` in place: Status -2 when
// the handle is 0. Destroy unlocks the block and never frees it; Write is
// refused (Status -1) and Flush does nothing, so the caller's block is
// never changed.
StreamPtr<HandOffMemoryStream> OpenHandleReader(platform::HGLOBAL handle);

}  // namespace vesk

#endif  // CORE_FRAME_IO_MEMORY_STREAM_H_
