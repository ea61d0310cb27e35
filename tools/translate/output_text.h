// The translation's text as the bytes translate writes: UTF-8 or UTF-16
// from the core's units, and the core's alternatives marks made readable.
#ifndef TOOLS_TRANSLATE_OUTPUT_TEXT_H_
#define TOOLS_TRANSLATE_OUTPUT_TEXT_H_

#include <string>
#include <string_view>

namespace translate_tool {

// Appends `text` to *bytes as UTF-8, or as UTF-16 in the given byte order.
// With `readable` the core's alternatives marks become "{" and "}": U+0003
// and the length unit after it give "{", U+0004 "}". A lone surrogate is
// written as the platform's conversion writes it.
void AppendOutputText(std::u16string_view text, bool readable, bool utf16, bool big_endian,
                      std::string* bytes);

// The core's 8-bit output as the user reads it, block by block: its
// alternatives marks, read by position (0x03 and the two length bytes
// after it, either of which may be 0, then 0x04), become "{" and "}". A
// mark cut by a block's end is finished in the next block.
class ReadableAnsiMarks {
 public:
  // *out (cleared first): `block` with its marks made readable.
  void Convert(std::string_view block, std::string* out);

 private:
  int skip_ = 0;  // length bytes still to pass over
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_OUTPUT_TEXT_H_
