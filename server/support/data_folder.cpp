#include "server/support/data_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/module.h"
#include "platform/path.h"
#include "platform/user_folders.h"

namespace maravel {

namespace {

// A folder found once and kept; empty until then.
class KeptFolder {
 public:
  template <typename Compute>
  std::string Get(Compute compute) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (folder_.empty()) folder_ = compute();
    return folder_;
  }

  void Set(std::string folder) {
    std::lock_guard<std::mutex> lock(mutex_);
    folder_ = std::move(folder);
  }

 private:
  std::mutex mutex_;
  std::string folder_;
};

KeptFolder& ModuleFolder() {
  static KeptFolder* folder = new KeptFolder();
  return *folder;
}

KeptFolder& DataFolder() {
  static KeptFolder* folder = new KeptFolder();
  return *folder;
}

}  // namespace

std::string GetModuleFolder() {
  return ModuleFolder().Get([] {
    std::string path = platform::ProgramFileName();
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
  });
}

std::string GetDataFolder() { return DataFolder().Get([] { return GetModuleFolder(); }); }

namespace {

// Where the user's own data goes: the data folder itself (`host` empty), or
// `host`, a folder under `base`, both host paths.
struct UserDataPlace {
  std::string windows;
  std::string base;
  std::string host;
};

UserDataPlace FindUserDataPlace() {
  const std::string data_folder = GetDataFolder();
  std::string host;
  // The program's folder serves when this user may write it and no other
  // user may: dictionaries another user could put there are not read.
  if (platform::MapPath(data_folder, &host) == platform::kErrorSuccess &&
      ::access(host.c_str(), W_OK) == 0 && platform::WhyNotOwnSafe(host).empty()) {
    return {data_folder, std::string(), std::string()};
  }
  // An installation for all users: each user keeps data of their own, in
  // their home, never in the current folder.
  UserDataPlace place;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    place.base = xdg;
    place.host = place.base + "/vesk";
  } else {
    place.base = platform::HomeFolder();
    place.host = place.base + "/.local/share/vesk";
  }
  place.windows = platform::WindowsPathOf(place.host);
  return place;
}

std::string ProblemOf(const UserDataPlace& place) {
  if (place.host.empty()) return std::string();
  if (place.base.empty()) return "this user has no home folder to keep user data in";
  // The base, then each folder below it down to the data folder, as far as
  // they exist.
  std::string folder = place.base;
  size_t at = place.base.size();
  for (;;) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) return std::string();
    if (std::string why = platform::WhyNotOwnSafe(folder); !why.empty()) return why;
    if (at >= place.host.size()) return std::string();
    at = place.host.find('/', at + 1);
    if (at == std::string::npos) at = place.host.size();
    folder = place.host.substr(0, at);
  }
}

}  // namespace

std::string GetUserDataFolder() {
  const UserDataPlace place = FindUserDataPlace();
  if (!place.host.empty() && ProblemOf(place).empty()) {
    std::error_code ignored;  // a folder that cannot be made fails where it is used
    std::filesystem::create_directories(place.host, ignored);
  }
  return place.windows;
}

std::string UserDataFolderProblem() { return ProblemOf(FindUserDataPlace()); }

void SetDataFolderForTesting(const std::string& folder) { DataFolder().Set(folder); }

}  // namespace maravel
