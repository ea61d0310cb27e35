/*
 * Settles where a server's cached items are kept before any cache key is opened. The host name is
 * reduced to one key name, and the same reduced name decides whether the machine hive may be used.
 * The first such decision in a process also probes the user's rights, which tries to write a value
 * to the machine hive.
 */
#include "server/support/settings/server_cache_prefs.h"

#include "server/support/messages/kembrit_exception.h"
#include "server/support/settings/config_prefs.h"

namespace maravel {

namespace {

bool ProbeLimitedUser() {
  try {
    Registry maker(platform::kHkeyLocalMachine, std::string("Software\\") + kMakerKey);
    // Only failing to get the key counts; a failed write of the value does not.
    maker.SetDword("limitedUser", 0);
    return false;
  } catch (const RegistryKeyMissing&) {
    return true;
  }
}

// Erases the marker and everything after it: "dict.kembrit.com/x" cut at ".kembrit.com" leaves
// "dict".
void CutAt(std::string& text, const std::string& marker) {
  size_t found = text.find(marker);
  if (found != std::string::npos) text.erase(found);
}

}  // namespace

bool IsLimitedUser() {
  // Initialised once, even with several threads; rights that change later go unnoticed.
  static const bool limited = ProbeLimitedUser();
  return limited;
}

std::string NormalizeServerHost(const std::string& host) {
  std::string name = host;
  const std::string scheme = "http://";
  if (name.compare(0, scheme.size(), scheme) == 0) name.erase(0, scheme.size());
  if (name.compare(0, 9, "localhost") == 0 || name.compare(0, 9, "127.0.0.1") == 0) {
    return "localhost";
  }
  CutAt(name, kMakerServerDomain);
  CutAt(name, kMakerSecondServerDomain);
  for (char& c : name) {
    // A backslash left in the name would split it into further keys in the path.
    if (c == '.' || c == '/' || c == '\\') c = ' ';
  }
  return name;
}

bool UseMachineServerCache(const std::string& host) {
  if (IsLimitedUser()) return false;
  return NormalizeServerHost(host) == "localhost";
}

std::string MakeServerCacheKeyPath(const std::string& item, const std::string& host) {
  return std::string("Software\\") + kShortMakerName + "\\ServerCache\\" +
         NormalizeServerHost(host) + "\\" + item;
}

ServerCachePrefs::ServerCachePrefs(const std::string& item, const std::string& host)
    : Registry(UseMachineServerCache(host) ? platform::kHkeyLocalMachine
                                           : platform::kHkeyCurrentUser,
               MakeServerCacheKeyPath(item, host)) {}

}  // namespace maravel
