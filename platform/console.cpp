/*
 * Answers two questions about the process's standard streams by asking the host about their
 * descriptors: isatty tells a terminal, fstat a regular file and its length.
 */
#include "platform/console.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsConsole(StandardStream stream) {
  int descriptor = stream == StandardStream::kInput    ? STDIN_FILENO
                   : stream == StandardStream::kOutput ? STDOUT_FILENO
                                                       : STDERR_FILENO;
  return isatty(descriptor) == 1;
}

// The size is zeroed first, so each failure leaves 0 behind.
bool StandardInputFileSize(uint64_t* size) {
  *size = 0;
  struct stat status {};
  if (fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return false;
  *size = static_cast<uint64_t>(status.st_size);
  return true;
}

}  // namespace platform
