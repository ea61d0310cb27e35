/*
 * Binds the preference store to a key path built from the program's base name.
 */
#include "server/engine/vesk_cache.h"

#include "server/support/system/program_name.h"

namespace maravel {

VESKCache::VESKCache() : ConfigPrefs(MakeConfigurationKeyPath(GetProgramBaseName())) {}

bool UsesComprehensiveDictionary() { return false; }

}  // namespace maravel
