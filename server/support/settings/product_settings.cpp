/*
 * Derives the product's key paths from an optional package name and reads a few settings stored
 * below them. The name and the product key built from it sit in one mutex-guarded cache, filled on
 * demand and emptied by ResetPackageName. Path builders go through GetProductKeyName, which in
 * turn asks GetPackageName. Settings are looked up afresh on each call through a temporary
 * ConfigPrefs.
 */
#include "server/support/settings/product_settings.h"

#include <mutex>
#include <optional>

#include "server/support/codepages/text_conversion.h"
#include "server/support/files/text_file.h"
#include "server/support/settings/config_prefs.h"
#include "server/support/system/data_folder.h"

namespace maravel {

namespace {

struct PackageCache {
  std::mutex mutex;
  std::optional<std::string> package;      // unset: not read yet
  std::optional<std::string> product_key;  // unset: not built yet
};

// Allocated once and never destroyed, so it stays usable while other static objects are being torn
// down.
PackageCache& Cache() {
  static PackageCache* cache = new PackageCache;
  return *cache;
}

std::string ReadPackageFile() {
  try {
    return WideToAnsi(ReadTextFile(GetModuleFolder() + "\\package.xxx"));
  } catch (...) {
    // A missing or unreadable package file means there is no package.
    return std::string();
  }
}

std::string WithBackslash(std::string folder) {
  // An empty folder stays empty; a lone backslash would read as the root of the drive instead of
  // "not set".
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

// Used with MakeConfigurationKeyPath, which leaves the package out, so all packages see the same
// two folders.
constexpr char kSharedConfiguration[] = "Shared";

}  // namespace

std::string GetPackageName() {
  PackageCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // An empty name is cached too, so a missing file is not looked for again until a reset.
  if (!cache.package) cache.package = ReadPackageFile();
  return *cache.package;
}

std::string GetProductKeyName() {
  // Fetched before the lock is taken: GetPackageName locks the same mutex, and std::mutex cannot
  // be locked twice by one thread.
  std::string package = GetPackageName();
  PackageCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (!cache.product_key) {
    cache.product_key = package.empty() ? std::string(kMakerKey)
                                        : std::string(kMakerKey) + "\\" + package;
  }
  return *cache.product_key;
}

void ResetPackageName() {
  PackageCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  cache.package.reset();
  // The product key contains the package name, so both must be dropped together.
  cache.product_key.reset();
}

bool HasNoPackageName() { return GetPackageName().empty(); }

std::string MakeProductConfigurationKeyPath(const std::string& name) {
  std::string path = "Software\\" + GetProductKeyName() + "\\Configuration";
  if (!name.empty()) path += "\\" + name;
  return path;
}

std::string MakeProductPreferencesKeyPath(const std::string& name) {
  std::string path = "Software\\" + GetProductKeyName();
  if (!name.empty()) path += "\\" + name;
  return path + "\\Preferences";
}

bool IsLocalInstallation() { return ConfigPrefs().ReadBool("Local Installation", false); }

std::string GetUserDictionaryBackupFolder() {
  ConfigPrefs prefs(MakeConfigurationKeyPath(kSharedConfiguration));
  return WithBackslash(prefs.ReadString("UserDictionaryBackupDirectory", ""));
}

std::string GetSharedUserDictionaryFolder() {
  ConfigPrefs prefs(MakeConfigurationKeyPath(kSharedConfiguration));
  return WithBackslash(prefs.ReadString("SharedUserDictionaryPath", ""));
}

void SetUserDictionaryBackupFolder(const std::string& value) {
  ConfigPrefs(MakeConfigurationKeyPath(kSharedConfiguration))
      .SetString("UserDictionaryBackupDirectory", value);
}

void SetSharedUserDictionaryFolder(const std::string& value) {
  ConfigPrefs(MakeConfigurationKeyPath(kSharedConfiguration))
      .SetString("SharedUserDictionaryPath", value);
}

std::string AppendResModifier(const std::string& name) {
  std::string modifier = ConfigPrefs().ReadString("ResModifier", "");
  return modifier.empty() ? name : name + "_" + modifier;
}

}  // namespace maravel
