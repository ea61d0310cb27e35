#include "tools/translate/input_decoding.h"

#include <cstdint>

namespace translate_tool {

namespace {

std::string FinalLineEnd(const std::string& text, size_t unit_bytes, bool big_endian) {
  auto unit_at = [&](size_t from_end) -> uint16_t {
    size_t at = text.size() - from_end * unit_bytes;
    if (unit_bytes == 1) return static_cast<uint8_t>(text[at]);
    uint8_t a = static_cast<uint8_t>(text[at]);
    uint8_t b = static_cast<uint8_t>(text[at + 1]);
    return big_endian ? static_cast<uint16_t>(a << 8 | b) : static_cast<uint16_t>(b << 8 | a);
  };
  size_t units = text.size() / unit_bytes;
  if (units >= 1 && unit_at(1) == '\n') {
    return units >= 2 && unit_at(2) == '\r' ? "\r\n" : "\n";
  }
  return std::string();
}

std::string NulMessage(size_t offset) {
  return "the input holds a NUL character at byte offset " + std::to_string(offset) +
         "; it is no text (remove it, or translate the parts around it)";
}

// The length of the UTF-8 sequence at `at`, or 0 when it is not one.
size_t Utf8SequenceLength(const std::string& text, size_t at, uint32_t* code) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  uint8_t lead = byte(at);
  size_t length;
  uint32_t value;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    value = value << 6 | (byte(at + i) & 0x3F);
  }
  if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
      (length == 4 && (value < 0x10000 || value > 0x10FFFF))) {
    return 0;
  }
  *code = value;
  return length;
}

void PutUnit(std::string* out, uint32_t unit) {
  out->push_back(static_cast<char>(unit & 0xFF));
  out->push_back(static_cast<char>((unit >> 8) & 0xFF));
}

}  // namespace

bool DecodeUtf8Text(const std::string& input, std::string* utf16, InputShape* shape,
                    std::string* error) {
  utf16->clear();
  size_t at = 0;
  if (input.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    shape->byte_order_mark = true;
    at = 3;
  }
  utf16->reserve(2 * (input.size() - at) + 2);
  while (at < input.size()) {
    uint32_t code = 0;
    size_t length = Utf8SequenceLength(input, at, &code);
    if (length == 0) {
      *error = "the input is not UTF-8: invalid byte 0x" +
               std::string(1, "0123456789ABCDEF"[static_cast<uint8_t>(input[at]) >> 4]) +
               std::string(1, "0123456789ABCDEF"[static_cast<uint8_t>(input[at]) & 0xF]) +
               " at byte offset " + std::to_string(at) +
               " (for Windows-1251 text use --format ansi; convert other encodings with iconv)";
      return false;
    }
    if (code == 0) {
      *error = NulMessage(at);
      return false;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      PutUnit(utf16, 0xD800 + (code >> 10));
      PutUnit(utf16, 0xDC00 + (code & 0x3FF));
    } else {
      PutUnit(utf16, code);
    }
    at += length;
  }
  shape->final_line_end = FinalLineEnd(input, 1, false);
  return true;
}

bool DecodeUtf16Text(const std::string& input, std::string* utf16le, InputShape* shape,
                     std::string* error) {
  bool big_endian = false;
  size_t at = 0;
  if (input.size() >= 2) {
    uint8_t a = static_cast<uint8_t>(input[0]);
    uint8_t b = static_cast<uint8_t>(input[1]);
    if ((a == 0xFF && b == 0xFE) || (a == 0xFE && b == 0xFF)) {
      shape->byte_order_mark = true;
      big_endian = a == 0xFE;
      at = 2;
    }
  }
  if (input.size() % 2 != 0) {
    *error = "the input is not UTF-16: its length (" + std::to_string(input.size()) +
             " bytes) is odd; the last byte, at offset " + std::to_string(input.size() - 1) +
             ", belongs to no character";
    return false;
  }
  utf16le->clear();
  utf16le->reserve(input.size() - at + 2);
  for (; at < input.size(); at += 2) {
    char lo = input[at + (big_endian ? 1 : 0)];
    char hi = input[at + (big_endian ? 0 : 1)];
    if (lo == 0 && hi == 0) {
      *error = NulMessage(at);
      return false;
    }
    utf16le->push_back(lo);
    utf16le->push_back(hi);
  }
  shape->final_line_end = FinalLineEnd(input, 2, big_endian);
  return true;
}

bool CheckAnsiText(const std::string& input, InputShape* shape, std::string* error) {
  size_t nul = input.find('\0');
  if (nul != std::string::npos) {
    *error = NulMessage(nul);
    return false;
  }
  shape->final_line_end = FinalLineEnd(input, 1, false);
  return true;
}

}  // namespace translate_tool
