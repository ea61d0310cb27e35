// Character classes of UTF-16 text that depend on neither the platform nor a
// locale: letter, letter or digit, punctuation, white space, control and
// digit, over the characters of Unicode 3.0 in the Basic Multilingual Plane,
// and the mirrored counterpart of a bracket-like character for right-to-left
// display. Surrogate units belong to no class. All of it is constant data;
// any thread may call these at any time.
#ifndef SERVER_LANGTABLES_UNICODE_CLASSES_H_
#define SERVER_LANGTABLES_UNICODE_CLASSES_H_

#include <cstdint>

namespace maravel {

// Each predicate tests the UTF-16 unit in the low 16 bits of `character`;
// the higher bits are ignored.

// Letters, from the Alphabetic property, without ordinal indicators, the
// micro sign, modifier letters and a few marks; U+00FF is one, U+00AA not.
bool IsUnicodeAlpha(int32_t character);

// Exactly the letters and the digits.
bool IsUnicodeAlnum(int32_t character);

// The printable ASCII and Latin-1 characters that are neither letters,
// digits nor blanks (symbols included, such as U+00D7 and the soft hyphen),
// and the punctuation of the other scripts.
bool IsUnicodePunct(int32_t character);

// Tab to carriage return, the blank, the no-break and typographic spaces,
// U+200B, the line and paragraph separators and the ideographic space.
bool IsUnicodeSpace(int32_t character);

// The C0 and C1 controls and the format controls (joiners, direction marks,
// the Mongolian vowel separator U+180E, the byte-order mark, ...).
bool IsUnicodeControl(int32_t character);

// The decimal digits of the scripts, the Ethiopic digits one to nine and the
// superscripts one, two and three.
bool IsUnicodeDigit(int32_t character);

// True when `unit` has a mirrored counterpart (an opening bracket its
// closing one and back: U+0028 and U+0029, U+FF5F and U+FF60, ...); then
// stores the counterpart in `*mirror` when `mirror` is not null. For any
// other unit returns false and leaves `*mirror` alone.
bool MirrorBracket(char16_t unit, char16_t* mirror = nullptr);

}  // namespace maravel

#endif  // SERVER_LANGTABLES_UNICODE_CLASSES_H_
