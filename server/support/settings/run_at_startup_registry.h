// The current user's Run key: programs started when the user logs on, one
// REG_SZ value per program (name: the file name without its extension;
// data: the program's path).
#ifndef SERVER_SUPPORT_SETTINGS_RUN_AT_STARTUP_REGISTRY_H_
#define SERVER_SUPPORT_SETTINGS_RUN_AT_STARTUP_REGISTRY_H_

#include <string>

#include "server/support/settings/registry.h"

namespace maravel {

class RunAtStartupRegistry : public Registry {
 public:
  RunAtStartupRegistry();
  ~RunAtStartupRegistry() override = default;
};

// The text after the last backslash without its last extension; "" when the
// path holds no backslash.
std::string MakeRunValueName(const std::string& path);

// The Run key holds a string value for the program, whatever its text.
bool IsRunAtStartup(const std::string& path);

// Adds (`on`) or removes the program's value. Throws RegistryKeyMissing when
// the user's Run key cannot be had.
void SetRunAtStartup(const std::string& path, bool on);

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_RUN_AT_STARTUP_REGISTRY_H_
