#include "server/support/system/data_folder.h"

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

std::string GetUserDataFolder() {
  const std::string data_folder = GetDataFolder();
  std::string host;
  // The program's folder serves when this user may write it and no other
  // user may: dictionaries another user could put there are not read.
  if (platform::MapPath(data_folder, &host) == platform::kErrorSuccess &&
      ::access(host.c_str(), W_OK) == 0 && platform::WhyNotOwnSafe(host).empty()) {
    return data_folder;
  }
  // An installation for all users: each user keeps data of their own, in
  // their home, never in the current folder.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string folder;
  if (xdg != nullptr && xdg[0] == '/') {
    folder = std::string(xdg) + "/vesk";
  } else {
    folder = platform::HomeFolder() + "/.local/share/vesk";
  }
  std::error_code ignored;  // a folder that cannot be made fails where it is used
  std::filesystem::create_directories(folder, ignored);
  return platform::WindowsPathOf(folder);
}

void SetDataFolderForTesting(const std::string& folder) { DataFolder().Set(folder); }

}  // namespace maravel
