// The folders a program of this user may take as its own: the home folder,
// and a check that a file or folder cannot have been put there or changed by
// another user.
#ifndef PLATFORM_USER_FOLDERS_H_
#define PLATFORM_USER_FOLDERS_H_

#include <string>

namespace platform {

// The user's home folder as a host path: HOME when it names an absolute
// folder, otherwise the folder the password database gives this user (never
// the current folder, which may be anyone's). Empty when neither has one.
std::string HomeFolder();

// Why the existing file or folder `host_path` may not be trusted as this
// user's: empty when it is owned by this user or by root and neither its
// group nor others may write it; otherwise the reason, naming the path
// ("... is owned by user 1001", "... may be written by other users").
// A path that cannot be examined gives its reason. Links are followed.
std::string WhyNotOwnSafe(const std::string& host_path);

// The same for an open file.
std::string WhyNotOwnSafe(int fd, const std::string& host_path);

}  // namespace platform

#endif  // PLATFORM_USER_FOLDERS_H_
