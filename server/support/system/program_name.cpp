/*
 * Cuts names out of the running program's path: FileNameOf drops everything through the last
 * backslash, then the first or last '.' ends the name. Without a '.', npos as the length keeps the
 * name whole.
 */
#include "server/support/system/program_name.h"

#include <mutex>

#include "platform/module.h"

namespace maravel {

namespace {

std::string FileNameOf(const std::string& path) {
  size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string BaseNameOf(const std::string& path) {
  std::string name = FileNameOf(path);
  return name.substr(0, name.find('.'));
}

std::string FileTitleOf(const std::string& path) {
  std::string name = FileNameOf(path);
  return name.substr(0, name.rfind('.'));
}

std::string GetProgramBaseName() {
  // Neither object is ever destroyed, so calls during static destruction still find both.
  static std::mutex* mutex = new std::mutex;
  static std::string* kept = new std::string;
  std::lock_guard<std::mutex> lock(*mutex);
  if (kept->empty()) *kept = BaseNameOf(platform::ProgramFileName());
  return *kept;
}

std::string GetProgramFileTitle() { return FileTitleOf(platform::ProgramFileName()); }

std::string GetModulePath() { return platform::ProgramFileName(); }

}  // namespace maravel
