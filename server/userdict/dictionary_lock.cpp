#include "server/userdict/dictionary_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/com_remote.h"

namespace maravel {

namespace {

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

std::string Reason() { return std::strerror(errno); }

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  const int error = errno;
  throw DictionaryFileError(path + ": " + what + " (" + Reason() + ")", error);
}

// The test build can stop the process at each step of a replacement, as a
// kill would, to show that every step leaves a whole dictionary.
void WriteStep([[maybe_unused]] int step) {
#ifdef VESK_FAULT_INJECTION
  const char* stop_at = std::getenv("VESK_TEST_KILL_AT_WRITE_STEP");
  if (stop_at != nullptr && std::atoi(stop_at) == step) raise(SIGKILL);
  const char* pause_at = std::getenv("VESK_TEST_STOP_AT_WRITE_STEP");
  if (pause_at != nullptr && std::atoi(pause_at) == step) raise(SIGSTOP);
#endif
}

void SyncFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = ENOSPC;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Writes `bytes` to a new file `path`, flushed to the disk; `half_step` is
// the step when half of it is written.
void WriteFlushed(const std::string& path, const std::vector<uint8_t>& bytes, int half_step) {
  // A user's dictionaries are private: no one else may read them.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail(path, "cannot be created");
  const size_t half = bytes.size() / 2;
  bool written = WriteAll(fd, bytes.data(), half);
  if (written) WriteStep(half_step);
  written = written && WriteAll(fd, bytes.data() + half, bytes.size() - half);
  const char* failed = !written ? "cannot be written" : fsync(fd) != 0 ? "cannot be flushed to the disk" : nullptr;
  const int saved = errno;
  if (close(fd) != 0 && failed == nullptr) failed = "cannot be written";
  else errno = saved;
  if (failed != nullptr) Fail(path, failed);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

// Takes the lock `operation` on `fd`, waiting at most DictionaryLockWaitMs;
// false with errno set when it cannot be had (EWOULDBLOCK: another keeps
// it).
bool LockWithin(int fd, int operation) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(DictionaryLockWaitMs());
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    if (flock(fd, operation | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return false;
    if (std::chrono::steady_clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

// The failure of a lock that could not be had, naming who keeps it.
[[noreturn]] void FailToLock(const std::string& folder) {
  if (errno != EWOULDBLOCK) Fail(folder, "the dictionary's folder cannot be locked");
  const std::string holder = DictionaryFolderHolder(folder);
  throw DictionaryFileError(
      folder + ": the dictionary's folder is kept locked by " +
          (holder.empty() ? std::string("another process") : holder) + " (waited " +
          std::to_string(DictionaryLockWaitMs() / 1000) +
          " s; a dictionary server that was stopped keeps it until it goes on or ends)",
      EWOULDBLOCK);
}

}  // namespace

int DictionaryLockWaitMs() {
  const unsigned long tenth = platform::CallTimeout() / 10;
  return static_cast<int>(std::clamp<unsigned long>(tenth, 1000, 1000000));
}

std::string DictionaryFolderHolder(const std::string& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return std::string();
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%lu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long>(info.st_ino));
  // "1: FLOCK  ADVISORY  WRITE 1234 fd:01:5678 0 EOF"; a waiter's line has
  // "->" after its number.
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, mode, access, pid, where;
    fields >> number >> kind;
    if (kind != "FLOCK") continue;
    fields >> mode >> access >> pid >> where;
    if (where != device) continue;
    std::ifstream name_file("/proc/" + pid + "/comm");
    std::string program;
    std::getline(name_file, program);
    return "process " + pid + (program.empty() ? std::string() : " (" + program + ")");
  }
  return std::string();
}

std::string DictionaryIndexPath(const std::string& dictionary) {
  return WithoutExtension(dictionary) + ".NDH";
}

DictionaryLock::DictionaryLock(const std::string& dictionary, Use use)
    : data_path_(dictionary),
      index_path_(DictionaryIndexPath(dictionary)),
      mark_path_(WithoutExtension(dictionary) + ".commit") {
  const size_t slash = dictionary.rfind('/');
  lock_path_ = slash == std::string::npos ? "." : dictionary.substr(0, slash + 1);
  fd_ = open(lock_path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) Fail(lock_path_, "the dictionary's folder cannot be opened");
  if (!LockWithin(fd_, use == kReading ? LOCK_SH : LOCK_EX)) {
    const int saved = errno;
    close(fd_);
    errno = saved;
    FailToLock(lock_path_);
  }
  bool repair = use == kChanging;
  if (!repair && (Exists(mark_path_) || Exists(data_path_ + ".new") ||
                  Exists(index_path_ + ".new"))) {
    // A reader that finds what a stopped writer left puts it right, under
    // a writer's lock.
    repair = LockWithin(fd_, LOCK_EX);
  }
  try {
    if (repair) Repair();
  } catch (...) {
    close(fd_);
    throw;
  }
}

DictionaryLock::~DictionaryLock() {
  if (fd_ >= 0) close(fd_);
}

void DictionaryLock::Repair() {
  const std::string data_new = data_path_ + ".new";
  const std::string index_new = index_path_ + ".new";
  if (Exists(mark_path_)) {
    // Both new files were complete: the change is finished.
    if (Exists(index_new) && rename(index_new.c_str(), index_path_.c_str()) != 0) {
      Fail(index_path_, "an interrupted change cannot be finished");
    }
    if (Exists(data_new) && rename(data_new.c_str(), data_path_.c_str()) != 0) {
      Fail(data_path_, "an interrupted change cannot be finished");
    }
    SyncFolderOf(data_path_);
    unlink(mark_path_.c_str());
    return;
  }
  // A change stopped before its files were complete: the old pair stands.
  unlink(data_new.c_str());
  unlink(index_new.c_str());
}

void DictionaryLock::Replace(const std::vector<uint8_t>& data, const std::vector<uint8_t>& index) {
  const std::string data_new = data_path_ + ".new";
  const std::string index_new = index_path_ + ".new";
  try {
    WriteFlushed(data_new, data, 1);
    WriteStep(2);
    WriteFlushed(index_new, index, 3);
    WriteStep(4);
  } catch (...) {
    unlink(data_new.c_str());
    unlink(index_new.c_str());
    throw;
  }
  // The mark is made whole in one step, then made durable with the folder.
  const int mark = open(mark_path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (mark < 0 || close(mark) != 0) {
    unlink(data_new.c_str());
    unlink(index_new.c_str());
    Fail(mark_path_, "cannot be created");
  }
  SyncFolderOf(data_path_);
  WriteStep(5);
  if (rename(index_new.c_str(), index_path_.c_str()) != 0) Fail(index_path_, "cannot be replaced");
  WriteStep(6);
  if (rename(data_new.c_str(), data_path_.c_str()) != 0) Fail(data_path_, "cannot be replaced");
  SyncFolderOf(data_path_);
  WriteStep(7);
  unlink(mark_path_.c_str());
}

bool DictionaryLock::Remove() {
  const bool removed = unlink(data_path_.c_str()) == 0;
  unlink(index_path_.c_str());
  return removed;
}

}  // namespace maravel
