// The program's standard streams as a person sees them: whether one is a
// terminal (a console window) rather than a file or a pipe, so that a
// program writes progress for a person only where one reads it, and how
// long a file given as standard input is.
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

#include <cstdint>

namespace platform {

enum class StandardStream { kInput, kOutput, kError };

// True when `stream` is open on a terminal; false for a file, a pipe, a
// closed stream or any failure. Never throws.
bool IsConsole(StandardStream stream);

// The size in bytes of the file that standard input reads; false (and 0)
// when it is no regular file (a pipe, a terminal) or cannot be asked.
bool StandardInputFileSize(uint64_t* size);

}  // namespace platform

#endif  // PLATFORM_CONSOLE_H_
