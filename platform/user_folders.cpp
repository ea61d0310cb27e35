/*
 * Finds the user's home folder and tells why a file or folder might be under another user's
 * control. Both public checks fetch the file's status, one by path and one by descriptor, and pass
 * it to a shared test whose empty answer means that no objection was found.
 */
#include "platform/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The owner is tested first, so a file failing both tests reports its owner. Mode 0755 passes the
// second test, while 0775 has the group's write bit and is refused.
std::string WhyNotOwnSafe(const struct stat& info, const std::string& host_path) {
  if (info.st_uid != getuid() && info.st_uid != 0) {
    return "\"" + host_path + "\" is owned by another user (uid " + std::to_string(info.st_uid) + ")";
  }
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    return "\"" + host_path + "\" may be written by other users";
  }
  return std::string();
}

}  // namespace

std::string HomeFolder() {
  // An empty HOME fails this test as well, since its first character is the terminator.
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf answers -1 when it has no size to suggest; the buffer then starts at 16384 bytes.
  std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // ERANGE means that the buffer was too small for the entry, so it is doubled and the lookup
  // repeated. The entry's strings lie in this buffer, which must live until pw_dir has been
  // copied.
  while (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  if (found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') return std::string();
  return found->pw_dir;
}

std::string WhyNotOwnSafe(const std::string& host_path) {
  struct stat info {};
  if (stat(host_path.c_str(), &info) != 0) {
    return "\"" + host_path + "\" cannot be examined (" + std::strerror(errno) + ")";
  }
  return WhyNotOwnSafe(info, host_path);
}

// Examines the file that is actually open, even if the path has since come to name another; the
// path serves only for the message.
std::string WhyNotOwnSafe(int fd, const std::string& host_path) {
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    return "\"" + host_path + "\" cannot be examined (" + std::strerror(errno) + ")";
  }
  return WhyNotOwnSafe(info, host_path);
}

}  // namespace platform
