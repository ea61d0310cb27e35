#include "server/userdict/dict_info_cache.h"

#include <sys/stat.h>

#include <limits>

#include "platform/path.h"
#include "server/support/kembrit_exception.h"
#include "server/support/program_name.h"

namespace maravel {

namespace {

constexpr char kDictInfoSubKey[] = "DictionaryInfo";

// What tells one state of the file `name` from another (every change
// replaces the dictionary's file); empty for a name that is no file.
std::string FileStamp(const std::string& name) {
  std::string host;
  struct stat info {};
  if (platform::MapPath(name, &host) != platform::kErrorSuccess ||
      ::stat(host.c_str(), &info) != 0) {
    return std::string();
  }
  return std::to_string(info.st_dev) + ":" + std::to_string(info.st_ino) + ":" +
         std::to_string(info.st_size) + ":" + std::to_string(info.st_mtim.tv_sec) + "." +
         std::to_string(info.st_mtim.tv_nsec);
}

// The value that holds the stamp of the file a count was taken of.
std::string StampValueName(const std::string& name) { return name + "|stamp"; }

}  // namespace

DictInfoCache::DictInfoCache()
    : SubKey_Config(ConfigPrefs(MakeConfigurationKeyPath(GetProgramBaseName())),
                    kDictInfoSubKey) {}

std::optional<int32_t> GetCachedEntryCount(const std::string& name) {
  DictInfoCache cache;
  platform::DWORD value = 0;
  if (!cache.GetDword(name.c_str(), &value)) return std::nullopt;
  if (value > static_cast<platform::DWORD>(std::numeric_limits<int32_t>::max())) {
    return std::nullopt;
  }
  // A count kept of another state of the file (one that could not be
  // forgotten or stored when the file changed: a full disk under the
  // registry) is no count of this one.
  if (const std::string stamp = FileStamp(name); !stamp.empty()) {
    std::string stored;
    if (!cache.GetString(StampValueName(name).c_str(), &stored) || stored != stamp) {
      return std::nullopt;
    }
  }
  return static_cast<int32_t>(value);
}

void SetCachedEntryCount(const std::string& name, int32_t count) {
  if (count < 0) return;
  DictInfoCache cache;
  const platform::LONG error =
      cache.SetDword(name.c_str(), static_cast<platform::DWORD>(count));
  if (error != 0) {
    throw SystemErrorException("RegSetValueEx", static_cast<platform::DWORD>(error));
  }
  // Without its stamp the count is not believed; it is counted afresh.
  if (const std::string stamp = FileStamp(name); !stamp.empty()) {
    cache.SetString(StampValueName(name).c_str(), stamp);
  }
}

bool ForgetCachedEntryCount(const std::string& name) {
  try {
    DictInfoCache cache;
    platform::DWORD value = 0;
    cache.DeleteValue(StampValueName(name).c_str());
    return cache.DeleteValue(name.c_str()) || !cache.GetDword(name.c_str(), &value);
  } catch (...) {
    return false;
  }
}

void AddToCachedEntryCount(const std::string& name, int32_t change) {
  const std::optional<int32_t> stored = GetCachedEntryCount(name);
  if (!stored) return;
  const int64_t sum = static_cast<int64_t>(*stored) + change;
  const int64_t count =
      sum < 0 ? 0 : sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : sum;
  SetCachedEntryCount(name, static_cast<int32_t>(count));
}

}  // namespace maravel
