/*
 * Keeps one value per program in the current user's Run key; checking, setting and removing all
 * derive its name from the program path in the same way.
 */
#include "server/support/settings/run_at_startup_registry.h"

namespace maravel {

RunAtStartupRegistry::RunAtStartupRegistry()
    : Registry(platform::kHkeyCurrentUser,
               "Software\\Microsoft\\Windows\\CurrentVersion\\Run") {}

std::string MakeRunValueName(const std::string& path) {
  size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return std::string();
  std::string name = path.substr(slash + 1);
  // "C:\Apps\a.b.exe" gives "a.b"; without a dot rfind yields npos and the whole name stays.
  return name.substr(0, name.rfind('.'));
}

bool IsRunAtStartup(const std::string& path) {
  std::string ignored;
  return RunAtStartupRegistry().GetString(MakeRunValueName(path).c_str(), &ignored);
}

void SetRunAtStartup(const std::string& path, bool on) {
  RunAtStartupRegistry run;
  std::string name = MakeRunValueName(path);
  if (on) {
    run.SetString(name.c_str(), path);
  } else {
    run.DeleteValue(name.c_str());
  }
}

}  // namespace maravel
