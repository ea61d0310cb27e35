// A C run-time stream over a file descriptor, closed when the holder goes.
#ifndef SERVER_SUPPORT_FILES_DESCRIPTOR_FILE_H_
#define SERVER_SUPPORT_FILES_DESCRIPTOR_FILE_H_

#include <cstdio>
#include <string>

namespace maravel {

class DescriptorFile {
 public:
  // Opens `path` with the run time's `open_flags` (platform/descriptor.h),
  // shared for reading and writing, a created file readable and writable,
  // and puts a stream of `mode` ("rb", "w", ...) over it. Throws the plain
  // int32_t E_FAIL (0x80004005) when the file does not open or the stream
  // cannot be made; the descriptor is closed then.
  DescriptorFile(const std::string& path, int open_flags, const char* mode);
  ~DescriptorFile();
  DescriptorFile(const DescriptorFile&) = delete;
  DescriptorFile& operator=(const DescriptorFile&) = delete;

  int descriptor() const { return descriptor_; }
  std::FILE* stream() const { return stream_; }

 private:
  int descriptor_ = -1;
  std::FILE* stream_ = nullptr;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_DESCRIPTOR_FILE_H_
