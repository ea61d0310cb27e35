// Whole-file reads and writes: of bytes, and of UTF-16 text.
#ifndef SERVER_SUPPORT_FILES_TEXT_FILE_H_
#define SERVER_SUPPORT_FILES_TEXT_FILE_H_

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base.h"

namespace maravel {

// A read or write that failed after the file was opened. Not a member of the
// KembritException family: the engine server's catch-all handlers take it.
class FileException : public std::runtime_error {
 public:
  FileException(const char* what, platform::DWORD error)
      : std::runtime_error(what), error_(error) {}
  platform::DWORD error() const { return error_; }

 private:
  platform::DWORD error_;
};

// The largest file ReadFileBytes and ReadTextFile read.
constexpr platform::DWORD kMaxTextFileSize = 64u << 20;

// The whole file's bytes. Throws SystemErrorException("CFile::Open", error)
// when the file cannot be opened and FileException when it cannot be read
// (or is larger than kMaxTextFileSize).
std::vector<char> ReadFileBytes(const std::string& path);

// Creates or empties the file and writes `bytes`. Throws
// SystemErrorException("CFile::Open", error) when the file cannot be opened
// and FileException when a write fails.
void WriteFileBytes(const std::string& path, const std::vector<char>& bytes);

// The whole file as little-endian UTF-16: a leading byte-order mark (FF FE)
// is skipped, an odd last byte becomes a unit with a zero high byte, and the
// text ends at the first U+0000. Throws SystemErrorException("CFile::Open",
// error) when the file cannot be opened and FileException when it cannot be
// read (or is larger than kMaxTextFileSize).
std::u16string ReadTextFile(const std::string& path);

// Creates or empties the file and writes the text's UTF-16 units (no
// byte-order mark, no terminator). Throws SystemErrorException("CFile::Open",
// error) when the file cannot be opened and FileException when a write fails.
void WriteWideTextFile(const std::string& path, const std::u16string& text);

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_TEXT_FILE_H_
