#include "server/support/files/binary_text_file.h"

#include <string>
#include <vector>

#include "platform/file.h"
#include "server/support/codepages/text_conversion.h"
#include "server/support/files/text_file.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/system/scope_timer.h"

namespace maravel {

namespace {

// Items this long or longer are no byte.
constexpr size_t kLongestItem = 10;

}  // namespace

std::u16string ConvertBinaryFileToText(const std::string& path) {
  ScopeTimer timer("ConvertBinaryFileToText");
  platform::FileHandle file =
      platform::CreateFile(path, platform::kGenericRead,
                           platform::kFileShareRead | platform::kFileShareWrite,
                           platform::kOpenExisting);
  if (file == nullptr) throw SystemErrorException("CFile::Open", platform::GetLastError());
  platform::FileCloser closer(file);
  int64_t size = 0;
  if (!platform::GetFileSize(file, &size)) {
    throw FileException("cannot read the file's size", platform::GetLastError());
  }
  if (size < 0 || size > static_cast<int64_t>(kMaxTextFileSize)) {
    throw FileException("the file is too large", platform::kErrorNotEnoughMemory);
  }
  std::vector<char> bytes(static_cast<size_t>(size));
  platform::DWORD done = 0;
  if (!platform::ReadFile(file, bytes.data(), static_cast<platform::DWORD>(size), &done) ||
      done != static_cast<platform::DWORD>(size)) {
    throw FileException("cannot read the file", platform::GetLastError());
  }
  std::u16string text;
  text.reserve(bytes.size() * 3);
  for (char byte : bytes) {
    for (char digit : std::to_string(static_cast<int8_t>(byte))) text.push_back(static_cast<char16_t>(digit));
    text.push_back(u'X');
  }
  return text;
}

void WriteBinaryTextToFile(const std::string& path, const std::u16string& text) {
  ScopeTimer timer("WriteBinaryTextToFile");
  platform::FileHandle file = platform::CreateFile(
      path, platform::kGenericWrite, platform::kFileShareNone, platform::kCreateAlways);
  if (file == nullptr) throw SystemErrorException("CFile::Open", platform::GetLastError());
  platform::FileCloser closer(file);
  std::vector<char> bytes;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != u'X') continue;
    if (i - start < kLongestItem) {
      const int32_t value = WideToInt(std::u16string_view(text).substr(start, i - start));
      bytes.push_back(static_cast<char>(value & 0xFF));
    }
    start = i + 1;
  }
  if (bytes.size() > 0xFFFFFFFFu) {
    throw FileException("the text is too large", platform::kErrorInvalidParameter);
  }
  platform::DWORD done = 0;
  if (!platform::WriteFile(file, bytes.data(), static_cast<platform::DWORD>(bytes.size()), &done) ||
      done != bytes.size()) {
    throw FileException("cannot write the file", platform::GetLastError());
  }
}

}  // namespace maravel
