/*
 * Opens a file as a descriptor and then puts a stream on it; the constructor either yields a
 * usable stream or throws, and the destructor closes the stream.
 */
#include "server/support/files/descriptor_file.h"

#include <cstdint>

#include "platform/base.h"
#include "platform/descriptor.h"

namespace maravel {

DescriptorFile::DescriptorFile(const std::string& path, int open_flags, const char* mode) {
  platform::SOpenS(&descriptor_, path, open_flags, platform::kShDenyNo,
                   platform::kSIRead | platform::kSIWrite);
  if (descriptor_ == -1) throw static_cast<int32_t>(platform::kEFail);
  stream_ = platform::FdOpen(descriptor_, mode);
  if (stream_ == nullptr) {
    // Nothing would ever close the descriptor otherwise.
    platform::CloseDescriptor(descriptor_);
    descriptor_ = -1;
    // What is thrown is a plain int32_t, so a handler for std::exception does not catch it.
    throw static_cast<int32_t>(platform::kEFail);
  }
}

DescriptorFile::~DescriptorFile() {
  if (stream_ != nullptr) platform::FClose(stream_);
}

}  // namespace maravel
