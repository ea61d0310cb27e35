// The product's package name and key paths, and the library's own settings
// read through ConfigPrefs. The package name comes from the file
// "package.xxx" in the module folder (UTF-16 text, taken whole); without the
// file there is no package.
#ifndef SERVER_SUPPORT_SETTINGS_PRODUCT_SETTINGS_H_
#define SERVER_SUPPORT_SETTINGS_PRODUCT_SETTINGS_H_

#include <string>

namespace maravel {

// The package name, read once and kept; empty when the file is missing or
// unreadable.
std::string GetPackageName();
// "Kembrit", or "Kembrit\<package>" when there is a package; kept.
std::string GetProductKeyName();
// Forgets both, so that the next calls read the package file again.
void ResetPackageName();
// GetPackageName() is empty.
bool HasNoPackageName();

// "Software\<product key>\Configuration[\<name>]".
std::string MakeProductConfigurationKeyPath(const std::string& name);
// "Software\<product key>[\<name>]\Preferences".
std::string MakeProductPreferencesKeyPath(const std::string& name);

// "Local Installation" of ConfigPrefs(), false when absent.
bool IsLocalInstallation();
// "UserDictionaryBackupDirectory" / "SharedUserDictionaryPath" of
// ConfigPrefs(MakeConfigurationKeyPath("Shared")), with a backslash appended
// when the stored folder lacks one; empty when absent.
std::string GetUserDictionaryBackupFolder();
std::string GetSharedUserDictionaryFolder();
// Store the same values for the current user. Throw RegistryKeyMissing when
// the user's key cannot be had.
void SetUserDictionaryBackupFolder(const std::string& value);
void SetSharedUserDictionaryFolder(const std::string& value);
// `name` + "_" + "ResModifier" of ConfigPrefs() when that is set, else `name`.
std::string AppendResModifier(const std::string& name);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_PRODUCT_SETTINGS_H_
