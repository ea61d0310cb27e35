/*
 * Turns UTF-16 into UTF-8 behind a UTF-8 byte-order mark, either whole or block by block, where
 * units_ and started_ carry state between calls.
 */
#include "tools/translate/utf16_pages.h"

#include "tools/translate/output_text.h"

namespace translate_tool {

bool Utf16PageToUtf8(std::string* page, std::string* error) {
  std::u16string units;
  InputShape shape;
  bool big_endian = false;
  if (!DecodeUtf16Text(*page, &units, &shape, &big_endian, error)) return false;
  std::string utf8 = "\xEF\xBB\xBF";
  AppendOutputText(units, false, false, false, &utf8);
  page->swap(utf8);
  return true;
}

bool Utf16PageDecoder::Decode(std::string_view block, bool last, std::string* utf8,
                              std::string* error) {
  utf8->clear();
  if (!started_) {
    *utf8 = "\xEF\xBB\xBF";
    // Set before decoding, so the mark goes out once, even if the first block is empty.
    started_ = true;
  }
  if (!decoder_.Decode(block, last, &units_, error)) return false;
  size_t whole = units_.size();
  // Units 0041 D83D give whole = 1: D83D stays in units_ for the next call.
  if (!last && whole > 0 && units_[whole - 1] >= 0xD800 && units_[whole - 1] <= 0xDBFF) --whole;
  AppendOutputText(std::u16string_view(units_).substr(0, whole), false, false, false, utf8);
  units_.erase(0, whole);
  return true;
}

}  // namespace translate_tool
