#include "core/frame/data/hash_key.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(HashKeyTest, GoldenValues) {
  struct Case {
    std::string key;
    uint16_t hash;
  };
  std::string long_key;
  for (int ch = 0x21; ch < 0x21 + 34; ++ch) long_key.push_back(static_cast<char>(ch));
  const Case cases[] = {
      {"", 0x0000},
      {"A", 0x0041},            // the odd last character alone
      {"AB", 0x8482},           // 0x4241 rotated left by 1
      {"abc", 0xC4A1},
      {"abcd", 0x4143},         // pairs rotated by 2 and by 1
      {"stone", 0x0D76},
      {"\xAA\xA0\xAC\xA5\xAD\xEC", 0x4ABC},  // камень in cp866
      {long_key, 0xCC4B},       // 17 pairs: the first rotation wraps to 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(HashKey(c.key), c.hash);
  }
}

TEST(HashKeyTest, StartSlot) {
  EXPECT_EQ(StartSlotFor(0x8482, 1000), 0x8482 % 1000);
  EXPECT_EQ(StartSlotFor(0xFFFF, 7), 0xFFFF % 7);
  // From 65536 slots on the hash is spread: s = 1 doubles it (mod 131072).
  EXPECT_EQ(StartSlotFor(0xFFFF, 70000), (0xFFFF * 2) % 131072 % 70000);
  // Huge tables never shift out of range.
  EXPECT_EQ(StartSlotFor(0x1234, 0x7FFFFFFF), 0);
}

}  // namespace
}  // namespace vesk
