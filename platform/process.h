// Starting other programs, the way a Windows program asks for it: one
// command line that the new process splits into its arguments, a working
// folder, and a process handle to wait for and read the exit code from.
//
// Command-line rules (those of the C run time of the original platform):
//  - The program name is the first token: when it begins with '"' it runs to
//    the next '"' (blanks included, backslashes literal); otherwise it runs
//    to the first blank or tab. It is never searched for at shorter
//    prefixes: an unquoted path that holds a blank names the program up to
//    that blank, so a caller must quote such a path.
//  - The other arguments are separated by blanks and tabs. A '"' toggles
//    quoting (blanks inside quotes belong to the argument); inside quotes
//    "" is one literal '"'. 2n backslashes before a '"' give n backslashes
//    and the '"' quotes; 2n+1 give n backslashes and a literal '"'.
//    Backslashes before any other character are literal.
// The program name is a Windows-style path (platform/path.h); a name without
// a separator is looked for in the current folder, then in the folders of
// the PATH environment variable. The process gets the arguments as parsed
// (the program name as given first), the caller's standard streams, and the
// caller's environment unless a block is given.
#ifndef PLATFORM_PROCESS_H_
#define PLATFORM_PROCESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"
#include "platform/directory.h"  // kErrorDirectory
#include "platform/sync.h"

namespace platform {

// Start-up options. REQUIRES: size == sizeof(StartupInfoA); zero every other
// field. The window fields are accepted and play no part here.
struct StartupInfoA {
  DWORD size;
  char* reserved;
  char* desktop;
  char* title;
  DWORD x, y, x_size, y_size, x_count_chars, y_count_chars, fill_attribute;
  DWORD flags;
  WORD show_window;
  WORD reserved2_size;
  BYTE* reserved2;
  HANDLE std_input, std_output, std_error;
};

// What CreateProcessA hands back: the process and its first thread (two
// handles, each closed with CloseHandle) and their ids. Both handles are
// signalled when the process ends.
struct ProcessInformation {
  HANDLE process;
  HANDLE thread;
  DWORD process_id;
  DWORD thread_id;
};

// Priority classes; all start the process at the caller's priority.
constexpr DWORD kNormalPriorityClass = 0x00000020u;

// Starts a program. `application_name` must be null (the program comes from
// `command_line`, which must not be null and is not changed). Security
// attributes and handle inheritance have no meaning here and are ignored.
// `environment` is null (the caller's) or a block of "NAME=value" strings,
// each ended by a zero, ended by an empty one. `current_directory` is null
// (the caller's current folder) or an existing folder. On success fills
// `*information` and returns true. On failure returns false with
// `*information` untouched and the last error: 2 the program does not
// exist, 3 a folder on its way does not, 5 it is no executable file,
// 87 a bad argument (null command line, an application name, an empty
// program name, a wrong start-up size), 267 the working folder is missing.
bool CreateProcessA(const char* application_name, const char* command_line,
                    const void* process_attributes, const void* thread_attributes,
                    bool inherit_handles, DWORD creation_flags, const char* environment,
                    const char* current_directory, const StartupInfoA* startup_info,
                    ProcessInformation* information);

// The exit code of the process (or of its first thread's handle):
// kStillActive (259) while it runs. A process ended by a signal reports
// 0xC0000000 plus the signal number. False (error 6) for a handle that is no
// process handle.
bool GetExitCodeProcess(HANDLE process, DWORD* exit_code);

// The arguments of `command_line` split by the rules above (the program
// name first).
std::vector<std::string> SplitCommandLine(std::string_view command_line);

// Milliseconds since the system started, wrapping to 0 after 2^32.
DWORD GetTickCount();

}  // namespace platform

#endif  // PLATFORM_PROCESS_H_
