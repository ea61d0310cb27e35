// The dictionary hash: the 16-bit value that places a key in a ".NDH" hash
// index, and where a probe for it starts. Keys are hashed in their stored
// (cp866) form. The compiler and the loaders share these two functions, so a
// dictionary built by one is found by the other.
#ifndef CORE_FRAME_DATA_HASH_KEY_H_
#define CORE_FRAME_DATA_HASH_KEY_H_

#include <cstdint>
#include <string_view>

namespace vesk {

// h := the last byte when the length k is odd, else 0; then for each pair
// i = 1..k/2, h ^= (byte 2i-1 + 256 * byte 2i) rotated left by
// (k/2 - i + 1) mod 16 within 16 bits.
uint16_t HashKey(std::string_view cp866_key);

// The first slot a probe for `hash` visits in a table of `table_size` slots.
// REQUIRES: table_size > 0.
int32_t StartSlotFor(uint16_t hash, int32_t table_size);

// FNV-1a over the text's bytes: the hash of the core's in-memory tables
// (never stored in a file). `h` carries a hash on over further text.
inline uint32_t MemoryHash(std::string_view text, uint32_t h = 2166136261u) {
  for (char ch : text) {
    h ^= static_cast<uint8_t>(ch);
    h *= 16777619u;
  }
  return h;
}

}  // namespace vesk

#endif  // CORE_FRAME_DATA_HASH_KEY_H_
