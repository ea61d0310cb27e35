#include "server/userdict/dict_info_cache.h"

#include <limits>

#include "server/support/messages/kembrit_exception.h"
#include "server/support/system/program_name.h"

namespace maravel {

namespace {

constexpr char kDictInfoSubKey[] = "DictionaryInfo";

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
}

bool ForgetCachedEntryCount(const std::string& name) {
  try {
    DictInfoCache cache;
    platform::DWORD value = 0;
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
