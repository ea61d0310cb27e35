// One side of a user-dictionary entry as the outside dictionary server
// stores it: a fixed 372-byte block of up to eight words. The source side
// holds English words in code page 1252, the translation side Russian words
// in code page 1251; the translation side's first word also carries the
// entry's grammar codes (see EntryCodes).
//
// Layout (little-endian, packed; every byte not named here is zero):
//   0        0
//   1        noun semantic type code (translation block only)
//   2        0
//   3        word count, at most 8
//   4 + 46k  word slot k (k = 0..7):
//              +0   30  word text, ending in a zero byte (at most 29 bytes)
//              +30  12  codes (slot 0 of the translation block only)
//              +42   4  0
#ifndef SERVER_USERDICT_ENTRY_BLOCK_H_
#define SERVER_USERDICT_ENTRY_BLOCK_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "server/userdict/entry_codes.h"

namespace maravel {

constexpr size_t kEntryBlockSize = 372;
constexpr size_t kEntryWordSlotSize = 46;
constexpr int kEntryMaxWords = 8;
// The text field of a slot: at most 29 bytes of text and a zero byte.
constexpr size_t kEntryWordFieldSize = 30;
constexpr size_t kEntryMaxWordBytes = kEntryWordFieldSize - 1;

class EntryBlock {
 public:
  // A block of 372 zero bytes.
  EntryBlock();

  // A copy of the 372 bytes at `bytes`; REQUIRES that many readable bytes.
  // Blocks read back from the server are taken as they come: the readers
  // below stay inside the block whatever its word count and texts hold.
  static EntryBlock FromBytes(const uint8_t* bytes);

  const uint8_t* data() const { return bytes_.data(); }
  uint8_t* data() { return bytes_.data(); }

  // Byte 1: the noun semantic type code.
  uint8_t NounType() const { return bytes_[1]; }
  void SetNounType(uint8_t code) { bytes_[1] = code; }

  // Byte 3 as stored (a block from the server may hold more than 8).
  int WordCount() const { return bytes_[3]; }

  // The number of slots a reader visits: the word count, at most 8.
  int SlotsInUse() const;

  // Stores `words` (8-bit texts) into the slots and their number into
  // byte 3. REQUIRES at most 8 words of at most 29 bytes each; the caller
  // checks this (EntryRecord refuses an entry that does not fit).
  void SetWords(const std::vector<std::string>& words);

  // The text of slot `k` (0..7) up to its zero byte, at most 30 bytes.
  std::string Word(int k) const;

  // The 12 code bytes of slot 0 (block offset 34).
  EntryCodes Codes() const;
  void SetCodes(const EntryCodes& codes);

  bool operator==(const EntryBlock& other) const = default;

 private:
  static constexpr size_t kFirstSlotOffset = 4;
  static constexpr size_t kCodesOffset = kFirstSlotOffset + kEntryWordFieldSize;

  std::array<uint8_t, kEntryBlockSize> bytes_;
};

}  // namespace maravel

#endif  // SERVER_USERDICT_ENTRY_BLOCK_H_
