// Preference stores over two keys: a machine key that holds the defaults and
// its per-user twin (the maker key "Kembrit" replaced by the short maker
// name "Ostrel") that overrides them, and the builders of the maker's key
// paths.
#ifndef SERVER_SUPPORT_SETTINGS_CONFIG_PREFS_H_
#define SERVER_SUPPORT_SETTINGS_CONFIG_PREFS_H_

#include <memory>
#include <string>
#include <vector>

#include "server/support/settings/registry.h"

namespace maravel {

constexpr char kMakerKey[] = "Kembrit";
constexpr char kShortMakerName[] = "Ostrel";

// Reads try the per-user key, then the machine key. Writes go to the
// per-user key (and throw RegistryKeyMissing when it cannot be had).
// Deletions go to both: the machine key first, its failures (a limited user
// cannot write there) counted as false and never thrown; then the per-user
// key, whose exceptions pass; true when either deleted. Enumerations return
// the per-user list, or the machine list when that is empty, never merged.
class ConfigPrefs : public Registry_Base {
 public:
  // On the product configuration path (MakeProductConfigurationKeyPath("")).
  ConfigPrefs();
  // `path` is the machine path below both hives.
  explicit ConfigPrefs(const std::string& path);
  ~ConfigPrefs() override = default;

  MARAVEL_REGISTRY_STORE_OPERATIONS(override);

  // The machine store's path.
  std::string GetPath() const { return machine_.GetPath(); }

 private:
  template <typename Delete>
  bool DeleteFromBoth(Delete remove);

  Registry machine_;
  Registry user_;
};

// A ConfigPrefs on `parent`'s machine path + "\" + `name`.
class SubKey_Config : public ConfigPrefs {
 public:
  SubKey_Config(const ConfigPrefs& parent, const std::string& name);
  ~SubKey_Config() override = default;
};

// "Software\Kembrit\Configuration\<name>", or without "\<name>" when
// `name` is empty. The server's own key is
// MakeConfigurationKeyPath(GetProgramBaseName()).
std::string MakeConfigurationKeyPath(const std::string& name);

// `path` with every "Kembrit" replaced by "Ostrel".
std::string MakeUserKeyPath(const std::string& path);

// Replaces every occurrence of `what` in `text` by `with`, scanning on after
// each replacement, so a replacement that holds `what` is not replaced
// again. An empty `what` changes nothing.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with);

// A copy of `text` with `ch` appended.
std::string AppendChar(const std::string& text, char ch);

// Deletes the values <prefix>0, <prefix>1, ... of `store` up to the first
// one whose deletion fails.
void DeleteNumberedValues(Registry_Base& store, const std::string& prefix);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_CONFIG_PREFS_H_
