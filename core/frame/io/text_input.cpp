/*
 * Feeds the format readers from one global buffer and holds the markup item a reader has prepared.
 * Readers advance the cursor towards `end`; RefillInput moves the unread tail to the refill base
 * and reads more behind it, and PutBackInput steps the cursor back. A pending item is announced
 * through the token source hook: MakePendingItem points it at NextCharDefault, which answers once
 * and restores the regular reader. The buffer must be set up before bytes can be put back.
 */
#include "core/frame/io/text_input.h"

#include <cstring>
#include <new>

#include "core/frame/io/format_hooks.h"
#include "core/frame/run_time_error.h"

namespace vesk {

TextInput g_text_input;

bool SetUpInputBuffer(size_t front_margin) {
  TextInput& in = g_text_input;
  // The margin must leave at least one byte of room, or a refill could never read anything.
  CheckRange(front_margin < TextInput::kBufferSize);
  in.buffer.reset(new (std::nothrow) uint8_t[TextInput::kBufferSize]);
  if (in.buffer == nullptr) return false;
  in.buffer_start = in.buffer.get() + front_margin;
  in.buffer_end = in.buffer.get() + TextInput::kBufferSize;
  in.cursor = in.buffer_end;
  in.end = in.buffer_end;
  return true;
}

void ReleaseInputBuffer() {
  TextInput& in = g_text_input;
  ClearPendingItem();
  in.buffer.reset();
  in.buffer_start = in.cursor = in.end = in.buffer_end = nullptr;
}

uint8_t* RefillInput() {
  TextInput& in = g_text_input;
  if (in.buffer == nullptr) return nullptr;
  size_t unread = static_cast<size_t>(in.end - in.cursor);
  // Unread bytes that reach into the put-back margin may not fit behind the
  // refill base; they are read first, and the refill waits.
  if (unread >= static_cast<size_t>(in.buffer_end - in.buffer_start)) return in.end;
  // The refill reads into all the room behind the moved tail.
  if (unread > 0 && in.cursor != in.buffer_start) std::memmove(in.buffer_start, in.cursor, unread);
  in.cursor = in.buffer_start;
  in.end = in.buffer_start + unread;
  size_t free = static_cast<size_t>(in.buffer_end - in.end);
  Stream* stream = in.input_stream.get();
  if (stream == nullptr || free == 0) return in.end;
  int64_t left = static_cast<int64_t>(stream->GetSize()) - stream->GetPos();
  if (left <= 0) return in.end;
  size_t count = static_cast<size_t>(left) < free ? static_cast<size_t>(left) : free;
  stream->Read(in.end, static_cast<int32_t>(count));
  if (stream->status() != kStreamOk) {
    SetTextIoState(kTextIoInputFailed);
    return in.end;  // the bytes of a failed read are not trusted
  }
  in.end += count;
  return in.end;
}

int64_t InputPosition() {
  TextInput& in = g_text_input;
  if (in.input_stream == nullptr) return 0;
  int64_t unread = in.cursor != nullptr ? static_cast<int64_t>(in.end - in.cursor) : 0;
  // If 10238 bytes were read and 100 are unread, the position is 10138 before the offset is
  // subtracted.
  return static_cast<int64_t>(in.input_stream->GetPos()) - unread - in.position_offset;
}

void PutBackInput(const uint8_t* bytes, size_t n) {
  TextInput& in = g_text_input;
  CheckRange(in.buffer != nullptr && n <= static_cast<size_t>(in.cursor - in.buffer.get()));
  in.cursor -= n;
  std::memmove(in.cursor, bytes, n);
}

void SetTextIoState(uint16_t state) { g_text_input.text_io_state = state; }

uint8_t NextCharDefault() {
  // Restoring the hook first makes the pushed-back character a one-time answer.
  g_format_hooks.token_source_hook = g_format_hooks.next_char_hook;
  return g_text_input.pushed_back_char;
}

MarkupItem* TakePendingItem() {
  MarkupItem* item = g_text_input.pending_item;
  g_text_input.pending_item = nullptr;
  return item;
}

void MakePendingItem(MarkupItem* item) {
  ClearPendingItem();
  g_text_input.pending_item = item;
  g_text_input.pushed_back_char = kItemPendingChar;
  g_format_hooks.token_source_hook = NextCharDefault;
}

MarkupItem* TakeUnannouncedItem() {
  FormatHooks& hooks = g_format_hooks;
  // The hook shows that the announcement has not been read yet, and the character tells an item
  // from an ordinary pushed-back one. Restoring the hook below keeps the driver from being told of
  // an item that is already taken.
  if (hooks.token_source_hook != NextCharDefault || g_text_input.pushed_back_char != kItemPendingChar ||
      g_text_input.pending_item == nullptr) {
    return nullptr;
  }
  hooks.token_source_hook = hooks.next_char_hook;
  return TakePendingItem();
}

void ClearPendingItem() {
  FreeItems(g_text_input.pending_item);
  g_text_input.pending_item = nullptr;
}

bool HasHighBitChar(std::string_view text) {
  for (char c : text) {
    // Plain char may be signed, in which case an uncast byte would never compare as 0x80 or above.
    if (static_cast<uint8_t>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace vesk
