/*
 * Layers two Registry stores so that a per-user value hides the machine-wide one of the same name.
 * Both paths derive from a single machine path: `machine_` takes it as it is and `user_` takes it
 * after MakeUserKeyPath. Getters stop at the first store that succeeds, setters touch only
 * `user_`, and deletions pass through DeleteFromBoth, which tries both stores. The free functions
 * at the end build the paths and edit text and numbered values.
 */
#include "server/support/settings/config_prefs.h"

#include "server/support/messages/kembrit_exception.h"
#include "server/support/settings/product_settings.h"

namespace maravel {

namespace {

// DeleteNumberedValues stops here at the latest.
constexpr int kMaxNumberedValues = 1 << 20;

}  // namespace

ConfigPrefs::ConfigPrefs() : ConfigPrefs(MakeProductConfigurationKeyPath("")) {}

// For "Software\Kembrit\Pro\Configuration" the user store gets
// "Software\Ostrel\Pro\Configuration".
ConfigPrefs::ConfigPrefs(const std::string& path)
    : machine_(platform::kHkeyLocalMachine, path),
      user_(platform::kHkeyCurrentUser, MakeUserKeyPath(path)) {}

bool ConfigPrefs::GetBinary(const char* name, platform::DWORD* size,
                            std::unique_ptr<platform::BYTE[]>* data) {
  // The fallback also covers a per-user value of another type, since Registry::GetBinary reports
  // that as false too.
  return user_.GetBinary(name, size, data) || machine_.GetBinary(name, size, data);
}

bool ConfigPrefs::GetString(const char* name, std::string* value) {
  return user_.GetString(name, value) || machine_.GetString(name, value);
}

bool ConfigPrefs::GetDword(const char* name, platform::DWORD* value) {
  return user_.GetDword(name, value) || machine_.GetDword(name, value);
}

bool ConfigPrefs::GetBool(const char* name, bool* value) {
  return user_.GetBool(name, value) || machine_.GetBool(name, value);
}

platform::LONG ConfigPrefs::SetText(const char* name, const char* text) {
  return user_.SetText(name, text);
}

platform::LONG ConfigPrefs::SetBinary(const char* name, platform::DWORD size,
                                      const platform::BYTE* data) {
  return user_.SetBinary(name, size, data);
}

platform::LONG ConfigPrefs::SetString(const char* name, const std::string& value) {
  return user_.SetString(name, value);
}

platform::LONG ConfigPrefs::SetDword(const char* name, platform::DWORD value) {
  return user_.SetDword(name, value);
}

platform::LONG ConfigPrefs::SetBool(const char* name, bool value) {
  return user_.SetBool(name, value);
}

template <typename Delete>
bool ConfigPrefs::DeleteFromBoth(Delete remove) {
  bool machine_deleted = false;
  try {
    machine_deleted = remove(machine_);
  } catch (const KembritException&) {
    // A user who may not write the machine key still clears their own.
    machine_deleted = false;
  }
  // This runs whatever the machine deletion returned. Joining the two calls with || would skip it
  // after a success and leave the user's value in place.
  bool user_deleted = remove(user_);
  return machine_deleted || user_deleted;
}

bool ConfigPrefs::DeleteValue(const char* name) {
  return DeleteFromBoth([name](Registry& store) { return store.DeleteValue(name); });
}

bool ConfigPrefs::DeleteKey(const char* name) {
  return DeleteFromBoth([name](Registry& store) { return store.DeleteKey(name); });
}

std::vector<std::string> ConfigPrefs::GetValueNamesWithPrefix(const std::string& prefix) {
  // With a prefix, the choice of list depends on the matches alone: a user key full of other names
  // still yields the machine's matches.
  std::vector<std::string> names = user_.GetValueNamesWithPrefix(prefix);
  return names.empty() ? machine_.GetValueNamesWithPrefix(prefix) : names;
}

std::vector<std::string> ConfigPrefs::GetValueNames() {
  std::vector<std::string> names = user_.GetValueNames();
  return names.empty() ? machine_.GetValueNames() : names;
}

std::vector<std::string> ConfigPrefs::GetSubKeyNames() {
  std::vector<std::string> names = user_.GetSubKeyNames();
  return names.empty() ? machine_.GetSubKeyNames() : names;
}

SubKey_Config::SubKey_Config(const ConfigPrefs& parent, const std::string& name)
    : ConfigPrefs(parent.GetPath() + "\\" + name) {}

std::string MakeConfigurationKeyPath(const std::string& name) {
  std::string path = std::string("Software\\") + kMakerKey + "\\Configuration";
  if (!name.empty()) path += "\\" + name;
  return path;
}

std::string MakeUserKeyPath(const std::string& path) {
  std::string user_path = path;
  // The replacement covers the whole path, so a later component that contains the maker key
  // changes as well.
  ReplaceAll(user_path, kMakerKey, kShortMakerName);
  return user_path;
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
  // std::string::find matches an empty string at every position, so without this return the loop
  // would not end.
  if (what.empty()) return;
  size_t position = text.find(what);
  while (position != std::string::npos) {
    text.replace(position, what.size(), with);
    // Searching resumes behind the inserted text: "aaa" with "a" replaced by "aa" takes positions
    // 0, 2 and 4 and ends as "aaaaaa".
    position = text.find(what, position + with.size());
  }
}

std::string AppendChar(const std::string& text, char ch) { return text + ch; }

void DeleteNumberedValues(Registry_Base& store, const std::string& prefix) {
  for (int n = 0; n < kMaxNumberedValues; ++n) {
    std::string name = prefix + std::to_string(n);
    // With 0, 1, 2 and 4 present, the deletion of 3 fails and 4 stays.
    if (!store.DeleteValue(name.c_str())) break;
  }
}

}  // namespace maravel
