// Text input of the running job: the input stream, the buffer the formats'
// readers take characters from, the markup item a reader has prepared, the
// one pushed-back character, and the text I/O state that records a failed
// stream during the job.
//
// A format's set-up calls SetUpInputBuffer; its reader then takes bytes at
// `cursor` up to `end` and calls RefillInput when it needs more. The driver
// never calls the stream once per byte.
#ifndef CORE_FRAME_IO_TEXT_INPUT_H_
#define CORE_FRAME_IO_TEXT_INPUT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "core/frame/io/markup_item.h"
#include "core/frame/io/stream.h"

namespace vesk {

// TextIoState values.
constexpr uint16_t kTextIoOk = 0;
constexpr uint16_t kTextIoInputFailed = 1;   // the input stream failed during a refill
constexpr uint16_t kTextIoOutputFailed = 2;  // the output stream failed during a flush

struct TextInput {
  static constexpr size_t kBufferSize = 10240;

  // InputStream and ExtraInputStream: owned by the job, destroyed when it
  // finishes (translation_job.h).
  StreamPtr<> input_stream;
  StreamPtr<> extra_input_stream;

  std::unique_ptr<uint8_t[]> buffer;
  uint8_t* buffer_start = nullptr;  // InputBufferStart: where a refill puts the unread bytes
  uint8_t* cursor = nullptr;        // InputCursor: the next unread byte
  uint8_t* end = nullptr;           // InputEnd: the end of the valid bytes
  uint8_t* buffer_end = nullptr;    // the end of the allocated buffer

  // The input position offset that InputPosition subtracts; 0 after set-up.
  int64_t position_offset = 0;

  uint8_t pushed_back_char = 3;           // PushedBackChar
  MarkupItem* pending_item = nullptr;     // PendingItem (owned until taken)
  uint16_t text_io_state = kTextIoOk;     // TextIoState
};

// The running job's text input.
extern TextInput g_text_input;

// Allocates a buffer of TextInput::kBufferSize bytes of which the first
// `front_margin` stay free in front of the refill base (so that a reader can
// put back what it read after a refill), and sets cursor = end = buffer end
// so that the first read refills. Returns false when memory is short.
bool SetUpInputBuffer(size_t front_margin);

// Frees the buffer and any pending item; cursor, start and end become null.
void ReleaseInputBuffer();

// Moves the unread bytes to the refill base, then reads as many bytes as
// were consumed (at most to the stream's end) behind them. A stream whose
// status is not 0 afterwards sets the text I/O state to 1. Returns the new
// `end`; a refill that reads nothing leaves end = start + unread.
uint8_t* RefillInput();

// Bytes of input consumed: the stream's position less the unread buffered
// bytes and the position offset.
int64_t InputPosition();

// Puts `n` bytes in front of the cursor, so that they are read again. A put
// back that does not fit in front of the cursor is a range violation.
void PutBackInput(const uint8_t* bytes, size_t n);

// SetTextIoState.
void SetTextIoState(uint16_t state);

// NextCharDefault: hands over the pushed-back character after pointing the
// token source back at the format's regular reader.
uint8_t NextCharDefault();

// TakePendingItem: the prepared item, which the caller now owns.
MarkupItem* TakePendingItem();

// Prepares `item` (owned from now on) for the driver: the token source
// answers 3 once (NextCharDefault), and the driver then takes the item.
// An earlier item that was never taken is freed.
void MakePendingItem(MarkupItem* item);

// The item a reader prepared together with the character it returned last,
// taken before the token source announces it (the caller now owns it), so
// that it stays with that character; the announcement is withdrawn. Nil
// when no item waits to be announced.
MarkupItem* TakeUnannouncedItem();

// Forgets the pending item, freeing it when it was never taken.
void ClearPendingItem();

// HasHighBitChar: whether the text holds a byte of 0x80 or above.
bool HasHighBitChar(std::string_view text);

}  // namespace vesk

#endif  // CORE_FRAME_IO_TEXT_INPUT_H_
