// The grammar and inflection-pattern codes of a user-dictionary entry, as
// the first word slot of its translation block carries them, and the coders
// between the names the host uses ("Noun", "RequiresGenitive", ...) and the
// code bytes the dictionary server stores.
//
// The 12 code bytes:
//   0..5   grammar codes c0 to c5 (c0 part of speech; c5 is always 0)
//   6..8   pattern code 0: length byte, then up to two 8-bit characters
//   9..11  pattern code 1: the same
#ifndef SERVER_USERDICT_ENTRY_CODES_H_
#define SERVER_USERDICT_ENTRY_CODES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace maravel {

constexpr size_t kEntryCodeBytes = 12;

class EntryCodes {
 public:
  // Twelve zero bytes.
  EntryCodes() : bytes_{} {}

  // A copy of the 12 bytes at `bytes`; REQUIRES that many readable bytes.
  static EntryCodes FromBytes(const uint8_t* bytes);

  // Grammar code c0..c5; REQUIRES 0 <= i < 6.
  uint8_t Grammar(int i) const { return bytes_[i]; }
  void SetGrammar(int i, uint8_t code) { bytes_[i] = code; }

  // Pattern code `slot` (0 or 1) as stored: its length byte and its two
  // character bytes. A length above 2 is what a longer code leaves behind;
  // readers take at most the two bytes.
  uint8_t PatternLength(int slot) const { return bytes_[6 + 3 * slot]; }
  uint8_t PatternByte(int slot, int k) const { return bytes_[7 + 3 * slot + k]; }
  void SetPattern(int slot, uint8_t length, uint8_t first, uint8_t second);

  const std::array<uint8_t, kEntryCodeBytes>& bytes() const { return bytes_; }

  bool operator==(const EntryCodes& other) const = default;

 private:
  std::array<uint8_t, kEntryCodeBytes> bytes_;
};

// Stores `code` (a row code of an inflection table) as pattern code `slot`,
// converted to code page 1251. A code of up to two bytes is stored with its
// length; a longer code, which the two bytes could not give back, is not
// stored at all (the three bytes stay zero, as for an unknown pattern).
void WritePatternCode(EntryCodes& codes, int slot, const std::u16string& code);

// Pattern code `slot` as text: empty for length 0, else its first byte and,
// for a length above 1, its second, read in code page 1251.
std::u16string PatternCodeText(const EntryCodes& codes, int slot);

// Name -> code byte. Unknown names give 0.
uint8_t PartOfSpeechCode(std::u16string_view name);  // "Adjective" gives 'a'
uint8_t GenderCode(std::u16string_view name);        // noun c1: '1'..'4'
uint8_t GenderIndex(std::u16string_view name);       // adjective c2: 0..3
uint8_t RequiresCode(std::u16string_view name);      // '1'..'7'
uint8_t VerbAspectCode(std::u16string_view name);
uint8_t VerbTypeCode(std::u16string_view name);
uint8_t AttributeTypeCode(std::u16string_view name);  // 0, 1 or 2
uint8_t NounTypeCode(std::u16string_view name);       // semantic type

// Code byte -> name. Bytes outside a coder's vocabulary give the empty text,
// except where noted.
std::u16string PartOfSpeechName(uint8_t code);  // every other byte: "Special"
std::u16string GenderName(uint8_t code);        // '5'..'8': "Special"
std::u16string GenderIndexName(uint8_t index);
std::u16string RequiresName(uint8_t code);
std::u16string VerbAspectName(uint8_t code);
std::u16string VerbTypeName(uint8_t code);  // 0: "Simple"
std::u16string AttributeTypeName(uint8_t code);
std::u16string NounTypeName(uint8_t code);

}  // namespace maravel

#endif  // SERVER_USERDICT_ENTRY_CODES_H_
