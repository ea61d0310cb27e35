// The bytes of one call between processes. A connection carries frames: a
// 32-bit little-endian length, then that many bytes of message. A message
// starts with its kind and call number, names the object and method it is
// for and the chain of calls it belongs to, and carries the arguments packed in the order the interface table
// gives them (com_interface_table.h).
//
// Reading never trusts the peer: every length and count is checked against
// the bytes that are there and against kMaxMessageSize, and a message that
// does not parse is refused as a whole (ParseMessage returns nullopt). The
// reader is a plain function over bytes so that it can be tried on any input.
#ifndef PLATFORM_COM_WIRE_H_
#define PLATFORM_COM_WIRE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/bstr.h"
#include "platform/com_base.h"
#include "platform/heap.h"

namespace platform {

// No message is longer than this; a frame announcing more is malformed.
constexpr uint32_t kMaxMessageSize = 64u << 20;

enum class MessageKind : uint8_t {
  kCall = 1,      // a method call on an object the receiver exported
  kReply = 2,     // the answer to the call with the same number
  kRelease = 3,   // the sender drops its one reference to an exported object
  kActivate = 4,  // create an object of a class the receiver serves
  kQuery = 5,     // QueryInterface on an exported object
};

// The bytes of a message body: read from the socket into memory that is not
// zeroed first.
using MessageBytes = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

// One parsed message. `body` is the part after the header: the packed
// arguments of a call, the result and out values of a reply.
struct Message {
  MessageKind kind = MessageKind::kCall;
  uint32_t call_id = 0;
  uint64_t object_id = 0;
  uint16_t slot = 0;
  // The chain of calls the message belongs to (com_remote.h,
  // CurrentLogicalThread); 0 when the sender names none.
  uint64_t logical_thread = 0;
  MessageBytes body;
};

// Size of the header that precedes the body inside a message.
constexpr size_t kMessageHeaderSize = 1 + 4 + 8 + 2 + 8;

// The bytes of `message` without the frame length.
std::vector<uint8_t> EncodeMessage(const Message& message);

// The header of `message` as EncodeMessage writes it, without the body, into
// `header`: what a sender puts before the body when it writes the two
// without joining them first.
void EncodeMessageHeader(const Message& message, uint8_t (&header)[kMessageHeaderSize]);

// Reads a header written by EncodeMessageHeader into `message`, leaving its
// body alone. False, with `message` unchanged, for an unknown kind.
bool ParseMessageHeader(const uint8_t (&header)[kMessageHeaderSize], Message* message);

// Parses the bytes of one message (without the frame length). nullopt when
// they are shorter than a header, name an unknown kind, or exceed
// kMaxMessageSize.
std::optional<Message> ParseMessage(std::span<const uint8_t> bytes);

// Packs values into a message body.
class WireWriter {
 public:
  void PutByte(uint8_t value) { bytes_.push_back(value); }
  void PutUint32(uint32_t value);
  void PutUint64(uint64_t value);
  void PutGuid(const GUID& guid);
  // A BSTR: a presence byte, then the length in characters and the
  // characters (little-endian UTF-16). A null BSTR is absent.
  void PutText(const OLECHAR* text, uint32_t length, bool present);
  // A block of bytes: its length, then the bytes.
  void PutBlock(const uint8_t* bytes, uint32_t length);

  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// Reads values from a message body. Each Get answers false, and reads
// nothing more, once a value runs past the end; a reader that failed once
// stays failed.
class WireReader {
 public:
  explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool GetByte(uint8_t* value);
  bool GetUint32(uint32_t* value);
  bool GetUint64(uint64_t* value);
  bool GetGuid(GUID* guid);
  // A text written by PutText; *present false for a null BSTR.
  bool GetText(std::u16string* text, bool* present);
  // The same text made straight into a new BSTR that the caller frees; null
  // for a null BSTR. False, with nothing made, when the text does not parse
  // or when memory for it is short; in the second case the reader stays
  // good (ok()) and goes on after the text.
  bool GetBstr(BSTR* text);
  // A block written by PutBlock.
  bool GetBlock(std::vector<uint8_t>* bytes);

  // Marks the reader failed, for a value that was read whole but makes no
  // sense where it stands.
  void Fail() { ok_ = false; }

  bool ok() const { return ok_; }
  // True when every byte was read and nothing failed.
  bool AtEnd() const { return ok_ && position_ == bytes_.size(); }

 private:
  bool Take(size_t count, const uint8_t** at);

  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace platform

#endif  // PLATFORM_COM_WIRE_H_
