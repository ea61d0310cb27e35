// Character conversion of the core: cp1251 inside, cp866 in dictionary
// files, UTF-16 in documents, one character at a time. These functions
// decide which characters survive a conversion there and back.
//
// Short-string conversions keep the length of the text; the in-place ones
// change their argument, the others return a converted copy.
//
// UTF-16 and cp1251:
//  - Cp1251ToUnicode gives every byte its real cp1251 character: 0xC0-0xFF
//    are А-я, 0xA8/0xB8 Ё/ё, and 0x80-0xBF the cp1251 symbols and the other
//    Cyrillic letters ("—" for 0x97, "№" for 0xB9, "€" for 0x88); 0x98, which
//    cp1251 leaves unassigned, is U+0098. Bytes below 0x80 are themselves.
//  - UnicodeTo1251 folds the typographic quotes and dashes to ASCII (U+201C
//    and « become '"', U+2019 and ‹ become '\'', U+00AD becomes '-', along
//    with the C1 units 0x82, 0x84, 0x8B, 0x91-0x94, 0x96, 0x97, 0x9B that a
//    cp1252 document misread as Latin-1 would hold); every other character
//    cp1251 holds becomes its own byte, so each byte 0x80-0xFF comes back
//    unchanged unless it is one of the folded quotes, dashes or the soft
//    hyphen (0x82, 0x84, 0x8B, 0x91-0x94, 0x9B, 0xAB, 0xAD, 0xBB).
//  - A unit cp1251 cannot hold becomes '_' (0x5F). That includes the
//    accented Latin letters U+00C0-U+00FF and every other U+0080-U+00FF
//    character outside cp1251: no Latin letter ever turns Cyrillic. A reader
//    that must keep such characters carries them itself, beside the cp1251
//    text, as it carries every other character outside cp1251.
#ifndef CORE_FRAME_IO_CHAR_CONVERSION_H_
#define CORE_FRAME_IO_CHAR_CONVERSION_H_

#include <cstdint>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/short_string.h"

namespace vesk {

// cp1251 to the cp866 form of the dictionary files: bytes below 0x80 stay;
// 0x80-0xBF (every cp1251 symbol, Ё and ё alike) become 0xFE; А-п (0xC0-0xEF)
// become 0x80-0xAF; р-я (0xF0-0xFF) become 0xE0-0xEF.
Text255 Cp1251To866(const Text255& text);

// cp866 back to cp1251, in place: 0x80-0xAF -> А-п; 0xB0-0xDF -> 0x90-0xBF;
// 0xE0-0xEF -> р-я; 0xF0 -> Ё; 0xF1 -> ё; 0xFD -> 0x85; 0xFE -> 0x89;
// 0xF2-0xFC and 0xFF -> '_'.
void Cp866To1251(Text255& text);

// The key form of the new-word index: a-z upper-cased, 0x80-0xBF kept,
// Cyrillic letters as cp866 upper-case letters.
Text255 KeyForm(const Text255& text);

// One UTF-16 unit as a cp1251 byte (see above).
uint8_t UnicodeTo1251(char16_t unit);

// One cp1251 byte as a UTF-16 unit (see above). Inline: writers call it for
// every character.
inline char16_t Cp1251ToUnicode(uint8_t byte) {
  if (byte >= 0xC0) return static_cast<char16_t>(0x0410 + (byte - 0xC0));
  if (byte >= 0x80) return kCp1251Symbols[byte - 0x80];
  return byte;
}

// In place: A-Z -> a-z; А-Я -> а-я; Ё and ё -> е; everything else kept.
void LowerCase1251(Text255& text);

// a-z <-> A-Z for one byte; every other byte unchanged.
uint8_t LowerLatin(uint8_t byte);
uint8_t UpperLatin(uint8_t byte);

}  // namespace vesk

#endif  // CORE_FRAME_IO_CHAR_CONVERSION_H_
