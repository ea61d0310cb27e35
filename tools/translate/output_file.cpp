/*
 * Sends the translation to standard output, straight to a device or pipe, or to a temporary file
 * that Commit renames over the target. Open picks the way, and an empty temporary_ marks the first
 * two. Write keeps the first error without a message, and Commit reports it. If Commit is not
 * reached, Abandon, also run by the destructor, deletes the temporary file and the target stays as
 * it was.
 */
#include "tools/translate/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "tools/translate/leftover_files.h"

namespace translate_tool {

namespace {

// The longest name a folder entry may have.
constexpr size_t kLongestName = NAME_MAX;
// What a temporary name adds to its stem: ".translating-", a process id,
// "-" and six characters.
constexpr size_t kTemporaryNameRoom = 13 + 10 + 1 + 6;

std::string Reason(int error) { return std::strerror(error); }

}  // namespace

bool OutputSink::Open(const std::string& name) {
  if (name.empty() || name == "-") {
    file_ = stdout;
    return true;
  }
  name_ = name;
  struct stat status {};
  const bool exists = stat(name.c_str(), &status) == 0;
  // A rename would put a regular file in the place of the device or pipe itself, so these are
  // opened directly.
  if (exists && !S_ISREG(status.st_mode)) {
    file_ = std::fopen(name.c_str(), "wb");
  } else {
    // A link is followed: the file it names is replaced.
    target_ = name;
    if (exists) {
      std::unique_ptr<char, decltype(&std::free)> real(realpath(name.c_str(), nullptr), &std::free);
      if (real != nullptr) target_ = real.get();
    }
    // The temporary file goes into the target's own folder because rename cannot cross file
    // systems.
    const size_t slash = target_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash);
    std::string stem = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    // The room is 30 bytes: where NAME_MAX is 255, a stem of 250 is cut to 225.
    if (stem.size() + kTemporaryNameRoom > kLongestName) stem.resize(kLongestName - kTemporaryNameRoom);
    const std::string name_start = stem + ".translating-";
    SweepLeftovers(folder, name_start, false);
    std::string pattern = (slash == std::string::npos ? std::string() : folder + "/") +
                          LeftoverNameStart(name_start) + "XXXXXX";
    // Made new, exclusively: a file or link that stands at the name is
    // never opened.
    const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor >= 0) {
      temporary_ = pattern;
      RegisterLeftover(Leftover::kOutputFile, temporary_);
      if (exists) {
        mode_ = status.st_mode & 07777;
      } else {
        // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = umask(0);
        umask(mask);
        mode_ = 0666 & ~mask;
      }
      file_ = fdopen(descriptor, "wb");
      if (file_ == nullptr) {
        // close and unlink may change errno, which the message below still needs.
        const int saved = errno;
        close(descriptor);
        unlink(temporary_.c_str());
        ForgetLeftover(Leftover::kOutputFile);
        temporary_.clear();
        errno = saved;
      }
    }
  }
  if (file_ == nullptr) {
    std::cerr << "translate: cannot write \"" << name << "\": " << Reason(errno) << "\n";
    return false;
  }
  return true;
}

void OutputSink::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() && write_error_ == 0) {
    write_error_ = errno != 0 ? errno : EIO;
  }
  written_ = true;
}

bool OutputSink::Commit() {
  if (file_ == stdout) {
    if (write_error_ == 0 && std::fflush(stdout) != 0) write_error_ = errno;
    if (write_error_ == 0 && std::ferror(stdout)) write_error_ = EIO;
    if (write_error_ != 0) {
      std::cerr << "translate: cannot write the translation: " << Reason(write_error_) << "\n";
      return false;
    }
    return true;
  }
  if (file_ == nullptr) return false;
  int error = write_error_;
  if (error == 0 && std::fflush(file_) != 0) error = errno;
  if (error == 0 && std::ferror(file_)) error = EIO;
  // Set before the rename, so that the target never appears with the temporary file's own mode.
  if (error == 0 && !temporary_.empty() && fchmod(fileno(file_), mode_) != 0) error = errno;
  // The stream is closed even after an error, and a failure to close counts as a failed write.
  if (std::fclose(file_) != 0 && error == 0) error = errno;
  file_ = nullptr;
  if (error == 0 && !temporary_.empty() && rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = errno;
  }
  if (error != 0) {
    std::cerr << "translate: cannot write \"" << name_ << "\": " << Reason(error) << "\n";
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  if (!temporary_.empty()) ForgetLeftover(Leftover::kOutputFile);
  return error == 0;
}

void OutputSink::Abandon() {
  if (file_ == nullptr || file_ == stdout) return;
  std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    ForgetLeftover(Leftover::kOutputFile);
  }
}

}  // namespace translate_tool
