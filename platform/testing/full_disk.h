// Test-only helper: a full disk for one scope. While a ScopedFullDisk lives,
// no file of this process may grow past the given size; a write beyond it
// fails as a write to a full disk does, and the file keeps what was written
// before. The process is not stopped by the signal such a write raises.
//
// Header-only on purpose, like temp_folder.h.
#ifndef PLATFORM_TESTING_FULL_DISK_H_
#define PLATFORM_TESTING_FULL_DISK_H_

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace platform {
namespace testing {

class ScopedFullDisk {
 public:
  explicit ScopedFullDisk(uint64_t bytes_per_file) {
    ok_ = getrlimit(RLIMIT_FSIZE, &saved_) == 0;
    if (!ok_) return;
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes_per_file;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~ScopedFullDisk() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
  }
  ScopedFullDisk(const ScopedFullDisk&) = delete;
  ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

  bool ok() const { return ok_; }

 private:
  struct rlimit saved_ {};
  void (*old_handler_)(int) = SIG_DFL;
  bool ok_ = false;
};

}  // namespace testing
}  // namespace platform

#endif  // PLATFORM_TESTING_FULL_DISK_H_
