// A keyless scrambler that turns a wide string into an unreadable one of one
// more unit and back. It hides text from a casual reader; it is no
// protection. Every code unit is an unsigned 16-bit number and every
// addition wraps modulo 65536. All operations work in place and keep no
// state.
#ifndef SERVER_SUPPORT_TEXT_TEXT_SCRAMBLER_H_
#define SERVER_SUPPORT_TEXT_TEXT_SCRAMBLER_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace maravel {

// Scrambles `text` (left alone when empty); the result is one unit longer.
void ScrambleText(std::u16string& text);
// Undoes ScrambleText; a text shorter than two units is left alone. The last
// unit is taken as the checksum and is not verified.
void UnscrambleText(std::u16string& text);

// The scrambler's steps, on a text of length n.
// The sum of all units modulo 257 (0 to 256).
uint32_t TextChecksum(const std::u16string& text);
// Swaps units i and j. REQUIRES: both below the text's length.
void SwapUnits(std::u16string& text, size_t i, size_t j);
// Swaps units i and i + 1 for i = 0, 2, 4, ... while i < n / 2.
void SwapPairs(std::u16string& text);
// With h = (n - 1) / 2 + 1, swaps units i and i + h for i < h - 1.
void SwapHalves(std::u16string& text);
// Swaps units i and 2i + 1 for i < n / 2: upwards from 0 when `forwards`,
// downwards to 0 otherwise. Each direction undoes the other.
void InterleaveSwap(std::u16string& text, bool forwards);
// Adds `k` to every unit.
void AddToAllUnits(std::u16string& text, uint16_t k);

// Rotations by `n` bits (taken modulo the width), to the left when `left`.
uint16_t Rotate16(uint16_t value, bool left, unsigned n);
uint32_t Rotate32(uint32_t value, bool left, unsigned n);
uint8_t Rotate8(uint8_t value, bool left, unsigned n);

// The rotation steps: they leave the text unchanged and take no part in the
// scrambling.
void RotateUnits16(std::u16string& text);
void RotateUnits32(std::u16string& text);
void RotateUnits8(std::u16string& text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_TEXT_TEXT_SCRAMBLER_H_
