// The host translation server's feature flags, read as booleans from the
// machine key "Software\Kembrit\Hollinway Server". Each is read once, at
// its first call, and kept for the life of the process.
#ifndef SERVER_SUPPORT_SETTINGS_HOST_FEATURES_H_
#define SERVER_SUPPORT_SETTINGS_HOST_FEATURES_H_

namespace maravel {

constexpr char kHostKeyPath[] = "Software\\Kembrit\\Hollinway Server";

// "SupportsUserDictionaries", false when absent.
bool AreUserDictionariesSupported();
// False without reading anything while user dictionaries are not supported;
// otherwise "SupportsCreatingUserDictionaries", true when absent.
bool IsUserDictionaryCreationSupported();
// "SupportsTechnicalDictionaries", false when absent.
bool AreTechnicalDictionariesSupported();

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_HOST_FEATURES_H_
