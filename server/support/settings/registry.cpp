/*
 * Gives typed access to one registry key through a handle that is opened on first use and then
 * kept. Reads open the key with read access and treat a key that cannot be opened as holding no
 * values. Setters replace a read-only handle by walking the path with write access, creating what
 * is absent, while deletions reopen only a key that exists. Reads and writes share the one handle,
 * and `writable_` is true only while `key_` has write access. The Read functions wrap the Get
 * functions and supply a default when those report false.
 */
#include "server/support/settings/registry.h"

#include <cstring>
#include <utility>

#include "server/support/messages/kembrit_exception.h"
#include "server/support/text/ascii_case.h"

namespace maravel {

namespace {

// Every open for writing asks to read, set values and create subkeys.
constexpr platform::DWORD kWriteAccess =
    platform::kKeyRead | platform::kKeySetValue | platform::kKeyCreateSubKey;

// No key holds more values or subkeys than this; the walks stop there.
constexpr platform::DWORD kMaxEnumerated = 1u << 20;

// Walks `path` below `hive` for writing: the first component is only
// opened, every later one opened or created. Returns the last key's handle,
// or null when any step fails or the path ends in a backslash. Every
// intermediate handle is closed.
platform::HKEY WalkForWriting(platform::HKEY hive, const std::string& path) {
  std::vector<platform::HKEY> opened;
  platform::HKEY parent = hive;
  platform::HKEY result = nullptr;
  size_t start = 0;
  bool first = true;
  // For "Software\Kembrit\X" this opens "Software", then opens or creates "Kembrit" and "X".
  // `first` and `parent` are captured by reference, so each call sees the current step.
  auto open_step = [&](const std::string& component, platform::HKEY* key) {
    return first ? platform::RegOpenKeyEx(parent, component.c_str(), kWriteAccess, key)
                 : platform::RegCreateKeyEx(parent, component.c_str(), kWriteAccess,
                                            key, nullptr);
  };
  while (start <= path.size()) {
    size_t slash = path.find('\\', start);
    if (slash == std::string::npos) {
      std::string last = path.substr(start);
      platform::HKEY key = nullptr;
      // A path ending in a backslash leaves `last` empty and the result null, although the keys
      // before it may already have been created.
      if (!last.empty() && open_step(last, &key) == platform::kErrorSuccess) {
        result = key;
      }
      break;
    }
    platform::HKEY key = nullptr;
    // Keys created by earlier steps are not removed again when a later step fails.
    if (open_step(path.substr(start, slash - start), &key) != platform::kErrorSuccess) {
      break;
    }
    opened.push_back(key);
    parent = key;
    first = false;
    start = slash + 1;
  }
  // Runs on success and failure alike. `result` is not in the list, so the caller receives it open
  // and must close it.
  for (platform::HKEY key : opened) platform::RegCloseKey(key);
  return result;
}

}  // namespace

bool Registry_Base::ReadBool(const char* name, bool default_value) {
  bool value = default_value;
  // The default covers a missing key, a missing value and a value of another type, since the
  // getter returns false for each.
  return GetBool(name, &value) ? value : default_value;
}

platform::DWORD Registry_Base::ReadDword(const char* name,
                                         platform::DWORD default_value) {
  platform::DWORD value = default_value;
  return GetDword(name, &value) ? value : default_value;
}

std::string Registry_Base::ReadString(const char* name,
                                      const std::string& default_value) {
  std::string value;
  return GetString(name, &value) ? value : default_value;
}

Registry::Registry(platform::HKEY hive, std::string path)
    : hive_(hive), path_(std::move(path)) {}

// Copies where the key is but not the handle. Two objects sharing one handle would both close it;
// the copy opens its own when first used.
Registry::Registry(const Registry& other)
    : Registry_Base(), hive_(other.hive_), path_(other.path_) {}

Registry& Registry::operator=(const Registry& other) {
  if (this != &other) {
    // The old handle belongs to the old path, so it is closed before the path changes.
    Close();
    hive_ = other.hive_;
    path_ = other.path_;
  }
  return *this;
}

Registry::~Registry() { Close(); }

void Registry::OpenForReading() {
  writable_ = false;
  platform::HKEY key = nullptr;
  // A failed open leaves `key_` null, so the next read tries again and finds a key created in the
  // meantime.
  if (platform::RegOpenKeyEx(hive_, path_.c_str(), platform::kKeyRead, &key) ==
      platform::kErrorSuccess) {
    key_ = key;
  }
}

void Registry::OpenForWriting() {
  // A read-only handle cannot set values, so it is given up first. If the walk then fails, the
  // object is left closed and a later read can reopen it.
  if (key_ != nullptr && !writable_) Close();
  if (key_ == nullptr) key_ = WalkForWriting(hive_, path_);
  if (key_ == nullptr) throw RegistryKeyMissing(path_);
  writable_ = true;
}

// Called only while `writable_` is false, so after the Close above the open `key_` is null and no
// handle is lost when it is assigned.
bool Registry::OpenExistingForWriting() {
  if (key_ != nullptr && !writable_) Close();
  platform::HKEY key = nullptr;
  platform::LONG status = platform::RegOpenKeyEx(hive_, path_.c_str(), kWriteAccess, &key);
  // A key that does not exist has nothing to delete, which is an ordinary false. Other failures,
  // such as refused access, throw, and ConfigPrefs::DeleteFromBoth relies on that distinction for
  // the machine store.
  if (status == static_cast<platform::LONG>(platform::kErrorFileNotFound)) return false;
  if (status != platform::kErrorSuccess) throw RegistryKeyMissing(path_);
  key_ = key;
  writable_ = true;
  return true;
}

void Registry::Close() {
  if (key_ != nullptr) {
    platform::RegCloseKey(key_);
    key_ = nullptr;
  }
  writable_ = false;
}

bool Registry::EnsureReadable() {
  if (key_ == nullptr) OpenForReading();
  return key_ != nullptr;
}

bool Registry::GetBinary(const char* name, platform::DWORD* size,
                         std::unique_ptr<platform::BYTE[]>* data) {
  if (!EnsureReadable()) return false;
  platform::DWORD type = 0;
  platform::DWORD needed = 0;
  // The first query asks only for type and size. A binary value of zero bytes is reported as
  // absent.
  if (platform::RegQueryValueEx(key_, name, &type, nullptr, &needed) !=
          platform::kErrorSuccess ||
      needed == 0 || type != platform::kRegBinary) {
    return false;
  }
  auto buffer = std::make_unique<platform::BYTE[]>(needed);
  platform::DWORD got = needed;
  // The value may change between the two queries, so status, type and size are checked again. The
  // outputs are assigned only after this succeeds.
  if (platform::RegQueryValueEx(key_, name, &type, buffer.get(), &got) !=
          platform::kErrorSuccess ||
      type != platform::kRegBinary || got == 0) {
    return false;
  }
  *size = got;
  *data = std::move(buffer);
  return true;
}

bool Registry::GetString(const char* name, std::string* value) {
  if (!EnsureReadable()) return false;
  platform::DWORD type = 0;
  platform::DWORD needed = 0;
  if (platform::RegQueryValueEx(key_, name, &type, nullptr, &needed) !=
          platform::kErrorSuccess ||
      type != platform::kRegSz) {
    return false;
  }
  std::vector<platform::BYTE> buffer(needed);
  platform::DWORD got = needed;
  // A string value of zero bytes skips the second query and yields an empty string with true,
  // unlike an empty binary value.
  if (needed > 0 && (platform::RegQueryValueEx(key_, name, &type, buffer.data(), &got) !=
                         platform::kErrorSuccess ||
                     type != platform::kRegSz)) {
    return false;
  }
  // The last byte is the terminating zero of a well-formed value.
  *value = got == 0 ? std::string()
                    : std::string(reinterpret_cast<const char*>(buffer.data()), got - 1);
  return true;
}

bool Registry::GetDword(const char* name, platform::DWORD* value) {
  if (!EnsureReadable()) return false;
  platform::BYTE bytes[4] = {0, 0, 0, 0};
  platform::DWORD size = sizeof bytes;
  platform::DWORD type = 0;
  // The buffer holds exactly four bytes, so a longer value makes the query fail before its type
  // matters.
  if (platform::RegQueryValueEx(key_, name, &type, bytes, &size) !=
          platform::kErrorSuccess ||
      type != platform::kRegDword) {
    return false;
  }
  std::memcpy(value, bytes, sizeof bytes);
  return true;
}

bool Registry::GetBool(const char* name, bool* value) {
  platform::DWORD number = 0;
  if (!GetDword(name, &number)) return false;
  *value = number != 0;
  return true;
}

platform::LONG Registry::SetText(const char* name, const char* text) {
  // Null text is stored as an empty string; constructing std::string from a null pointer would be
  // undefined.
  return SetString(name, text == nullptr ? std::string() : std::string(text));
}

platform::LONG Registry::SetBinary(const char* name, platform::DWORD size,
                                   const platform::BYTE* data) {
  if (!writable_) OpenForWriting();
  return platform::RegSetValueEx(key_, name, platform::kRegBinary, data, size);
}

platform::LONG Registry::SetString(const char* name, const std::string& value) {
  // OpenForWriting throws when the key cannot be had, so the status returned below concerns only
  // the write itself.
  if (!writable_) OpenForWriting();
  // The size counts the terminating zero, which GetString cuts off again: "Pro" is stored as 4
  // bytes and read back as 3 characters.
  return platform::RegSetValueEx(key_, name, platform::kRegSz,
                                 reinterpret_cast<const platform::BYTE*>(value.c_str()),
                                 static_cast<platform::DWORD>(value.size() + 1));
}

platform::LONG Registry::SetDword(const char* name, platform::DWORD value) {
  if (!writable_) OpenForWriting();
  platform::BYTE bytes[4];
  std::memcpy(bytes, &value, sizeof bytes);
  return platform::RegSetValueEx(key_, name, platform::kRegDword, bytes, sizeof bytes);
}

platform::LONG Registry::SetBool(const char* name, bool value) {
  return SetDword(name, value ? 1 : 0);
}

bool Registry::DeleteValue(const char* name) {
  // Opens without creating, so deleting from an absent key does not bring the key into being.
  if (!writable_ && !OpenExistingForWriting()) return false;
  return platform::RegDeleteValue(key_, name) == platform::kErrorSuccess;
}

bool Registry::DeleteKey(const char* name) {
  if (!writable_ && !OpenExistingForWriting()) return false;
  // SHDeleteKey removes the subkey with everything below it, where a plain key deletion would
  // refuse one that has subkeys.
  return platform::SHDeleteKey(key_, name) == platform::kErrorSuccess;
}

std::vector<std::string> Registry::GetValueNames() {
  // An empty prefix matches every name.
  return GetValueNamesWithPrefix(std::string());
}

std::vector<std::string> Registry::GetValueNamesWithPrefix(const std::string& prefix) {
  std::vector<std::string> names;
  if (!EnsureReadable()) return names;
  // Large enough for any value name, so no name is ever skipped.
  std::vector<char> buffer(platform::kMaxValueNameLength + 1);
  for (platform::DWORD index = 0; index < kMaxEnumerated; ++index) {
    // The call overwrites `length` with the length of the name it found, so the full capacity must
    // be set again on each turn.
    platform::DWORD length = static_cast<platform::DWORD>(buffer.size());
    if (platform::RegEnumValue(key_, index, buffer.data(), &length, nullptr, nullptr,
                               nullptr) != platform::kErrorSuccess) {
      break;
    }
    std::string name(buffer.data(), length);
    if (StartsWithNoCase(name, prefix)) names.push_back(std::move(name));
  }
  return names;
}

std::vector<std::string> Registry::GetSubKeyNames() {
  std::vector<std::string> names;
  if (!EnsureReadable()) return names;
  // Windows limits a key name to 255 characters, so one fits here with its terminating zero.
  char buffer[260];
  for (platform::DWORD index = 0; index < kMaxEnumerated; ++index) {
    platform::DWORD length = sizeof buffer;
    if (platform::RegEnumKeyEx(key_, index, buffer, &length) != platform::kErrorSuccess) {
      break;
    }
    names.emplace_back(buffer, length);
  }
  return names;
}

// Only the hive and the joined path are taken from the parent; the subkey opens its own handle and
// does not need the parent to stay alive.
SubKey::SubKey(const Registry& parent, const std::string& name)
    : Registry(parent.hive(), parent.GetPath() + "\\" + name) {}

bool RegistryKeyExists(platform::HKEY hive, const std::string& path) {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyEx(hive, path.c_str(), platform::kKeyRead, &key) !=
      platform::kErrorSuccess) {
    return false;
  }
  platform::RegCloseKey(key);
  return true;
}

bool CreateRegistryKeyPath(platform::HKEY hive, const std::string& path) {
  // Checked first with read access only, so an existing key that the caller may not write still
  // counts as success.
  if (RegistryKeyExists(hive, path)) return true;
  platform::HKEY key = WalkForWriting(hive, path);
  if (key == nullptr) return false;
  platform::RegCloseKey(key);
  return true;
}

}  // namespace maravel
