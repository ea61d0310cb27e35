// Conversions between wide strings (UTF-16) and narrow strings (bytes in a
// named code page), and reading a number from a wide string. They report no
// error: a conversion the platform refuses gives an empty string, and a
// character the code page cannot hold becomes '?'.
#ifndef SERVER_SUPPORT_CODEPAGES_TEXT_CONVERSION_H_
#define SERVER_SUPPORT_CODEPAGES_TEXT_CONVERSION_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace maravel {

// The units of `text` before its first U+0000 (all of them when there is
// none). Looks at four units at a time: whole pieces of a document pass
// through here several times per request.
std::u16string_view TextBeforeZero(std::u16string_view text);

// Every unit of `text` in `code_page`, U+0000 units included (as zero bytes
// where the code page maps them so). Never writes a signature.
std::string WideToNarrow(std::u16string_view text, int32_t code_page);

// The bytes of `text` in `code_page` as UTF-16, up to the first zero byte
// (or the first U+0000 the conversion yields). Never skips a signature.
std::u16string NarrowToWide(std::string_view text, int32_t code_page);

// The same two with the process's ANSI code page, asked for on every call.
std::u16string AnsiToWide(std::string_view text);
std::string WideToAnsi(std::u16string_view text);

// Names that become file names or registry value names (user-dictionary
// names and folders) in the 8-bit form the file and registry layers carry:
// UTF-8, so every character of a name stays itself. A unit that UTF-8 cannot
// carry (a lone surrogate) becomes '?', which no file name may hold.
std::string WideToFileName(std::u16string_view text);
std::u16string FileNameToWide(std::string_view text);

// True for 1200 (UTF-16 little-endian) and 1201 (big-endian) only.
bool IsUtf16CodePage(int32_t code_page);

// The decimal number at the start of `text`: leading blanks (ASCII white
// space) skipped, an optional sign, then digits up to the first other
// character. 0 when no digit follows; a value beyond the 32-bit range gives
// the nearest limit.
int32_t WideToInt(std::u16string_view text);

// Does nothing and returns 0.
int32_t NoOperation();

}  // namespace maravel

#endif  // SERVER_SUPPORT_CODEPAGES_TEXT_CONVERSION_H_
