/*
 * Turns a file into decimal items and back, holding the whole file in memory both ways.
 */
#include "server/support/files/binary_text_file.h"

#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/support/files/text_file.h"
#include "server/support/system/scope_timer.h"

namespace maravel {

namespace {

// Items this long or longer are no byte.
constexpr size_t kLongestItem = 10;

}  // namespace

std::u16string ConvertBinaryFileToText(const std::string& path) {
  ScopeTimer timer("ConvertBinaryFileToText");
  const std::vector<char> bytes = ReadFileBytes(path);
  std::u16string text;
  text.reserve(bytes.size() * 3);
  for (char byte : bytes) {
    // The cast to int8_t makes FF read as -1 whether or not plain char is signed.
    for (char digit : std::to_string(static_cast<int8_t>(byte))) text.push_back(static_cast<char16_t>(digit));
    text.push_back(u'X');
  }
  return text;
}

void WriteBinaryTextToFile(const std::string& path, const std::u16string& text) {
  ScopeTimer timer("WriteBinaryTextToFile");
  std::vector<char> bytes;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'X') continue;
    // At most nine characters reach WideToInt, so its limits never come into play. An empty item
    // reads as 0 and still writes a byte; 256 gives 00 and -129 gives 7F.
    if (i - start < kLongestItem) {
      const int32_t value = WideToInt(std::u16string_view(text).substr(start, i - start));
      bytes.push_back(static_cast<char>(value & 0xFF));
    }
    start = i + 1;
  }
  WriteFileBytes(path, bytes);
}

}  // namespace maravel
