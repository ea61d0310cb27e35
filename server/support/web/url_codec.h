// Percent-encoding and percent-decoding of text for URLs. The letters A-Z
// and a-z, the digits and the marks - _ ! * ' ( ) are kept; every other byte
// becomes "%" and two lower-case hexadecimal digits. Stateless; any thread.
#ifndef SERVER_SUPPORT_WEB_URL_CODEC_H_
#define SERVER_SUPPORT_WEB_URL_CODEC_H_

#include <string>
#include <string_view>

namespace maravel {

// Every byte that is not kept becomes its escape ("a b" -> "a%20b").
std::string UrlEncodeBytes(std::string_view text);

// Every "%" with two characters after it becomes one byte: each character
// counts 10 up from "a" or "A", else as its distance from "0", and the byte
// is 16 x first + second (modulo 256), so malformed escapes decode without
// complaint. A "%" with fewer than two characters after it stays as written;
// every other byte, "+" included, is copied. A decoded zero byte is kept
// like any other.
std::string UrlDecodeBytes(std::string_view text);

// The same through the process's ANSI code page: a character outside ASCII
// is encoded as its ANSI bytes, and decoded bytes are read in that code page.
// A decoded zero byte becomes U+0000 and the text goes on after it.
std::u16string UrlEncode(std::u16string_view text);
std::u16string UrlDecode(std::u16string_view text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_WEB_URL_CODEC_H_
