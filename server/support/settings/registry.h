// The engine server's settings stores. Registry_Base is what every store
// offers (typed values, deletion, enumeration); Registry implements it for
// one key below one hive: it opens the key for reading when first read and
// opens it for writing (creating the key path) when first written; SubKey
// is a Registry on a key below another store's key.
//
// What a caller may rely on:
// - Getters and enumerations never throw: a key that cannot be opened reads
//   as a missing value (false) or an empty list. Getters write their out
//   arguments only when they return true.
// - Setters throw RegistryKeyMissing(path) when the key cannot be opened or
//   created for writing; once it is open, a failed write is reported by the
//   returned status (0 = success).
// - Deleters never create the key path: a missing key deletes nothing
//   (false); a key that exists but cannot be opened for writing throws
//   RegistryKeyMissing.
// A store belongs to one thread at a time and takes no locks.
#ifndef SERVER_SUPPORT_SETTINGS_REGISTRY_H_
#define SERVER_SUPPORT_SETTINGS_REGISTRY_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/base.h"
#include "platform/registry.h"

namespace maravel {

// The virtual operations every store implements, in this slot order, written
// once: Registry_Base declares them pure (SPECIFIER "= 0") and each store
// class overrides them all (SPECIFIER "override").
// - GetBinary: a REG_BINARY value of at least one byte: *size and a new
//   buffer in *data.
// - GetString: a REG_SZ value without its last byte (normally its
//   terminating zero).
// - GetDword: a REG_DWORD value of at most 4 bytes.
// - GetBool: a REG_DWORD value; true when not 0.
// - SetText: SetString of a zero-terminated text ("" name: the key's default
//   value).
// - SetString: stores the characters and a terminating zero as REG_SZ.
// - SetBool: REG_DWORD 1 or 0.
// - DeleteKey: deletes the subkey `name` of the store's key with everything
//   below it.
// - GetValueNamesWithPrefix: value names that begin with `prefix`, case of
//   ASCII letters ignored.
// - GetValueNames: every value name, the empty name of a default value
//   included.
#define MARAVEL_REGISTRY_STORE_OPERATIONS(SPECIFIER)                                             \
  virtual bool GetBinary(const char* name, platform::DWORD* size,                                \
                         std::unique_ptr<platform::BYTE[]>* data) SPECIFIER;                     \
  virtual bool GetString(const char* name, std::string* value) SPECIFIER;                        \
  virtual bool GetDword(const char* name, platform::DWORD* value) SPECIFIER;                     \
  virtual bool GetBool(const char* name, bool* value) SPECIFIER;                                 \
  virtual platform::LONG SetText(const char* name, const char* text) SPECIFIER;                  \
  virtual platform::LONG SetBinary(const char* name, platform::DWORD size,                       \
                                   const platform::BYTE* data) SPECIFIER;                        \
  virtual platform::LONG SetString(const char* name, const std::string& value) SPECIFIER;        \
  virtual platform::LONG SetDword(const char* name, platform::DWORD value) SPECIFIER;            \
  virtual platform::LONG SetBool(const char* name, bool value) SPECIFIER;                        \
  virtual bool DeleteValue(const char* name) SPECIFIER;                                          \
  virtual bool DeleteKey(const char* name) SPECIFIER;                                            \
  virtual std::vector<std::string> GetValueNamesWithPrefix(const std::string& prefix) SPECIFIER; \
  virtual std::vector<std::string> GetValueNames() SPECIFIER;                                    \
  virtual std::vector<std::string> GetSubKeyNames() SPECIFIER

class Registry_Base {
 public:
  virtual ~Registry_Base() = default;

  MARAVEL_REGISTRY_STORE_OPERATIONS(= 0);

  // The getter's value when it returns true, else `default_value`.
  bool ReadBool(const char* name, bool default_value);
  platform::DWORD ReadDword(const char* name, platform::DWORD default_value);
  std::string ReadString(const char* name, const std::string& default_value);
};

class Registry : public Registry_Base {
 public:
  // Nothing is opened until the first use.
  Registry(platform::HKEY hive, std::string path);
  // A copy takes hive and path and starts closed.
  Registry(const Registry& other);
  Registry& operator=(const Registry& other);
  ~Registry() override;

  MARAVEL_REGISTRY_STORE_OPERATIONS(override);

  // Opens the key for reading; on failure the store stays closed (no throw).
  void OpenForReading();
  // Opens the key for writing: the path's first component is only opened,
  // every later one is opened or created. Throws RegistryKeyMissing(path)
  // when the key cannot be had (a path ending in a backslash never can).
  void OpenForWriting();
  void Close();
  std::string GetPath() const { return path_; }
  platform::HKEY hive() const { return hive_; }

 private:
  // Opens the existing key for writing without creating anything. False when
  // the key does not exist; throws RegistryKeyMissing for any other failure.
  bool OpenExistingForWriting();
  bool EnsureReadable();

  platform::HKEY hive_;
  platform::HKEY key_ = nullptr;
  std::string path_;
  bool writable_ = false;
};

// A Registry on `parent`'s hive at `parent`'s path + "\" + `name`.
class SubKey : public Registry {
 public:
  SubKey(const Registry& parent, const std::string& name);
  ~SubKey() override = default;
};

// True when the key can be opened for reading.
bool RegistryKeyExists(platform::HKEY hive, const std::string& path);

// Makes sure the key exists, creating the path like OpenForWriting. Returns
// true when the key exists afterwards, false when it could not be made.
bool CreateRegistryKeyPath(platform::HKEY hive, const std::string& path);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_REGISTRY_H_
