#include "core/frame/data/hash_key.h"

namespace vesk {

namespace {

uint16_t RotateLeft16(uint16_t w, unsigned by) {
  by &= 15;
  if (by == 0) return w;
  return static_cast<uint16_t>((w << by) | (w >> (16 - by)));
}

}  // namespace

uint16_t HashKey(std::string_view cp866_key) {
  size_t k = cp866_key.size();
  size_t m = k / 2;
  auto byte = [&](size_t i) { return static_cast<uint8_t>(cp866_key[i]); };
  uint16_t h = (k % 2 == 1) ? byte(k - 1) : 0;
  for (size_t i = 1; i <= m; ++i) {
    uint16_t w = static_cast<uint16_t>(byte(2 * i - 2) | (byte(2 * i - 1) << 8));
    h ^= RotateLeft16(w, static_cast<unsigned>((m - i + 1) % 16));
  }
  return h;
}

int32_t StartSlotFor(uint16_t hash, int32_t table_size) {
  uint32_t s = (static_cast<uint32_t>(table_size) / 65536u) % 256u;
  // The shifted hash is taken modulo 131072 (2^17) as designed; from a shift
  // of 17 on nothing of it is left.
  uint64_t spread = s >= 17 ? 0 : (static_cast<uint64_t>(hash) << s) % 131072u;
  return static_cast<int32_t>(spread % static_cast<uint64_t>(table_size));
}

}  // namespace vesk
