/*
 * Tells whether a folder changed by reading an inotify queue. Start opens the queue, adds the
 * watch and checks the names; Unchanged empties the queue, then compares the path's device and
 * inode with those Start stored. A negative fd_ means nothing is watched, and Stop returns to that
 * state.
 */
#include "platform/folder_changes.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/path.h"

namespace platform {

namespace {

constexpr uint32_t kChanges = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                              IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// Events after which the watch tells nothing more.
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT | IN_Q_OVERFLOW;

}  // namespace

FolderChanges::~FolderChanges() { Stop(); }

void FolderChanges::Stop() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool FolderChanges::Start(std::string_view folder, const std::vector<std::string>& names) {
  Stop();
  std::string host;
  if (MapPath(folder, &host) != kErrorSuccess) return false;
  // Non-blocking, so that a read of an empty queue gives EAGAIN, on which Unchanged leaves its
  // loop.
  int fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  // The watch first: whatever changes after the checks below is heard of.
  if (inotify_add_watch(fd, host.c_str(), kChanges | IN_ONLYDIR) < 0 || stat(host.c_str(), &st) != 0) {
    close(fd);
    return false;
  }
  for (const std::string& name : names) {
    struct stat file;
    std::string path = host;
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    // lstat does not follow a link, so a link is refused here.
    if (lstat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_dev != st.st_dev) {
      close(fd);
      return false;
    }
  }
  // Stored only after every check passed; a failed Start leaves fd_ at -1.
  fd_ = fd;
  host_ = std::move(host);
  device_ = st.st_dev;
  node_ = st.st_ino;
  return true;
}

bool FolderChanges::Unchanged() {
  if (fd_ < 0) return false;
  bool unchanged = true;
  alignas(inotify_event) char events[4096];
  for (;;) {
    ssize_t n = read(fd_, events, sizeof events);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) break;
    if (n <= 0) {
      Stop();
      return false;
    }
    unchanged = false;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      if (event->mask & kWatchEnds) {
        Stop();
        return false;
      }
      // An event is followed by `len` bytes of name, 0 when it has none.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  if (!unchanged) return false;
  struct stat st;
  return stat(host_.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == node_;
}

}  // namespace platform
