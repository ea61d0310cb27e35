/*
 * Moves whole files between disk and memory in one read or write, with the text functions layered
 * on the byte functions. Reading text loads the bytes, pads them and hands them to the code page
 * converter; writing text splits each unit into two bytes and passes them on. A failed open throws
 * a different exception type from a failure on the open file, so callers can tell the two apart.
 */
#include "server/support/files/text_file.h"

#include "platform/file.h"
#include "server/support/codepages/code_page_converter.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {

namespace {

constexpr int32_t kUtf16LittleEndian = 1200;

}  // namespace

std::vector<char> ReadFileBytes(const std::string& path) {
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
  // Exactly 64 << 20 = 67108864 bytes still pass. The limit also keeps the later casts to the
  // 32-bit DWORD lossless.
  if (size < 0 || size > static_cast<int64_t>(kMaxTextFileSize)) {
    throw FileException("the file is too large", platform::kErrorNotEnoughMemory);
  }
  std::vector<char> bytes(static_cast<size_t>(size));
  platform::DWORD done = 0;
  // A short read counts as a failure; otherwise a file that shrank after its size was taken would
  // return with a tail of zero bytes.
  if (!platform::ReadFile(file, bytes.data(), static_cast<platform::DWORD>(size), &done) ||
      done != static_cast<platform::DWORD>(size)) {
    throw FileException("cannot read the file", platform::GetLastError());
  }
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<char>& bytes) {
  platform::FileHandle file = platform::CreateFile(
      path, platform::kGenericWrite, platform::kFileShareNone, platform::kCreateAlways);
  if (file == nullptr) throw SystemErrorException("CFile::Open", platform::GetLastError());
  platform::FileCloser closer(file);
  // The write takes a 32-bit count, so a larger size would be cut by the cast below.
  if (bytes.size() > 0xFFFFFFFFu) {
    throw FileException("the text is too large", platform::kErrorInvalidParameter);
  }
  platform::DWORD done = 0;
  if (!platform::WriteFile(file, bytes.data(), static_cast<platform::DWORD>(bytes.size()),
                           &done) ||
      done != bytes.size()) {
    throw FileException("cannot write the file", platform::GetLastError());
  }
}

std::u16string ReadTextFile(const std::string& path) {
  std::vector<char> bytes = ReadFileBytes(path);
  // Two zero bytes after the content: they end the text and give an odd last
  // byte its high byte.
  bytes.resize(bytes.size() + 2, '\0');
  return MultiByteToUtf16(bytes.data(), bytes.size(), kUtf16LittleEndian, true);
}

void WriteWideTextFile(const std::string& path, const std::u16string& text) {
  std::vector<char> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // Shifts put the low byte first whatever the host's byte order: U+043F becomes 3F 04.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  WriteFileBytes(path, bytes);
}

}  // namespace maravel
