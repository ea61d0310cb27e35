// The program's standard streams as a person sees them: whether one is a
// terminal (a console window) rather than a file or a pipe, so that a
// program writes progress for a person only where one reads it.
#ifndef PLATFORM_CONSOLE_H_
#define PLATFORM_CONSOLE_H_

namespace platform {

enum class StandardStream { kInput, kOutput, kError };

// True when `stream` is open on a terminal; false for a file, a pipe, a
// closed stream or any failure. Never throws.
bool IsConsole(StandardStream stream);

}  // namespace platform

#endif  // PLATFORM_CONSOLE_H_
