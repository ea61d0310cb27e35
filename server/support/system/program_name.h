// The names of the running program file.
#ifndef SERVER_SUPPORT_SYSTEM_PROGRAM_NAME_H_
#define SERVER_SUPPORT_SYSTEM_PROGRAM_NAME_H_

#include <string>

namespace maravel {

// The program file's name without its folder and without everything from
// its FIRST '.' ("a.b.exe" gives "a"). Computed once and kept.
std::string GetProgramBaseName();

// The file name without its folder and without its last extension
// ("a.b.exe" gives "a.b"). Not kept.
std::string GetProgramFileTitle();

// The program file's full path.
std::string GetModulePath();

// The pieces above for a given path, for callers that hold one.
std::string BaseNameOf(const std::string& path);
std::string FileTitleOf(const std::string& path);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SYSTEM_PROGRAM_NAME_H_
