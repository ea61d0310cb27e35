/*
 * Scrambles a UTF-16 text in place by moving its units around and then shifting their values, and
 * undoes both. The shift is the text's own checksum, which travels as the last unit, so
 * unscrambling needs no key. UnscrambleText runs the inverse steps in exactly the reverse order; a
 * change to one side needs its mirror in the other.
 */
#include "server/support/text/text_scrambler.h"

#include <utility>

namespace maravel {
namespace {

// Added to every unit last, so that no scrambled unit is a small number.
constexpr uint16_t kOffset = 62;
constexpr int kRounds = 5;

template <typename Unsigned>
Unsigned Rotate(Unsigned value, bool left, unsigned n) {
  constexpr unsigned kBits = sizeof(Unsigned) * 8;
  n %= kBits;
  // Without this return the other shift would be by the full width, which is undefined for 32
  // bits.
  if (n == 0) return value;
  return left ? static_cast<Unsigned>((value << n) | (value >> (kBits - n)))
              : static_cast<Unsigned>((value >> n) | (value << (kBits - n)));
}

}  // namespace

uint32_t TextChecksum(const std::u16string& text) {
  uint32_t sum = 0;
  for (char16_t unit : text) sum = (sum + unit) % 257;
  return sum;
}

void SwapUnits(std::u16string& text, size_t i, size_t j) { std::swap(text[i], text[j]); }

void SwapPairs(std::u16string& text) {
  const size_t n = text.size();
  for (size_t i = 0; i < n / 2; i += 2) SwapUnits(text, i, i + 1);
}

void SwapHalves(std::u16string& text) {
  const size_t n = text.size();
  // For n = 0 the unsigned n - 1 would wrap and the loop would run far outside the text.
  if (n == 0) return;
  const size_t h = (n - 1) / 2 + 1;
  for (size_t i = 0; i + 1 < h; ++i) SwapUnits(text, i, i + h);
}

void InterleaveSwap(std::u16string& text, bool forwards) {
  const size_t half = text.size() / 2;
  if (forwards) {
    for (size_t i = 0; i < half; ++i) SwapUnits(text, i, 2 * i + 1);
  } else {
    // The swaps overlap, so undoing them needs the opposite order. Testing before the decrement
    // lets the unsigned i reach 0 without wrapping.
    for (size_t i = half; i-- > 0;) SwapUnits(text, i, 2 * i + 1);
  }
}

void AddToAllUnits(std::u16string& text, uint16_t k) {
  for (char16_t& unit : text) unit = static_cast<char16_t>(unit + k);
}

uint16_t Rotate16(uint16_t value, bool left, unsigned n) { return Rotate(value, left, n); }
uint32_t Rotate32(uint32_t value, bool left, unsigned n) { return Rotate(value, left, n); }
uint8_t Rotate8(uint8_t value, bool left, unsigned n) { return Rotate(value, left, n); }

void RotateUnits16(std::u16string&) {}
void RotateUnits32(std::u16string&) {}
void RotateUnits8(std::u16string&) {}

void ScrambleText(std::u16string& text) {
  if (text.empty()) return;
  const uint16_t checksum = static_cast<uint16_t>(TextChecksum(text));
  for (int round = 0; round < kRounds; ++round) {
    SwapPairs(text);
    SwapHalves(text);
  }
  InterleaveSwap(text, false);
  AddToAllUnits(text, checksum);
  text.push_back(static_cast<char16_t>(checksum));
  AddToAllUnits(text, kOffset);
}

void UnscrambleText(std::u16string& text) {
  if (text.size() < 2) return;
  AddToAllUnits(text, static_cast<uint16_t>(-kOffset));
  // Readable only now: the checksum was appended before the offset was added, so it carries the
  // offset but not itself.
  const uint16_t checksum = text.back();
  text.pop_back();
  AddToAllUnits(text, static_cast<uint16_t>(-checksum));
  InterleaveSwap(text, true);
  for (int round = 0; round < kRounds; ++round) {
    SwapHalves(text);
    SwapPairs(text);
  }
}

}  // namespace maravel
