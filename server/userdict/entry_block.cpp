/*
 * Reads and writes the fields of an entry block in place in its byte array. Writing clips the
 * number and length of words to the layout, and reading limits both again, because a block may
 * have been filled from outside bytes.
 */
#include "server/userdict/entry_block.h"

#include <algorithm>
#include <cstring>

namespace maravel {

EntryBlock::EntryBlock() : bytes_{} {}

EntryBlock EntryBlock::FromBytes(const uint8_t* bytes) {
  EntryBlock block;
  std::memcpy(block.bytes_.data(), bytes, kEntryBlockSize);
  return block;
}

int EntryBlock::SlotsInUse() const {
  return std::min(WordCount(), kEntryMaxWords);
}

void EntryBlock::SetWords(const std::vector<std::string>& words) {
  const size_t count = std::min(words.size(), static_cast<size_t>(kEntryMaxWords));
  bytes_[3] = static_cast<uint8_t>(count);
  for (size_t k = 0; k < count; ++k) {
    uint8_t* field = bytes_.data() + kFirstSlotOffset + kEntryWordSlotSize * k;
    // Clears the rest of a longer earlier word and supplies the ending zero, as at most 29 of the
    // 30 bytes are filled. The codes behind the text field stay untouched.
    std::memset(field, 0, kEntryWordFieldSize);
    const size_t length = std::min(words[k].size(), kEntryMaxWordBytes);
    std::memcpy(field, words[k].data(), length);
  }
}

std::string EntryBlock::Word(int k) const {
  const uint8_t* field = bytes_.data() + kFirstSlotOffset + kEntryWordSlotSize * k;
  const void* zero = std::memchr(field, 0, kEntryWordFieldSize);
  const size_t length = zero != nullptr
                            ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - field)
                            : kEntryWordFieldSize;
  return std::string(reinterpret_cast<const char*>(field), length);
}

EntryCodes EntryBlock::Codes() const {
  return EntryCodes::FromBytes(bytes_.data() + kCodesOffset);
}

void EntryBlock::SetCodes(const EntryCodes& codes) {
  std::memcpy(bytes_.data() + kCodesOffset, codes.bytes().data(), kEntryCodeBytes);
}

}  // namespace maravel
