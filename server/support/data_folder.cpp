#include "server/support/data_folder.h"

#include <mutex>
#include <utility>

#include "platform/module.h"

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

void SetDataFolderForTesting(const std::string& folder) { DataFolder().Set(folder); }

}  // namespace maravel
