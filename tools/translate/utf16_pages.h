// An HTML page in UTF-16 (it starts with a byte-order mark) as the UTF-8
// page the core reads: the UTF-8 byte-order mark first, which settles the
// page's character set for the core over any declaration inside.
#ifndef TOOLS_TRANSLATE_UTF16_PAGES_H_
#define TOOLS_TRANSLATE_UTF16_PAGES_H_

#include <string>
#include <string_view>

#include "tools/translate/input_decoding.h"

namespace translate_tool {

// The whole page *page in UTF-8, in place; false with a message in *error
// for what is not UTF-16.
bool Utf16PageToUtf8(std::string* page, std::string* error);

// The same, block by block.
class Utf16PageDecoder {
 public:
  // The UTF-8 bytes of `block` (`last`: no block follows) in *utf8; false
  // with a message for what is not UTF-16. A surrogate pair cut by the
  // block's end waits for its second half.
  bool Decode(std::string_view block, bool last, std::string* utf8, std::string* error);

 private:
  TextDecoder decoder_{TextDecoder::Encoding::kUtf16};
  std::u16string units_;
  bool started_ = false;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_UTF16_PAGES_H_
