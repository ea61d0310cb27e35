// The registry: a persistent, typed settings tree in three hives (machine,
// current user, classes). Each hive is one file in the folder named by the
// environment variable VESK_REGISTRY_DIR (or "$HOME/.vesk-registry" when it is
// unset); every process that uses the same folder sees the same registry.
//
// What a caller may rely on:
// - Key and value names are compared ignoring the case of the ASCII letters;
//   the case given when a key or value was created is kept and enumerated.
// - Every change is written whole to a temporary file that then replaces the
//   hive file, so a process killed in the middle of a write leaves either the
//   old or the new hive, never a torn one. Writers of one hive are serialised
//   across processes; each operation sees every change finished before it
//   began, including those of other processes.
// - A fresh hive already holds its usual top keys: "Software" in the machine
//   and user hives, "AppID", "CLSID", "Interface" and "TypeLib" in the classes
//   hive.
// - Functions return an error number (kErrorSuccess on success) and never
//   throw. A hive file that cannot be parsed is never overwritten: reads and
//   writes of that hive fail with kErrorRegistryCorrupt.
// - With SetRegistryLimitedUser(true) the process acts as a user without
//   administrator rights: opening a key of the machine or classes hive with
//   write access, creating one or deleting one fails with kErrorAccessDenied.
//
// Handles are opaque. The three hive handles are always valid and need no
// closing; every other handle must be closed with RegCloseKey. A handle is
// bound to its key's path: after another handle deletes the key, operations
// through it fail with kErrorKeyDeleted.
#ifndef PLATFORM_REGISTRY_H_
#define PLATFORM_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base.h"

namespace platform {

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

inline const HKEY kHkeyClassesRoot = reinterpret_cast<HKEY>(uintptr_t{0x80000000u});
inline const HKEY kHkeyCurrentUser = reinterpret_cast<HKEY>(uintptr_t{0x80000001u});
inline const HKEY kHkeyLocalMachine = reinterpret_cast<HKEY>(uintptr_t{0x80000002u});

// Value types.
constexpr DWORD kRegNone = 0;
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegExpandSz = 2;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;
constexpr DWORD kRegMultiSz = 7;
constexpr DWORD kRegQword = 11;

// Access rights. Only kKeySetValue and kKeyCreateSubKey count as write access.
constexpr DWORD kKeyQueryValue = 0x0001;
constexpr DWORD kKeySetValue = 0x0002;
constexpr DWORD kKeyCreateSubKey = 0x0004;
constexpr DWORD kKeyEnumerateSubKeys = 0x0008;
constexpr DWORD kKeyRead = 0x20019;
constexpr DWORD kKeyWrite = 0x20006;
constexpr DWORD kKeyAllAccess = 0xF003F;

// Dispositions reported by RegCreateKeyEx.
constexpr DWORD kRegCreatedNewKey = 1;
constexpr DWORD kRegOpenedExistingKey = 2;

// Error numbers of this area besides those of base.h.
constexpr DWORD kErrorBadPathname = 161;
constexpr DWORD kErrorRegistryCorrupt = 1015;
constexpr DWORD kErrorKeyDeleted = 1018;

// Longest key name component and value name accepted.
constexpr size_t kMaxKeyNameLength = 255;
constexpr size_t kMaxValueNameLength = 16383;

// Opens `sub_key` below `parent` (components separated by backslashes; null
// or "" opens `parent` itself again). Returns kErrorFileNotFound when a key on
// the path is missing, kErrorBadPathname for an empty component or a leading
// backslash, kErrorAccessDenied for write access to a machine key while acting
// as a limited user. On success *result holds a new handle.
// The host folder of the store: VESK_REGISTRY_DIR, else ".vesk-registry" in
// the home folder (HomeFolder(): HOME, or the password database's when HOME
// is not set), for messages that name it. Empty when the user has no home.
std::string RegistryStoreFolder();

// Why the store may not be used, naming it: another user owns its folder or
// may write it, or the user has no home folder. Empty when it may. Such a
// store is neither read nor written: every operation answers
// kErrorAccessDenied, and so does one on a hive file that another user owns
// or may write.
std::string RegistryStoreProblem();

LONG RegOpenKeyEx(HKEY parent, const char* sub_key, DWORD access, HKEY* result);

// Opens `sub_key` below `parent`, creating every missing key on the path.
// *disposition (when not null) tells whether the last key was created.
LONG RegCreateKeyEx(HKEY parent, const char* sub_key, DWORD access,
                    HKEY* result, DWORD* disposition);

// Closes a handle. Hive handles are accepted and left alone.
LONG RegCloseKey(HKEY key);

// Reads value `name` ("" or null: the key's default value). With `data` null
// only *type and *size are filled. When *size is smaller than the value,
// returns kErrorMoreData and sets *size to the size needed; nothing is copied.
// kErrorFileNotFound when the value does not exist.
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data,
                     DWORD* size);

// Stores `size` bytes of `data` as value `name` of type `type`, replacing any
// value of that name. REQUIRES: the handle was opened with kKeySetValue.
LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data,
                   DWORD size);

// Removes value `name`. kErrorFileNotFound when it does not exist.
LONG RegDeleteValue(HKEY key, const char* name);

// The `index`-th value of the key, in the order the values were first set.
// `name` receives the name and a terminating zero; *name_length gives the
// buffer's size in characters and receives the name's length. Returns
// kErrorNoMoreItems past the last value and kErrorMoreData when the name or
// the data does not fit. `type`, `data` and `data_size` may be null.
LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* name_length,
                  DWORD* type, BYTE* data, DWORD* data_size);

// The `index`-th subkey name of the key, in ascending order ignoring case.
// Same buffer rules and results as RegEnumValue.
LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* name_length);

// Deletes `sub_key` below `key` with every key and value beneath it.
// kErrorFileNotFound when it does not exist; a hive's root cannot be deleted.
LONG SHDeleteKey(HKEY key, const char* sub_key);

// A run of changes written to the store at once. While a batch is open in
// a process, the process's first change to a hive takes the hive's write
// lock, which the batch holds until it ends (other processes' writers wait;
// their readers see the hive as it was); the changes and reads of that hive
// by every thread of the process are made on a copy in memory, and End
// writes each changed hive once. An installer's many keys and values so
// cost one write of the store instead of one each. Batches do not nest: a
// batch opened while the process has one open is inert.
class RegistryBatch {
 public:
  RegistryBatch();
  // Ends the batch when End was not called; a failure to write is lost.
  ~RegistryBatch();
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;
  // Writes the changed hives and lets go of their locks. Returns the first
  // failure to write (the other hives are still written), kErrorSuccess
  // otherwise, and also when called again.
  LONG End();

 private:
  bool owner_ = false;
};

// Acting as a limited user (see above). Process-wide; off at start.
void SetRegistryLimitedUser(bool limited);
bool IsRegistryLimitedUser();

}  // namespace platform

#endif  // PLATFORM_REGISTRY_H_
