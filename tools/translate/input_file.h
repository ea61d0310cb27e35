// The document translate reads: a file, or standard input, in blocks.
#ifndef TOOLS_TRANSLATE_INPUT_FILE_H_
#define TOOLS_TRANSLATE_INPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace translate_tool {

// The size of the blocks the input is read in. A text's decoded units wait
// for their piece in one store that is reused from block to block; blocks
// near a piece's size keep that store small, so that its pages are faulted
// in once and not again for each larger block.
constexpr size_t kInputBlockBytes = 64u << 10;

// The document's bytes, read in blocks from a file or standard input. Every
// failure is reported on standard error as it happens.
class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens `name` ("" or "-": standard input); false after a message (a
  // folder, a file that cannot be opened).
  bool Open(const std::string& name);

  // The input's first bytes, up to `count` of them (fewer at its end); the
  // reads that follow still return them.
  std::string_view Head(size_t count);

  // Up to `capacity` bytes; 0 at the end or after a failure (a message).
  size_t Read(char* buffer, size_t capacity);

  // The whole rest of the input; false after a message.
  bool ReadAll(std::string* bytes);

  bool failed() const { return failed_; }
  uint64_t size() const { return size_; }  // 0 when unknown
  uint64_t read() const { return read_; }

 private:
  size_t ReadFile(char* buffer, size_t capacity);

  std::string name_;
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t read_ = 0;
  bool failed_ = false;
  std::string head_;      // the first bytes, read ahead by Head
  size_t head_read_ = 0;  // how many of them Read returned
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_INPUT_FILE_H_
