/*
 * Serves a document from a named file or standard input through one path: Read hands out the bytes
 * that Head read ahead before it goes on to the file, so even a pipe's start can be looked at and
 * still be read. ReadFile makes the fread calls and keeps the byte count and failure flag for the
 * rest. Open must succeed first, as file_ is null until then.
 */
#include "tools/translate/input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/console.h"

namespace translate_tool {

InputFile::~InputFile() {
  if (file_ != nullptr && file_ != stdin) std::fclose(file_);
}

bool InputFile::Open(const std::string& name) {
  name_ = name;
  std::error_code error;
  if (name.empty() || name == "-") {
    file_ = stdin;
    platform::StandardInputFileSize(&size_);
    return true;
  }
  if (std::filesystem::is_directory(name, error)) {
    std::cerr << "translate: \"" << name << "\" is a folder, not a file\n";
    return false;
  }
  file_ = std::fopen(name.c_str(), "rb");
  if (file_ == nullptr) {
    std::cerr << "translate: cannot open \"" << name << "\": " << std::strerror(errno) << "\n";
    return false;
  }
  size_ = std::filesystem::file_size(name, error);
  if (error) size_ = 0;
  return true;
}

std::string_view InputFile::Head(size_t count) {
  std::unique_ptr<char[]> block(new char[count]);
  // What is held counts: after Head(4), Head(10) asks for 6 bytes more. The view returned points
  // into head_, so a later call that appends can invalidate it.
  while (head_.size() < count && !failed_) {
    size_t n = ReadFile(block.get(), count - head_.size());
    if (n == 0) break;
    head_.append(block.get(), n);
  }
  return head_;
}

size_t InputFile::Read(char* buffer, size_t capacity) {
  // Held bytes and file bytes are not joined in one read: with 10 held and 4 returned, a request
  // for 100 gives 6. A short count is therefore not the end; 0 is.
  if (head_read_ < head_.size()) {
    size_t n = std::min(capacity, head_.size() - head_read_);
    std::memcpy(buffer, head_.data() + head_read_, n);
    head_read_ += n;
    return n;
  }
  return ReadFile(buffer, capacity);
}

size_t InputFile::ReadFile(char* buffer, size_t capacity) {
  size_t n = std::fread(buffer, 1, capacity, file_);
  if (n == 0 && std::ferror(file_)) {
    failed_ = true;
    if (file_ == stdin) {
      std::cerr << "translate: cannot read standard input\n";
    } else {
      std::cerr << "translate: cannot read \"" << name_ << "\"\n";
    }
  }
  read_ += n;
  return n;
}

bool InputFile::ReadAll(std::string* bytes) {
  // Not zero-filled: only what a read fills is used.
  std::unique_ptr<char[]> block(new char[kInputBlockBytes]);
  for (;;) {
    size_t n = Read(block.get(), kInputBlockBytes);
    if (n == 0) return !failed_;
    bytes->append(block.get(), n);
  }
}

}  // namespace translate_tool
