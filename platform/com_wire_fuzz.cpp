// Fuzz target: the cross-process message reader on bytes as they would come
// from a socket: one message parsed, its body read value by value in an
// order the bytes choose, and a parsed message encoded back to the same
// bytes.
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/com_wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace platform;
  std::span<const uint8_t> bytes(data, size);
  std::optional<Message> message = ParseMessage(bytes);
  if (!message) return 0;
  std::vector<uint8_t> encoded = EncodeMessage(*message);
  if (encoded.size() != size || !std::equal(encoded.begin(), encoded.end(), data)) std::abort();

  WireReader reader(message->body);
  for (int n = 0; n < 4096 && reader.ok() && !reader.AtEnd(); ++n) {
    uint8_t kind = 0;
    if (!reader.GetByte(&kind)) break;
    uint32_t u32;
    uint64_t u64;
    GUID guid;
    std::u16string text;
    bool present;
    std::vector<uint8_t> block;
    BSTR made = nullptr;
    switch (kind % 6) {
      case 0: reader.GetUint32(&u32); break;
      case 1: reader.GetUint64(&u64); break;
      case 2: reader.GetGuid(&guid); break;
      case 3: reader.GetText(&text, &present); break;
      case 4: reader.GetBlock(&block); break;
      case 5:
        reader.GetBstr(&made);
        SysFreeString(made);
        break;
    }
  }
  return 0;
}
