/*
 * Percent-encodes and decodes text a byte at a time. The wide forms convert to ANSI bytes, run the
 * byte form and convert back, so an escape stands for a byte of that conversion and not for a
 * UTF-16 unit.
 */
#include "server/support/web/url_codec.h"

#include "server/support/codepages/text_conversion.h"

namespace maravel {
namespace {

bool IsKept(unsigned char byte) {
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
      (byte >= '0' && byte <= '9')) {
    return true;
  }
  switch (byte) {
    case '-': case '_': case '!': case '*': case '\'': case '(': case ')':
      return true;
    default:
      return false;
  }
}

int EscapeDigitValue(unsigned char c) {
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return c - '0';
}

}  // namespace

std::string UrlEncodeBytes(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string encoded;
  encoded.reserve(2 * text.size());
  for (char c : text) {
    // Unsigned, so that a byte such as 0xE9 shifts to digit 14 and is written "%e9"; a negative
    // char would index before the digits.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (IsKept(byte)) {
      encoded.push_back(c);
    } else {
      encoded.push_back('%');
      encoded.push_back(kDigits[byte >> 4]);
      encoded.push_back(kDigits[byte & 0x0F]);
    }
  }
  return encoded;
}

std::string UrlDecodeBytes(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A "%" with fewer than two bytes after it is copied as it stands, so a final "%4" stays "%4".
    if (text[i] != '%' || i + 2 >= text.size()) {
      decoded.push_back(text[i]);
      continue;
    }
    const int high = EscapeDigitValue(static_cast<unsigned char>(text[i + 1]));
    const int low = EscapeDigitValue(static_cast<unsigned char>(text[i + 2]));
    // For "%2f" the digits are 2 and 15, and 16 * 2 + 15 = 47 is "/".
    decoded.push_back(static_cast<char>((16 * high + low) & 0xFF));
    i += 2;
  }
  return decoded;
}

std::u16string UrlEncode(std::u16string_view text) {
  return AnsiToWide(UrlEncodeBytes(WideToAnsi(text)));
}

std::u16string UrlDecode(std::u16string_view text) {
  const std::string bytes = UrlDecodeBytes(WideToAnsi(text));
  // The conversion stops at a zero byte, so each run between zero bytes is
  // converted by itself.
  std::u16string decoded;
  size_t start = 0;
  for (;;) {
    const size_t zero = bytes.find('\0', start);
    // When no zero byte is left, `zero` is npos and the count exceeds what remains, so substr
    // stops at the end. A final zero byte leaves start equal to the size, which gives an empty
    // run.
    decoded.append(AnsiToWide(std::string_view(bytes).substr(start, zero - start)));
    if (zero == std::string::npos) break;
    decoded.push_back(u'\0');
    start = zero + 1;
  }
  return decoded;
}

}  // namespace maravel
