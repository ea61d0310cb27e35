// Numbers written as text: the decimal conversions of the core.
//
// Both accept leading blanks, an optional sign and decimal digits; trailing
// blanks (0x20) are ignored. On failure the out value is the 1-based
// position of the first character that cannot belong to the number (one
// past the end when the text ends too early, e.g. "" or "-").
#ifndef CORE_FRAME_IO_NUMBER_TEXT_H_
#define CORE_FRAME_IO_NUMBER_TEXT_H_

#include <cstdint>
#include <string_view>

#include "core/frame/short_string.h"

namespace vesk {

// A signed 32-bit integer; a value out of range fails at the digit that
// makes it overflow.
bool StrToLong(const Text255& text, int32_t* out);

// A real: digits with an optional fraction after "." (at least one digit in
// all) and an optional exponent ("e" or "E", optional sign, digits). A
// value too large for the type fails at its first character.
bool StrToReal(const Text255& text, long double* out);

// Whether `text` is not empty and StrToLong reads it.
bool IsInteger(std::string_view text);

}  // namespace vesk

#endif  // CORE_FRAME_IO_NUMBER_TEXT_H_
