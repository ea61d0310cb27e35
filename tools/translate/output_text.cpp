/*
 * Turns UTF-16 units into output bytes in one pass, and rewrites the core's marks in 8-bit text
 * that comes in blocks. AppendOutputText first grows the string to an upper bound, writes through
 * a raw pointer and trims the unused tail at the end; it keeps no state between calls.
 * ReadableAnsiMarks does keep state, so one object must see the blocks of one output in order.
 */
#include "tools/translate/output_text.h"

#include <cstdint>
#include <cstring>

#include "platform/code_page.h"

namespace translate_tool {

void AppendOutputText(std::u16string_view text, bool readable, bool utf16, bool big_endian,
                      std::string* bytes) {
  // Written through a pointer into room taken at once: a unit takes at
  // most three bytes (a surrogate pair four for its two units), and a
  // lone surrogate, rare, makes room for itself.
  size_t at = bytes->size();
  size_t room = (utf16 ? 2 : 3) * text.size();
  bytes->resize(at + room);
  char* out = bytes->data() + at;
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    if (readable) {
      if (unit == 3) {
        unit = u'{';
        // Passes over the length unit. With a mark at the text's very end, i runs past the size
        // and the loop just stops.
        ++i;
      } else if (unit == 4) {
        unit = u'}';
      }
    }
    if (utf16) {
      char lo = static_cast<char>(unit & 0xFF);
      char hi = static_cast<char>(unit >> 8);
      *out++ = big_endian ? hi : lo;
      *out++ = big_endian ? lo : hi;
    } else if (unit < 0x80) {
      *out++ = static_cast<char>(unit);
    } else if (unit < 0x800) {
      *out++ = static_cast<char>(0xC0 | (unit >> 6));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // For D83D DE00: 0x3D << 10 is 0xF400, plus 0x200 and 0x10000 gives 0x1F600, written as F0
      // 9F 98 80.
      uint32_t code = 0x10000 + ((static_cast<uint32_t>(unit) - 0xD800) << 10) +
                      (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
      ++i;
      *out++ = static_cast<char>(0xF0 | (code >> 18));
      *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (code & 0x3F));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate: as the platform's conversion writes it.
      char converted[8];
      int n = platform::WideCharToMultiByte(platform::kCpUtf8, 0, &unit, 1, converted,
                                            sizeof converted);
      if (n > 0) {
        // The offset is saved because resize may move the buffer, which would leave `out`
        // dangling.
        size_t written = static_cast<size_t>(out - bytes->data());
        bytes->resize(bytes->size() + static_cast<size_t>(n));
        out = bytes->data() + written;
        std::memcpy(out, converted, static_cast<size_t>(n));
        out += n;
      }
    } else {
      *out++ = static_cast<char>(0xE0 | (unit >> 12));
      *out++ = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      *out++ = static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  bytes->resize(static_cast<size_t>(out - bytes->data()));
}

void ReadableAnsiMarks::Convert(std::string_view block, std::string* out) {
  out->clear();
  for (char c : block) {
    // Tested before the marks, so a length byte of 3 or 4 is not taken for one.
    if (skip_ > 0) {
      --skip_;
    } else if (c == '\x03') {
      out->push_back('{');
      skip_ = 2;
    } else if (c == '\x04') {
      out->push_back('}');
    } else {
      out->push_back(c);
    }
  }
}

}  // namespace translate_tool
