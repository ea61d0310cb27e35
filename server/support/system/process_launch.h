// Starting another program from the server library. The caller owns the
// handles of the process information it gets back (close both with
// platform::CloseHandle) and waits for the process with them if it wants to.
#ifndef SERVER_SUPPORT_SYSTEM_PROCESS_LAUNCH_H_
#define SERVER_SUPPORT_SYSTEM_PROCESS_LAUNCH_H_

#include <string>
#include <string_view>

#include "platform/process.h"

namespace maravel {

// Starts `program` with `arguments` at normal priority. A program given
// between double quotes loses both of them (a leading quote without its
// closing one stays); its short form is used when the system gives one. The
// command line is the program, between double quotes when it holds a blank
// or tab (so no program named by a part of the path can start instead), one
// blank and the arguments. The program's own folder is the working folder;
// a bare program name runs in the caller's current folder. Returns whether
// the process started; `*information` is zeroed first and stays so on
// failure.
bool LaunchProcess(std::string_view program, std::string_view arguments,
                   platform::ProcessInformation* information);

// Sets `*marked` to true, then LaunchProcess.
bool LaunchProcessAndMark(std::string_view program, std::string_view arguments,
                          platform::ProcessInformation* information, bool* marked);

// The command line and working folder LaunchProcess starts `program` with
// (after its quotes are dropped and its short form is taken); an empty
// folder stands for the caller's current one.
std::string MakeLaunchCommandLine(std::string_view program, std::string_view arguments);
std::string LaunchWorkingFolder(std::string_view program);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SYSTEM_PROCESS_LAUNCH_H_
