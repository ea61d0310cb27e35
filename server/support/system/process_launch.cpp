/*
 * Starts a program from its path and arguments. The path loses its quotes and takes its short form
 * where there is one; the command line and the working folder are both built from that result, so
 * they agree on the program.
 */
#include "server/support/system/process_launch.h"

#include <cstring>

#include "platform/path.h"

namespace maravel {

namespace {

// The room the short form of a program path may take.
constexpr platform::DWORD kShortPathRoom = 1000;

std::string ProgramPath(std::string_view program) {
  std::string path(program);
  // The size test keeps a lone quote, which is both first and last character, from counting as a
  // pair.
  if (path.size() >= 2 && path.front() == '"' && path.back() == '"') {
    path = path.substr(1, path.size() - 2);
  }
  char short_form[kShortPathRoom];
  const platform::DWORD length = platform::GetShortPathNameA(path.c_str(), short_form, kShortPathRoom);
  // 0 means failure, and a length of kShortPathRoom or more means the buffer was too small; either
  // way the path stays as it was.
  if (length > 0 && length < kShortPathRoom) path.assign(short_form, length);
  return path;
}

}  // namespace

std::string MakeLaunchCommandLine(std::string_view program, std::string_view arguments) {
  std::string line;
  // With no separate program name passed, CreateProcessA finds the program's end in this line, and
  // an unquoted blank could end it too early.
  if (program.find_first_of(" \t") != std::string_view::npos) {
    line.append(1, '"').append(program).append(1, '"');
  } else {
    line.assign(program);
  }
  line.append(1, ' ').append(arguments);
  return line;
}

std::string LaunchWorkingFolder(std::string_view program) {
  const size_t cut = program.find_last_of("\\/");
  return cut == std::string_view::npos ? std::string() : std::string(program.substr(0, cut));
}

bool LaunchProcess(std::string_view program, std::string_view arguments,
                   platform::ProcessInformation* information) {
  platform::StartupInfoA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.size = sizeof startup;
  std::memset(information, 0, sizeof *information);
  const std::string path = ProgramPath(program);
  const std::string line = MakeLaunchCommandLine(path, arguments);
  std::string folder = LaunchWorkingFolder(path);
  // A program in a drive's root keeps the root as its folder ("C:" alone
  // would name the drive's current folder).
  if (folder.size() == 2 && folder[1] == ':') folder.push_back('\\');
  // "\a.exe" has its only separator at position 0, so the cut leaves nothing and the root has to
  // be put back.
  if (folder.empty() && !path.empty() && (path[0] == '\\' || path[0] == '/')) folder = "\\";
  return platform::CreateProcessA(nullptr, line.c_str(), nullptr, nullptr, false,
                                  platform::kNormalPriorityClass, nullptr,
                                  folder.empty() ? nullptr : folder.c_str(), &startup,
                                  information);
}

bool LaunchProcessAndMark(std::string_view program, std::string_view arguments,
                          platform::ProcessInformation* information, bool* marked) {
  *marked = true;
  return LaunchProcess(program, arguments, information);
}

}  // namespace maravel
