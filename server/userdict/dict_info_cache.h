// The remembered entry counts of the dictionaries, so that listing the
// dictionaries need not start the dictionary server every time. They live in
// the "DictionaryInfo" subkey of the engine's configuration key (machine
// defaults, per-user values; writes go to the user's key): one DWORD per
// dictionary, named "System" for the general dictionary and by the
// dictionary file's path for the others.
//
// Only real counts are kept: a count that could not be had is never stored,
// and no change ever brings a stored count below 0.
#ifndef SERVER_USERDICT_DICT_INFO_CACHE_H_
#define SERVER_USERDICT_DICT_INFO_CACHE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "server/support/config_prefs.h"

namespace maravel {

// The value name of the general dictionary.
inline constexpr char kSystemDictionaryName[] = "System";

// The store itself: a SubKey_Config named "DictionaryInfo" below the
// engine's configuration key ("Software\Kembrit\Configuration\" and the
// program's base name). Built by the operation that needs it and released
// at its end.
class DictInfoCache : public SubKey_Config {
 public:
  DictInfoCache();
  ~DictInfoCache() override = default;
};

// The count stored under `name`, or nothing when none is stored, the
// stored value is not a count (a negative number left by an older writer),
// or, for a name that is a file, the count was not stored for the file as
// it is now (a change whose count could be neither forgotten nor stored,
// as on a full disk under the registry).
std::optional<int32_t> GetCachedEntryCount(const std::string& name);

// Stores `count` under `name`, for a file with the state it has now. A
// negative count (counting failed) is not stored. Throws RegistryKeyMissing when the user's key cannot be had and
// SystemErrorException when the value cannot be written.
void SetCachedEntryCount(const std::string& name, int32_t count);

// Forgets the count stored under `name`, so that the next listing counts
// the dictionary afresh; false when it could not be forgotten. Never
// throws.
bool ForgetCachedEntryCount(const std::string& name);

// Adds `change` to the count stored under `name`, stopping at 0. A name
// without a stored count stays without one, so that the next listing counts
// the dictionary afresh rather than showing a count of the changes alone.
// Throws as SetCachedEntryCount.
void AddToCachedEntryCount(const std::string& name, int32_t change);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICT_INFO_CACHE_H_
