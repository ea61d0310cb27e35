// Stream: the one abstract byte stream through which the core reads and
// writes every document and dictionary file. A stream reports failures in
// its status fields and never throws for a failed transfer; only a call of
// an abstract operation (run-time error 211) or a range violation (201)
// raises RunTimeError.
//
// Lifetime: a stream is made by its type's New... function (null when there
// is no memory), `Destroy` releases what it holds (file, memory block) and
// the owner then deletes the object. StreamPtr does both. Destroy may be
// called more than once; deleting a stream that was not destroyed releases
// its resources as well.
//
// Counts and positions are signed 32-bit byte counts. A negative count is a
// range violation.
#ifndef CORE_FRAME_IO_STREAM_H_
#define CORE_FRAME_IO_STREAM_H_

#include <cstdint>
#include <memory>

namespace vesk {

// Values of Stream::status().
constexpr int16_t kStreamOk = 0;
constexpr int16_t kStreamNotSupported = -1;
constexpr int16_t kStreamInitError = -2;
constexpr int16_t kStreamReadError = -3;
constexpr int16_t kStreamWriteError = -4;

class Stream;

// Called by SetError with (stream, status, code) when not null. Nothing in
// the core sets it.
using StreamErrorHookFn = void (*)(Stream* stream, int16_t status, int16_t code);
extern StreamErrorHookFn StreamErrorHook;

// What every abstract operation runs: raises run-time error 211.
[[noreturn]] void AbstractCall();

class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  virtual ~Stream();

  // Virtual operations, in their fixed slot order (0..11).
  virtual void Destroy();                                  // 0: nothing
  virtual void SetError(int16_t status, int16_t code);     // 1: store, call hook
  virtual void Flush();                                    // 2: nothing
  virtual int32_t GetPos();                                // 3: abstract
  virtual int32_t GetSize();                               // 4: abstract
  virtual void Read(void* buffer, int32_t count);          // 5: abstract
  virtual void Seek(int32_t position);                     // 6: abstract
  virtual void Truncate();                                 // 7: abstract
  virtual void Write(const void* buffer, int32_t count);   // 8: abstract
  // 9: count := min(count, GetSize - GetPos) (never below 0), then Read.
  virtual void ReadClipped(void* buffer, int32_t count);
  virtual bool LockStream();                               // 10: true
  virtual bool UnlockStream();                             // 11: true

  // 0 ok, or one of the negative kStream... values. Set by the failing
  // operation; each stream type says which operations reset it.
  int16_t status() const { return status_; }
  // The operating-system error of the last file operation, or a code of the
  // stream type's own (see memory_stream.h).
  int16_t error_code() const { return error_code_; }

 protected:
  int16_t status_ = kStreamOk;
  int16_t error_code_ = 0;
};

// Destroys, then deletes.
struct StreamDeleter {
  void operator()(Stream* stream) const;
};
template <typename T = Stream>
using StreamPtr = std::unique_ptr<T, StreamDeleter>;

// Discards everything written: GetPos and GetSize are 0; Seek, Truncate and
// Write do nothing; Read is abstract (211). Status and ErrorCode stay 0.
class NullStream : public Stream {
 public:
  int32_t GetPos() override;
  int32_t GetSize() override;
  void Seek(int32_t position) override;
  void Truncate() override;
  void Write(const void* buffer, int32_t count) override;
};

// Null when there is no memory.
StreamPtr<NullStream> NewNullStream();

// Copies `count` bytes from the source's position to the destination's, in
// pieces of at most 1024 bytes (source Read, then destination Write). Does
// not stop on errors: the streams' status fields tell the caller. A count
// of 0 or less does nothing.
void CopyStream(Stream& destination, Stream& source, int32_t count);

// Writes two zero bytes through the stream's Write.
void WriteZeroWord(Stream& stream);

}  // namespace vesk

#endif  // CORE_FRAME_IO_STREAM_H_
