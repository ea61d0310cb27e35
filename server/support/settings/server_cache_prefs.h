// The per-server cache store, and the limited-user probe that decides in
// which hive it lives.
#ifndef SERVER_SUPPORT_SETTINGS_SERVER_CACHE_PREFS_H_
#define SERVER_SUPPORT_SETTINGS_SERVER_CACHE_PREFS_H_

#include <string>

#include "server/support/settings/registry.h"

namespace maravel {

// The maker's own server domains, cut off a host name in this order.
constexpr char kMakerServerDomain[] = ".kembrit.com";
constexpr char kMakerSecondServerDomain[] = ".ostrel.com";

// True when the process may not write the machine hive: probed once, by
// writing the REG_DWORD "limitedUser" 0 under HKLM "Software\Kembrit"; a
// failure to open or create that key counts as limited. Kept for the life of
// the process.
bool IsLimitedUser();

// A host name fit for a key name: a leading "http://" dropped; a host that
// begins with "localhost" or "127.0.0.1" becomes "localhost"; the name cut
// at the maker's first server domain, then at the second; every '.', '/'
// and '\' turned into a blank.
std::string NormalizeServerHost(const std::string& host);

// The machine hive keeps the cache of the local server, unless the user is
// limited.
bool UseMachineServerCache(const std::string& host);

// "Software\Ostrel\ServerCache\<normalised host>\<item>".
std::string MakeServerCacheKeyPath(const std::string& item, const std::string& host);

// A Registry on HKLM (UseMachineServerCache) or HKCU at the server cache
// path of `item` and `host`.
class ServerCachePrefs : public Registry {
 public:
  ServerCachePrefs(const std::string& item, const std::string& host);
  ~ServerCachePrefs() override = default;
};

}  // namespace maravel

#endif  // SERVER_SUPPORT_SETTINGS_SERVER_CACHE_PREFS_H_
