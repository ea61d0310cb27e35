/*
 * Opens host files from C run-time style arguments and puts FILE streams over the descriptors.
 * SOpenS checks the flags, maps the Windows-style path, translates the flags to the host's and
 * turns host errors into the run time's numbers. FdOpen takes such a descriptor and compares the
 * mode with the access it was opened with before handing it to a stream. From then on FClose
 * closes both; without a stream, CloseDescriptor does.
 */
#include "platform/descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/path.h"

namespace platform {

namespace {

int ErrnoOf(int host_error) {
  switch (host_error) {
    case ENOENT: case ENOTDIR: return kErrnoNoEnt;
    case EEXIST: return kErrnoExist;
    case EMFILE: case ENFILE: return kErrnoMFile;
    case EINVAL: return kErrnoInval;
    // Host errors with no closer number are reported as denied access.
    default: return kErrnoAccess;
  }
}

}  // namespace

int SOpenS(int* descriptor, std::string_view path, int open_flags, int share_flag,
           int permission) {
  if (descriptor == nullptr) return kErrnoInval;
  *descriptor = -1;
  int host_flags = 0;
  // The low two bits hold one access value, not separate flags: 0, 1 and 2 are valid, 3 is
  // refused.
  switch (open_flags & 0x3) {
    case kORdOnly: host_flags = O_RDONLY; break;
    case kOWrOnly: host_flags = O_WRONLY; break;
    case kORdWr: host_flags = O_RDWR; break;
    default: return kErrnoInval;
  }
  if (share_flag != kShDenyRw && share_flag != kShDenyWr && share_flag != kShDenyRd &&
      share_flag != kShDenyNo) {
    return kErrnoInval;
  }
  if ((open_flags & kOAppend) != 0) host_flags |= O_APPEND;
  if ((open_flags & kOCreat) != 0) host_flags |= O_CREAT;
  if ((open_flags & kOTrunc) != 0) host_flags |= O_TRUNC;
  if ((open_flags & kOExcl) != 0) host_flags |= O_EXCL;
  std::string host;
  if (MapPath(path, &host) != kErrorSuccess) return kErrnoNoEnt;
  struct stat st;
  // The host lets a folder be opened for reading, so folders are turned away here, before the
  // open.
  if (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kErrnoAccess;
  // The mode matters only when the open creates the file; the process's umask can narrow it
  // further.
  const mode_t mode = (permission & kSIWrite) != 0 ? 0644 : 0444;
  const int opened = open(host.c_str(), host_flags | O_CLOEXEC, mode);
  if (opened < 0) return ErrnoOf(errno);
  *descriptor = opened;
  return 0;
}

std::FILE* FdOpen(int descriptor, const char* mode) {
  if (mode == nullptr) return nullptr;
  // The host's streams know no text mode: 't' is dropped, 'b' kept.
  std::string host_mode;
  for (const char* at = mode; *at != '\0'; ++at) {
    if (*at != 't') host_mode.push_back(*at);
  }
  if (host_mode.empty() || std::strchr("rwa", host_mode[0]) == nullptr) return nullptr;
  // This also fails for a descriptor that is not open.
  const int flags = fcntl(descriptor, F_GETFL);
  if (flags < 0) return nullptr;
  const int access = flags & O_ACCMODE;
  const bool plus = host_mode.find('+') != std::string::npos;
  // A '+' asks for both directions: "r+" and "w+b" need a descriptor opened with kORdWr, while
  // plain "r" also fits kORdOnly.
  const bool wants_read = host_mode[0] == 'r' || plus;
  const bool wants_write = host_mode[0] != 'r' || plus;
  if ((wants_read && access == O_WRONLY) || (wants_write && access == O_RDONLY)) return nullptr;
  return fdopen(descriptor, host_mode.c_str());
}

int FClose(std::FILE* stream) { return stream == nullptr ? EOF : std::fclose(stream); }

int CloseDescriptor(int descriptor) { return close(descriptor) == 0 ? 0 : -1; }

}  // namespace platform
