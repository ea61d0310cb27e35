/*
 * Converts text one character at a time between cp1251, a cp866 form, an upper-case key form and
 * single UTF-16 units. The string functions replace each byte by one byte, so length and positions
 * hold, and since no byte depends on its neighbours the backward loops could run either way. No
 * call reports failure: a character without a counterpart becomes a substitute byte, so some
 * conversions cannot be undone.
 */
#include "core/frame/io/char_conversion.h"

#include "core/frame/io/cp1251_literal.h"

namespace vesk {

namespace {

// A real underscore gives the same byte, so a caller cannot tell the two apart from the result.
constexpr uint8_t kUnmappable = 0x5F;  // '_'

// The designed folding of typographic quotes and dashes; 0 when `unit` is
// not one of them.
uint8_t FoldedPunctuation(char16_t unit) {
  switch (unit) {
    case 0x0082: case 0x008B: case 0x0091: case 0x0092: case 0x009B: case 0x00B4:
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0x2039:
    case 0x203A:
      return 0x27;
    case 0x0084: case 0x0093: case 0x0094: case 0x00AB: case 0x00BB: case 0x201C:
    case 0x201D: case 0x201E: case 0x2033:
      return 0x22;
    case 0x0096: case 0x0097: case 0x00AD:
      return 0x2D;
    default:
      return 0;
  }
}

}  // namespace

Text255 Cp1251To866(const Text255& text) {
  Text255 out = text;
  for (size_t i = out.size(); i-- > 0;) {
    uint8_t ch = out[i];
    if (ch < 0x80) continue;
    if (ch < 0xC0) {
      // Many bytes meet in this one, so the way back cannot restore them: 0xA8 becomes 0xFE, and
      // Cp866To1251 makes that 0x89.
      out.Set(i, 0xFE);
    } else if (ch < 0xF0) {
      out.Set(i, static_cast<uint8_t>(ch - 0x40));
    } else {
      // The lower-case letters are split in cp866, so 0xF0 needs its own offset: it becomes 0xE0,
      // while 0xEF above became 0xAF.
      out.Set(i, static_cast<uint8_t>(ch - 0x10));
    }
  }
  return out;
}

void Cp866To1251(Text255& text) {
  for (size_t i = text.size(); i-- > 0;) {
    uint8_t ch = text[i];
    uint8_t out;
    if (ch < 0x80) {
      continue;
    } else if (ch <= 0xAF) {
      out = static_cast<uint8_t>(ch + 0x40);
    } else if (ch <= 0xDF) {
      out = static_cast<uint8_t>(ch - 0x20);
    } else if (ch <= 0xEF) {
      out = static_cast<uint8_t>(ch + 0x10);
    } else if (ch == 0xF0) {
      out = 0xA8;
    } else if (ch == 0xF1) {
      out = 0xB8;
    } else if (ch == 0xFD) {
      out = 0x85;
    } else if (ch == 0xFE) {
      out = 0x89;
    } else {
      out = kUnmappable;
    }
    text.Set(i, out);
  }
}

Text255 KeyForm(const Text255& text) {
  Text255 out = text;
  for (size_t i = out.size(); i-- > 0;) {
    uint8_t ch = out[i];
    if (ch >= 'a' && ch <= 'z') {
      out.Set(i, static_cast<uint8_t>(ch - 0x20));
    } else if (ch >= 0xC0 && ch <= 0xDF) {
      out.Set(i, static_cast<uint8_t>(ch - 0x40));
    } else if (ch >= 0xE0) {
      // Both cases land on one key byte: 0xE0 - 0x60 and 0xC0 - 0x40 are both 0x80.
      out.Set(i, static_cast<uint8_t>(ch - 0x60));
    }
  }
  return out;
}

uint8_t UnicodeTo1251(char16_t unit) {
  if (unit <= 0x7F) return static_cast<uint8_t>(unit);
  // Folding must come before the table search, which would otherwise find U+2018 there and return
  // its own cp1251 byte.
  if (uint8_t folded = FoldedPunctuation(unit)) return folded;
  if (unit >= 0x0410 && unit <= 0x044F) return static_cast<uint8_t>(unit - 0x0410 + 0xC0);
  for (int i = 0; i < 64; ++i) {
    if (kCp1251Symbols[i] == unit) return static_cast<uint8_t>(0x80 + i);
  }
  return kUnmappable;
}

void LowerCase1251(Text255& text) {
  for (size_t i = text.size(); i-- > 0;) {
    uint8_t ch = text[i];
    if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDF)) {
      text.Set(i, static_cast<uint8_t>(ch + 0x20));
    } else if (ch == 0xA8 || ch == 0xB8) {
      // Both bytes lie outside the main letter run; adding 0x20 to 0xA8 would give 0xC8, a
      // different letter.
      text.Set(i, 0xE5);
    }
  }
}

uint8_t LowerLatin(uint8_t byte) {
  // The range check matters: setting the bit on '[' (0x5B) would give '{' (0x7B).
  return (byte >= 'A' && byte <= 'Z') ? static_cast<uint8_t>(byte | 0x20) : byte;
}

uint8_t UpperLatin(uint8_t byte) {
  return (byte >= 'a' && byte <= 'z') ? static_cast<uint8_t>(byte - 0x20) : byte;
}

}  // namespace vesk
