#include "tools/translate/leftover_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace translate_tool {

namespace {

// The paths a signal handler removes: written only while `set` is 0, so a
// handler never reads one half written.
struct RegisteredPath {
  char path[PATH_MAX + 1] = {};
  volatile sig_atomic_t set = 0;
};
RegisteredPath g_output_file;
RegisteredPath g_temporary_folder;

RegisteredPath& Slot(Leftover kind) {
  return kind == Leftover::kOutputFile ? g_output_file : g_temporary_folder;
}

// Removes the regular files of the folder `path`, then the folder. Only
// system calls that a signal handler may make.
void RemoveFolderNow(const char* path) {
  const int folder = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder >= 0) {
    alignas(8) char entries[4096];
    for (;;) {
      const long got = syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        // struct linux_dirent64: inode (8), offset (8), length (2), type (1), name.
        unsigned short length;
        std::memcpy(&length, entries + at + 16, sizeof length);
        const char* name = entries + at + 19;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) unlinkat(folder, name, 0);
        at += length;
      }
    }
    close(folder);
  }
  rmdir(path);
}

void RemoveRegisteredNow() {
  if (g_output_file.set) unlink(g_output_file.path);
  if (g_temporary_folder.set) RemoveFolderNow(g_temporary_folder.path);
}

void OnTerminatingSignal(int number) {
  const int saved = errno;
  RemoveRegisteredNow();
  // The handler was reset to the default action: the signal, delivered
  // again once this returns, ends the process as it would have.
  raise(number);
  errno = saved;
}

// The signals whose default action ends the process and that a program can
// catch, save those of its own faults (a crash leaves its files to the
// next run's sweep).
constexpr int kTerminatingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE,
                                       SIGALRM, SIGUSR1, SIGUSR2,   SIGXCPU, SIGXFSZ,
                                       SIGVTALRM, SIGPROF, SIGPOLL};

// The process id a leftover's name gives after `start`, or 0.
pid_t ProcessOfName(const std::string& name, const std::string& start) {
  if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0) return 0;
  size_t at = start.size();
  long pid = 0;
  while (at < name.size() && name[at] >= '0' && name[at] <= '9' && pid < 1L << 30) {
    pid = pid * 10 + (name[at] - '0');
    ++at;
  }
  if (at == start.size() || at >= name.size() || name[at] != '-') return 0;
  return static_cast<pid_t>(pid);
}

}  // namespace

void RemoveLeftoversOnSignals() {
  for (const int number : kTerminatingSignals) {
    struct sigaction old {};
    if (sigaction(number, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnTerminatingSignal;
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigfillset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
}

void RegisterLeftover(Leftover kind, const std::string& path) {
  RegisteredPath& slot = Slot(kind);
  slot.set = 0;
  if (path.size() >= sizeof slot.path) return;
  std::memcpy(slot.path, path.c_str(), path.size() + 1);
  slot.set = 1;
}

void ForgetLeftover(Leftover kind) { Slot(kind).set = 0; }

std::string LeftoverNameStart(const std::string& name_start) {
  return name_start + std::to_string(getpid()) + "-";
}

void SweepLeftovers(const std::string& folder, const std::string& name_start, bool folders) {
  namespace fs = std::filesystem;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    const pid_t pid = ProcessOfName(name, name_start);
    if (pid <= 0 || pid == getpid()) continue;
    struct stat info {};
    if (lstat(it->path().c_str(), &info) != 0 || info.st_uid != geteuid()) continue;
    if (folders ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode)) continue;
    // A process that runs (or that another user runs) may still use it.
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code ignored;
    if (folders) {
      fs::remove_all(it->path(), ignored);
    } else {
      fs::remove(it->path(), ignored);
    }
  }
}

TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  ForgetLeftover(Leftover::kTemporaryFolder);
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

bool TemporaryFolder::Create() {
  std::error_code error;
  const std::string folder = std::filesystem::temp_directory_path(error).string();
  if (error) return false;
  SweepLeftovers(folder, "translate-", true);
  std::string pattern = folder + "/" + LeftoverNameStart("translate-") + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  path_ = pattern;
  RegisterLeftover(Leftover::kTemporaryFolder, path_);
  return true;
}

}  // namespace translate_tool
