/*
 * Converts messages and the values in their bodies to little-endian bytes and back, whatever the
 * byte order of the machine. A message is a fixed header of 23 bytes followed by its body, which a
 * WireWriter can pack and a WireReader unpack. Packed values carry no type tags, so the Gets must
 * come in the order of the Puts. Every Get goes through Take, which holds the bounds check, the
 * read position and the failure flag that later reads obey.
 */
#include "platform/com_wire.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// Lowest byte first: 0x01020304 with size 4 is appended as 04 03 02 01. `size` must not exceed 8,
// since a shift by 64 is undefined.
void AppendUint(std::vector<uint8_t>& bytes, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) {
    bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
}

void StoreUint(uint8_t* at, uint64_t value, int size) {
  for (int i = 0; i < size; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t ReadUint(const uint8_t* at, int size) {
  uint64_t value = 0;
  // Each byte is widened before the shift; left as an int, it could not be shifted by 32 or more.
  for (int i = 0; i < size; ++i) value |= uint64_t{at[i]} << (8 * i);
  return value;
}

}  // namespace

// Offsets are running sums of the field sizes: 0, 1, 5, 13, 15, ending at 23. ParseMessageHeader
// repeats them, so both functions and kMessageHeaderSize must change together.
void EncodeMessageHeader(const Message& message, uint8_t (&header)[kMessageHeaderSize]) {
  header[0] = static_cast<uint8_t>(message.kind);
  StoreUint(header + 1, message.call_id, 4);
  StoreUint(header + 5, message.object_id, 8);
  StoreUint(header + 13, message.slot, 2);
  StoreUint(header + 15, message.logical_thread, 8);
}

bool ParseMessageHeader(const uint8_t (&header)[kMessageHeaderSize], Message* message) {
  const uint8_t kind = header[0];
  // The kinds run from 1 to 5 without a gap, so two comparisons suffice; a kind added after kQuery
  // must move the upper bound. Testing before the first assignment keeps a refused header from
  // half filling `message`.
  if (kind < static_cast<uint8_t>(MessageKind::kCall) ||
      kind > static_cast<uint8_t>(MessageKind::kQuery)) {
    return false;
  }
  message->kind = static_cast<MessageKind>(kind);
  message->call_id = static_cast<uint32_t>(ReadUint(header + 1, 4));
  message->object_id = ReadUint(header + 5, 8);
  message->slot = static_cast<uint16_t>(ReadUint(header + 13, 2));
  message->logical_thread = ReadUint(header + 15, 8);
  return true;
}

std::vector<uint8_t> EncodeMessage(const Message& message) {
  // Sized before the header is written, so the array cast below has its 23 bytes even when the
  // body is empty.
  std::vector<uint8_t> bytes(kMessageHeaderSize + message.body.size());
  EncodeMessageHeader(message, *reinterpret_cast<uint8_t(*)[kMessageHeaderSize]>(bytes.data()));
  std::copy(message.body.begin(), message.body.end(), bytes.begin() + kMessageHeaderSize);
  return bytes;
}

std::optional<Message> ParseMessage(std::span<const uint8_t> bytes) {
  // The lower bound must hold before the cast below. The upper one counts the header too, leaving
  // a body at most 67108864 - 23 bytes.
  if (bytes.size() < kMessageHeaderSize || bytes.size() > kMaxMessageSize) {
    return std::nullopt;
  }
  Message message;
  if (!ParseMessageHeader(*reinterpret_cast<const uint8_t(*)[kMessageHeaderSize]>(bytes.data()),
                          &message)) {
    return std::nullopt;
  }
  message.body.assign(bytes.begin() + kMessageHeaderSize, bytes.end());
  return message;
}

void WireWriter::PutUint32(uint32_t value) { AppendUint(bytes_, value, 4); }
void WireWriter::PutUint64(uint64_t value) { AppendUint(bytes_, value, 8); }

void WireWriter::PutGuid(const GUID& guid) {
  PutUint32(guid.data1);
  AppendUint(bytes_, guid.data2, 2);
  AppendUint(bytes_, guid.data3, 2);
  bytes_.insert(bytes_.end(), guid.data4, guid.data4 + 8);
}

void WireWriter::PutText(const OLECHAR* text, uint32_t length, bool present) {
  // The presence byte keeps null apart from empty: null is the single byte 00, empty is 01 00 00
  // 00 00.
  PutByte(present ? 1 : 0);
  if (!present) return;
  PutUint32(length);
  const size_t start = bytes_.size();
  bytes_.resize(start + size_t{length} * 2);
  uint8_t* out = bytes_.data() + start;
  if constexpr (std::endian::native == std::endian::little) {
    // The characters are already in wire order: one copy for a whole
    // document.
    if (length != 0) std::memcpy(out, text, size_t{length} * 2);
  } else {
    for (uint32_t i = 0; i < length; ++i) {
      out[2 * i] = static_cast<uint8_t>(text[i]);
      out[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
  }
}

void WireWriter::PutBlock(const uint8_t* bytes, uint32_t length) {
  PutUint32(length);
  bytes_.insert(bytes_.end(), bytes, bytes + length);
}

bool WireReader::Take(size_t count, const uint8_t** at) {
  // Compares with what is left instead of adding to the position, because a huge count could wrap
  // the sum. position_ never passes the size, so the subtraction cannot wrap.
  if (!ok_ || count > bytes_.size() - position_) {
    ok_ = false;
    return false;
  }
  *at = bytes_.data() + position_;
  position_ += count;
  return true;
}

bool WireReader::GetByte(uint8_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(1, &at)) return false;
  *value = *at;
  return true;
}

bool WireReader::GetUint32(uint32_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(4, &at)) return false;
  *value = static_cast<uint32_t>(ReadUint(at, 4));
  return true;
}

bool WireReader::GetUint64(uint64_t* value) {
  const uint8_t* at = nullptr;
  if (!Take(8, &at)) return false;
  *value = ReadUint(at, 8);
  return true;
}

bool WireReader::GetGuid(GUID* guid) {
  const uint8_t* at = nullptr;
  if (!Take(16, &at)) return false;
  guid->data1 = static_cast<uint32_t>(ReadUint(at, 4));
  guid->data2 = static_cast<uint16_t>(ReadUint(at + 4, 2));
  guid->data3 = static_cast<uint16_t>(ReadUint(at + 6, 2));
  for (int i = 0; i < 8; ++i) guid->data4[i] = at[8 + i];
  return true;
}

bool WireReader::GetText(std::u16string* text, bool* present) {
  uint8_t flag = 0;
  if (!GetByte(&flag)) return false;
  // Take accepted this byte, so the failure has to be recorded here by hand.
  if (flag > 1) {
    ok_ = false;
    return false;
  }
  *present = flag == 1;
  text->clear();
  if (!*present) return true;
  uint32_t length = 0;
  if (!GetUint32(&length)) return false;
  // Checked before anything is allocated: the length must fit the bytes
  // that are left.
  const uint8_t* at = nullptr;
  if (!Take(size_t{length} * 2, &at)) return false;
  text->resize(length);
  if constexpr (std::endian::native == std::endian::little) {
    if (length != 0) std::memcpy(text->data(), at, size_t{length} * 2);
  } else {
    for (uint32_t i = 0; i < length; ++i) {
      (*text)[i] = static_cast<char16_t>(ReadUint(at + 2 * i, 2));
    }
  }
  return true;
}

// Overwrites *text with null at once and does not free what it held; a caller passing a live BSTR
// must keep another pointer to it.
bool WireReader::GetBstr(BSTR* text) {
  *text = nullptr;
  uint8_t flag = 0;
  if (!GetByte(&flag)) return false;
  if (flag > 1) {
    ok_ = false;
    return false;
  }
  if (flag == 0) return true;
  uint32_t length = 0;
  if (!GetUint32(&length)) return false;
  const uint8_t* at = nullptr;
  if (!Take(size_t{length} * 2, &at)) return false;
  BSTR made = nullptr;
  if constexpr (std::endian::native == std::endian::little) {
    // The units are already in this machine's order.
    made = SysAllocStringFromBytes(at, length);
  } else {
    // A null source allocates room for `length` characters, which the loop then fills unless the
    // allocation failed.
    made = SysAllocStringLen(nullptr, length);
    for (uint32_t i = 0; made != nullptr && i < length; ++i) {
      made[i] = static_cast<char16_t>(ReadUint(at + 2 * i, 2));
    }
  }
  // The bytes were sound: the reader stays good and goes on after them.
  if (made == nullptr) return false;
  *text = made;
  return true;
}

bool WireReader::GetBlock(std::vector<uint8_t>* bytes) {
  uint32_t length = 0;
  if (!GetUint32(&length)) return false;
  // As for a text: the length must fit the bytes that are left.
  const uint8_t* at = nullptr;
  // The length counts bytes, so it is not doubled as for a text. The vector is assigned only after
  // this check and keeps its old contents on failure.
  if (!Take(length, &at)) return false;
  bytes->assign(at, at + length);
  return true;
}

}  // namespace platform
