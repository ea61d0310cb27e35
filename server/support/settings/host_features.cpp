/*
 * Answers feature questions from machine-wide values alone, with no per-user override, and holds
 * each answer in a function-local static, whose initialisation C++ makes thread-safe.
 */
#include "server/support/settings/host_features.h"


#include "server/support/settings/registry.h"

namespace maravel {

namespace {

bool ReadHostFlag(const char* name, bool default_value) {
  Registry host(platform::kHkeyLocalMachine, kHostKeyPath);
  return host.ReadBool(name, default_value);
}

}  // namespace

bool AreUserDictionariesSupported() {
  static const bool supported = ReadHostFlag("SupportsUserDictionaries", false);
  return supported;
}

bool IsUserDictionaryCreationSupported() {
  // Tested ahead of the static below, so the creation flag stays unread while user dictionaries
  // are off.
  if (!AreUserDictionariesSupported()) return false;
  static const bool supported = ReadHostFlag("SupportsCreatingUserDictionaries", true);
  return supported;
}

bool AreTechnicalDictionariesSupported() {
  static const bool supported = ReadHostFlag("SupportsTechnicalDictionaries", false);
  return supported;
}

}  // namespace maravel
