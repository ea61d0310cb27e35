// Input decoding of the translate program: the bytes of a document as the
// core's text formats take them. Every fault of the input is reported with
// its byte offset; nothing is replaced silently.
#ifndef TOOLS_TRANSLATE_INPUT_DECODING_H_
#define TOOLS_TRANSLATE_INPUT_DECODING_H_

#include <string>

namespace translate_tool {

// What decoding learnt of the input, for writing the translation back the
// same way.
struct InputShape {
  bool byte_order_mark = false;  // the input began with one
  std::string final_line_end;    // "\n", "\r\n" or empty: how the text ended
};

// UTF-8 text to UTF-16LE bytes. A byte-order mark is skipped. Returns false
// with a message in `error` for invalid UTF-8 (with the byte offset and a
// hint at the 8-bit format) and for a NUL byte, which would end the text.
bool DecodeUtf8Text(const std::string& input, std::string* utf16, InputShape* shape,
                    std::string* error);

// UTF-16 bytes to UTF-16LE bytes: a little-endian byte-order mark is
// skipped, a big-endian one makes the text big-endian. Returns false with a
// message for an odd length and for a NUL unit.
bool DecodeUtf16Text(const std::string& input, std::string* utf16le, InputShape* shape,
                     std::string* error);

// 8-bit text: false with a message for a NUL byte.
bool CheckAnsiText(const std::string& input, InputShape* shape, std::string* error);

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_INPUT_DECODING_H_
