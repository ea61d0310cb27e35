/*
 * Implements streams over one global memory block, kept locked so that reads and writes are plain
 * copies through pointer_. The base class moves bytes at position_ within capacity_, while the
 * growing writers go through GrowAndWrite, which reallocates the block when it is too small. A
 * successful Flush of the clipboard or hand-off writer ends the stream's hold on the block: a zero
 * word is added, the block is unlocked, and its handle is passed on and cleared. Most failures are
 * only recorded in status_, so callers have to test it.
 */
#include "core/frame/io/memory_stream.h"

#include <cstring>
#include <new>

#include "core/frame/run_time_error.h"
#include "platform/clipboard.h"

namespace vesk {

namespace {

// Whether [position, position + count) lies inside a block of `capacity`
// bytes; computed wide so that no sum overflows.
bool FitsIn(int32_t position, int32_t count, int32_t capacity) {
  // Seek accepts any position, so a bad one is caught here. In a block of 100 bytes, position 90
  // with count 20 fails, while position 100 with count 0 fits.
  return position >= 0 &&
         static_cast<int64_t>(position) + count <= static_cast<int64_t>(capacity);
}

}  // namespace

// ---- MemoryStream ----------------------------------------------------------

MemoryStream::MemoryStream() = default;

MemoryStream::MemoryStream(uint16_t flags, int32_t size) {
  CheckRange(size >= 0);
  // When no block is had, pointer_ stays null, which makes later reads and writes fail whatever
  // capacity_ says.
  if (!Allocate(flags, size)) status_ = kStreamInitError;
  // The requested size stands even when the block could not be had; the
  // owner tests Status before using the stream.
  capacity_ = size;
}

MemoryStream::~MemoryStream() { ReleaseBlock(); }

bool MemoryStream::Allocate(uint16_t flags, int32_t size) {
  handle_ = platform::GlobalAlloc(flags, static_cast<size_t>(size));
  if (handle_ == nullptr) return false;
  pointer_ = static_cast<uint8_t*>(platform::GlobalLock(handle_));
  capacity_ = size;
  position_ = 0;
  return true;
}

void MemoryStream::UnlockBlock() {
  // pointer_ doubles as the lock flag: null means there is no lock to undo, so repeated calls
  // unlock only once.
  if (pointer_ == nullptr) return;
  platform::GlobalUnlock(handle_);
  pointer_ = nullptr;
}

void MemoryStream::ReleaseBlock() {
  UnlockBlock();
  // GlobalFree returns null on success, which clears handle_; the destructor running after Destroy
  // then finds nothing to free. A borrowed handle is merely forgotten.
  if (handle_ != nullptr && owns_block_) handle_ = platform::GlobalFree(handle_);
  if (!owns_block_) handle_ = nullptr;
}

void MemoryStream::Destroy() { ReleaseBlock(); }

int32_t MemoryStream::GetPos() { return position_; }

int32_t MemoryStream::GetSize() { return capacity_; }

void MemoryStream::Seek(int32_t position) { position_ = position; }

void MemoryStream::Read(void* buffer, int32_t count) {
  CheckRange(count >= 0);
  if (pointer_ == nullptr || !FitsIn(position_, count, capacity_)) {
    status_ = kStreamReadError;
    return;
  }
  // memcpy must not be given a null pointer even for zero bytes, so an empty read skips it.
  if (count > 0) std::memcpy(buffer, pointer_ + position_, static_cast<size_t>(count));
  position_ += count;
  status_ = kStreamOk;
}

void MemoryStream::Write(const void* buffer, int32_t count) {
  CheckRange(count >= 0);
  if (pointer_ == nullptr || !FitsIn(position_, count, capacity_)) {
    status_ = kStreamWriteError;
    return;
  }
  if (count > 0) std::memcpy(pointer_ + position_, buffer, static_cast<size_t>(count));
  position_ += count;
  status_ = kStreamOk;
}

void MemoryStream::Truncate() { status_ = kStreamNotSupported; }

void MemoryStream::LoadFromHandle(platform::HGLOBAL h) {
  size_t size = platform::GlobalSize(h);
  // GlobalSize also returns 0 when it fails, so an invalid handle is refused together with an
  // empty block.
  if (size == 0 || size > static_cast<size_t>(capacity_) || pointer_ == nullptr) {
    status_ = kStreamInitError;
    return;
  }
  const void* source = platform::GlobalLock(h);
  if (source == nullptr) {
    status_ = kStreamInitError;
    return;
  }
  std::memcpy(pointer_, source, size);
  platform::GlobalUnlock(h);
  position_ = 0;
}

void MemoryStream::LoadFromStream(Stream& source) {
  // The -1 sends a source already in error through the same failure branch as a bad size.
  int32_t size = source.status() == kStreamOk ? source.GetSize() : -1;
  if (size < 0 || size > capacity_ || pointer_ == nullptr) {
    status_ = kStreamInitError;
    return;
  }
  // The stream now ends where the source does; the block itself keeps its allocated size.
  capacity_ = size;
  source.Seek(0);
  source.Read(pointer_, capacity_);
  position_ = 0;
  if (source.status() != kStreamOk) status_ = kStreamInitError;
}

void MemoryStream::GrowAndWrite(const void* buffer, int32_t count) {
  CheckRange(count >= 0);
  // A write error stays: a torn output must never pass for a whole one.
  bool had_write_error = status_ == kStreamWriteError;
  if (handle_ == nullptr || position_ < 0) {
    status_ = kStreamWriteError;
    return;
  }
  // Summed in 64 bits, so a write that would pass INT32_MAX is refused below instead of wrapping.
  int64_t needed = static_cast<int64_t>(position_) + count;
  if (needed > capacity_) {
    if (needed > INT32_MAX) {
      status_ = kStreamWriteError;
      return;
    }
    // The block is unlocked so that it may move while growing; the old address is not used again,
    // and the lock below fetches the new one.
    UnlockBlock();
    platform::HGLOBAL grown = platform::GlobalReAlloc(handle_, static_cast<size_t>(needed),
                                                      platform::kGmemMoveable);
    // A failed GlobalReAlloc leaves the old block valid, so the old handle is kept and locked
    // again with its bytes intact.
    if (grown != nullptr) handle_ = grown;
    pointer_ = static_cast<uint8_t*>(platform::GlobalLock(handle_));
    // The block may be larger than requested; counting the surplus as capacity spares later writes
    // a reallocation.
    size_t size = platform::GlobalSize(handle_);
    capacity_ = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    if (grown == nullptr || pointer_ == nullptr) {
      status_ = kStreamWriteError;
      return;
    }
  }
  // The qualified name calls the base version; a virtual call would come back here through the
  // derived Write and recurse without end.
  MemoryStream::Write(buffer, count);
  // The base Write has just set status_ to kStreamOk if it succeeded, so an earlier error is put
  // back.
  if (had_write_error) status_ = kStreamWriteError;
}

// ---- ReadOnlyMemoryStream ---------------------------------------------------

void ReadOnlyMemoryStream::Write(const void*, int32_t) { status_ = kStreamNotSupported; }

// ---- GrowingMemoryStream ----------------------------------------------------

GrowingMemoryStream::GrowingMemoryStream(int32_t size)
    : MemoryStream(platform::kGmemFixed, size) {}

void GrowingMemoryStream::Flush() {}

int32_t GrowingMemoryStream::GetSize() { return high_water_; }

void GrowingMemoryStream::Truncate() {
  // The block and its capacity stay for reuse, and status_ is untouched, so a write error outlives
  // the truncation.
  Seek(0);
  high_water_ = 0;
}

void GrowingMemoryStream::Write(const void* buffer, int32_t count) {
  GrowAndWrite(buffer, count);
  // Overwriting earlier bytes does not shrink the size: after 10 bytes, Seek(0) and a 4-byte write
  // still leave it at 10.
  if (position_ > high_water_) high_water_ = position_;
}

// ---- ClipboardWriteStream ---------------------------------------------------

ClipboardWriteStream::ClipboardWriteStream(uint16_t format, int32_t size, uint32_t language)
    : MemoryStream(platform::kGmemMoveable, size), format_(format), locale_(0) {
  uint32_t locale = language | 0x400;
  // Tested before the narrowing cast, so an oversized language raises instead of losing its high
  // bits. The base class is already constructed, so its destructor frees the block. A language of
  // 0x19 gives 0x0419.
  CheckRange(locale <= 0xFFFF);
  locale_ = static_cast<uint16_t>(locale);
}

void ClipboardWriteStream::Write(const void* buffer, int32_t count) {
  GrowAndWrite(buffer, count);
}

void ClipboardWriteStream::Flush() {
  if (status_ != kStreamOk || handle_ == nullptr) return;
  WriteZeroWord(*this);
  // The zero word may itself need the block to grow, so the status is tested again before the
  // clipboard is touched.
  if (status_ != kStreamOk) return;
  if (!platform::OpenClipboard()) {
    status_ = kStreamWriteError;
    return;
  }
  platform::EmptyClipboard();
  // The handle is about to change owner, so the stream gives up its lock first.
  UnlockBlock();
  if (platform::SetClipboardData(format_, handle_) != nullptr) {
    handle_ = nullptr;  // the clipboard owns the block now
  } else {
    status_ = kStreamWriteError;
  }
  // The locale block only accompanies text the clipboard has accepted; failing to supply it does
  // not change status_.
  if (format_ == kClipboardText && status_ == kStreamOk) {
    platform::HGLOBAL locale_block = platform::GlobalAlloc(platform::kGmemMoveable, 4);
    if (void* bytes = platform::GlobalLock(locale_block)) {
      uint32_t value = locale_;
      // Low byte first: a locale of 0x0419 is stored as 19 04 00 00.
      uint8_t little_endian[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  0, 0};
      std::memcpy(bytes, little_endian, 4);
      platform::GlobalUnlock(locale_block);
      if (platform::SetClipboardData(kClipboardLocale, locale_block) == nullptr) {
        // The clipboard takes ownership only on success, so a refused block must be freed here.
        platform::GlobalFree(locale_block);
      }
    }
  }
  // Every path after the successful open arrives here, so the clipboard is not left open for other
  // programs.
  platform::CloseClipboard();
  pointer_ = nullptr;
}

// ---- HandOffMemoryStream ----------------------------------------------------

HandOffMemoryStream::HandOffMemoryStream(platform::HGLOBAL* handle_variable, int32_t size)
    : MemoryStream(), handle_variable_(handle_variable) {
  CheckRange(handle_variable != nullptr);
  *handle_variable_ = nullptr;
  CheckRange(size >= 0);
  if (!Allocate(platform::kGmemMoveable, size)) status_ = kStreamInitError;
  capacity_ = size;
}

// With no caller's variable to fill, handle_variable_ points at the stream's own handle_. Clearing
// owns_block_ makes Write and Flush turn away before using it.
HandOffMemoryStream::HandOffMemoryStream() : MemoryStream(), handle_variable_(&handle_) {
  owns_block_ = false;
}

void HandOffMemoryStream::Destroy() { ReleaseBlock(); }

void HandOffMemoryStream::Write(const void* buffer, int32_t count) {
  if (!owns_block_) {
    status_ = kStreamNotSupported;  // the caller's block is only read
    return;
  }
  GrowAndWrite(buffer, count);
}

void HandOffMemoryStream::Flush() {
  if (!owns_block_ || status_ != kStreamOk || handle_ == nullptr) return;
  WriteZeroWord(*this);
  if (status_ != kStreamOk) return;
  UnlockBlock();
  *handle_variable_ = handle_;
  // With handle_ cleared, a second Flush returns early and Destroy cannot free the block the
  // caller now holds.
  handle_ = nullptr;
  owns_block_ = false;  // the caller's now
}

// ---- Factories and readers --------------------------------------------------

StreamPtr<MemoryStream> NewMemoryStream(uint16_t flags, int32_t size) {
  // The nothrow form covers only the object's own memory; a negative size still raises from the
  // constructor.
  return StreamPtr<MemoryStream>(new (std::nothrow) MemoryStream(flags, size));
}

StreamPtr<GrowingMemoryStream> NewGrowingMemoryStream(int32_t size) {
  return StreamPtr<GrowingMemoryStream>(new (std::nothrow) GrowingMemoryStream(size));
}

StreamPtr<ClipboardWriteStream> NewClipboardWriteStream(uint16_t format, int32_t size,
                                                        uint32_t language) {
  return StreamPtr<ClipboardWriteStream>(new (std::nothrow)
                                             ClipboardWriteStream(format, size, language));
}

StreamPtr<HandOffMemoryStream> NewHandOffMemoryStream(platform::HGLOBAL* handle_variable,
                                                      int32_t size) {
  return StreamPtr<HandOffMemoryStream>(new (std::nothrow)
                                            HandOffMemoryStream(handle_variable, size));
}

StreamPtr<ReadOnlyMemoryStream> OpenClipboardReader(uint32_t format) {
  StreamPtr<ReadOnlyMemoryStream> stream(new (std::nothrow) ReadOnlyMemoryStream);
  if (stream == nullptr) return stream;
  if (!platform::OpenClipboard()) {
    stream->status_ = kStreamInitError;
    stream->error_code_ = kClipboardCannotOpen;
    return stream;
  }
  platform::HGLOBAL data = platform::GetClipboardData(format);
  if (data == nullptr) {
    stream->status_ = kStreamInitError;
    stream->error_code_ = platform::IsClipboardFormatAvailable(format)
                              ? kClipboardListedWithoutData
                              : kClipboardFormatAbsent;
  } else {
    size_t size = platform::GlobalSize(data);
    // The size test comes first, so an oversized value never reaches the narrowing cast.
    if (size > INT32_MAX ||
        !stream->Allocate(platform::kGmemFixed, static_cast<int32_t>(size))) {
      stream->status_ = kStreamInitError;
      stream->error_code_ = kClipboardListedWithoutData;
    } else {
      // The clipboard's handle is reliable only while the clipboard is open, so its bytes are
      // copied into the stream's own block before the close below.
      stream->LoadFromHandle(data);
    }
  }
  platform::CloseClipboard();
  return stream;
}

StreamPtr<HandOffMemoryStream> OpenHandleReader(platform::HGLOBAL handle) {
  StreamPtr<HandOffMemoryStream> stream(new (std::nothrow) HandOffMemoryStream);
  if (stream == nullptr) return stream;
  if (handle == nullptr) {
    stream->status_ = kStreamInitError;
    return stream;
  }
  stream->handle_ = handle;
  stream->position_ = 0;
  size_t size = platform::GlobalSize(handle);
  // A block carries no text length, so the capacity is the whole block, including a closing zero
  // word and any surplus from the allocation.
  stream->capacity_ = size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
  stream->pointer_ = static_cast<uint8_t*>(platform::GlobalLock(handle));
  if (stream->pointer_ == nullptr) stream->status_ = kStreamInitError;
  return stream;
}

}  // namespace vesk
