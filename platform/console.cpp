#include "platform/console.h"

#include <unistd.h>

namespace platform {

bool IsConsole(StandardStream stream) {
  int descriptor = stream == StandardStream::kInput    ? STDIN_FILENO
                   : stream == StandardStream::kOutput ? STDOUT_FILENO
                                                       : STDERR_FILENO;
  return isatty(descriptor) == 1;
}

}  // namespace platform
