// Fuzz support for the server's targets: fuzzed bytes read as the UTF-16
// text a host would send (little-endian units, an odd last byte dropped).
#ifndef SERVER_SUPPORT_TEXT_FUZZ_TEXT_H_
#define SERVER_SUPPORT_TEXT_FUZZ_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace maravel::fuzz {

inline std::u16string Utf16Units(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  }
  return text;
}

}  // namespace maravel::fuzz

#endif  // SERVER_SUPPORT_TEXT_FUZZ_TEXT_H_
