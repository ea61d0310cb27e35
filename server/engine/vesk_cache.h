// The engine's own configuration key: "Software\Kembrit\Configuration\"
// followed by the program's base name, read from the user's twin of that key
// first and the machine key second, written to the user's key (ConfigPrefs).
// Registration writes "Maximum Dictionaries" into the machine key.
//
// A store is built by the operation that needs it and released at its end;
// it opens its keys only when first used.
#ifndef SERVER_ENGINE_VESK_CACHE_H_
#define SERVER_ENGINE_VESK_CACHE_H_

#include "server/support/settings/config_prefs.h"

namespace maravel {

// The value that limits how many dictionaries a request may open, the
// general dictionary included (a DWORD).
inline constexpr char kMaximumDictionariesValue[] = "Maximum Dictionaries";
// What readers assume when neither key holds it.
inline constexpr platform::DWORD kDefaultMaximumDictionaries = 4;

class VESKCache : public ConfigPrefs {
 public:
  VESKCache();
  ~VESKCache() override = default;
};

// Whether a technical dictionary named "comprehensive" counts as part of the
// general dictionary. It does not in this engine.
bool UsesComprehensiveDictionary();

}  // namespace maravel

#endif  // SERVER_ENGINE_VESK_CACHE_H_
