/*
 * Gives the stream base class its default operations and adds the helpers that work on top of
 * them. Operations a stream type has to supply end in AbstractCall, while Flush, Destroy and the
 * locks succeed without doing anything. ReadClipped and CopyStream are built only from the virtual
 * operations, so they work with each type that overrides those.
 */
#include "core/frame/io/stream.h"

#include <new>

#include "core/frame/run_time_error.h"

namespace vesk {

StreamErrorHookFn StreamErrorHook = nullptr;

void AbstractCall() { RaiseRunTimeError(kAbstractCallError); }

Stream::~Stream() = default;

void Stream::Destroy() {}

void Stream::SetError(int16_t status, int16_t code) {
  // The fields are stored first, so a hook that asks the stream sees the new values.
  status_ = status;
  error_code_ = code;
  if (StreamErrorHook != nullptr) StreamErrorHook(this, status, code);
}

void Stream::Flush() {}
int32_t Stream::GetPos() { AbstractCall(); }
int32_t Stream::GetSize() { AbstractCall(); }
void Stream::Read(void*, int32_t) { AbstractCall(); }
void Stream::Seek(int32_t) { AbstractCall(); }
void Stream::Truncate() { AbstractCall(); }
void Stream::Write(const void*, int32_t) { AbstractCall(); }

void Stream::ReadClipped(void* buffer, int32_t count) {
  CheckRange(count >= 0);
  // The subtraction is done in 64 bits so that it cannot overflow. Size 10, position 4 and count
  // 100 give 6; position 12 gives -2, which becomes 0.
  int64_t left = static_cast<int64_t>(GetSize()) - GetPos();
  if (left < 0) left = 0;
  if (count > left) count = static_cast<int32_t>(left);
  Read(buffer, count);
}

bool Stream::LockStream() { return true; }
bool Stream::UnlockStream() { return true; }

void StreamDeleter::operator()(Stream* stream) const {
  if (stream == nullptr) return;
  // Destroy has to run before delete: inside the base destructor a virtual call no longer reaches
  // the derived type's override.
  stream->Destroy();
  delete stream;
}

int32_t NullStream::GetPos() { return 0; }
int32_t NullStream::GetSize() { return 0; }
void NullStream::Seek(int32_t) {}
void NullStream::Truncate() {}
void NullStream::Write(const void*, int32_t) {}

StreamPtr<NullStream> NewNullStream() {
  return StreamPtr<NullStream>(new (std::nothrow) NullStream);
}

void CopyStream(Stream& destination, Stream& source, int32_t count) {
  constexpr int32_t kPiece = 1024;
  uint8_t buffer[kPiece] = {};  // a failed read leaves zeros, not stale stack bytes
  while (count > 0) {
    int32_t piece = count < kPiece ? count : kPiece;
    source.Read(buffer, piece);
    destination.Write(buffer, piece);
    count -= piece;
  }
}

void WriteZeroWord(Stream& stream) {
  const uint8_t zero[2] = {0, 0};
  stream.Write(zero, 2);
}

}  // namespace vesk
