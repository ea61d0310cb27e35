// Test-only helpers for tests that work on real files: a temporary folder
// that lives as long as the test fixture, and an environment variable set for
// one scope (e.g. VESK_DRIVE_C or VESK_REGISTRY_DIR pointed at the folder).
//
// Header-only on purpose: everything in platform/*.cpp goes into the platform
// library, and these helpers must not.

#ifndef PLATFORM_TESTING_TEMP_FOLDER_H_
#define PLATFORM_TESTING_TEMP_FOLDER_H_

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace platform {
namespace testing {

// A fresh folder under /tmp, made on construction and removed with all it
// holds on destruction. Symbolic links inside are removed, not followed.
class TempFolder {
 public:
  // `prefix` names the folder: /tmp/<prefix>XXXXXX. When the folder cannot
  // be made, ok() is false and path() is empty.
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = "/tmp/" + prefix + "XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  bool ok() const { return !path_.empty(); }

  // The folder, without a trailing slash.
  const std::string& path() const { return path_; }

  // The host path of `relative` (a path with '/' separators) in the folder;
  // the folder itself when `relative` is empty.
  std::string Host(const std::string& relative) const {
    return relative.empty() ? path_ : path_ + "/" + relative;
  }

  // Writes `text` byte for byte to `relative`, making the folders on the way
  // and replacing any file there.
  void Write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path file(Host(relative));
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
  }

  // The bytes of `relative`; empty when it cannot be read.
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

// Sets an environment variable (or, for a null value, removes it) and puts
// back its earlier value, or its absence, on destruction.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const std::string& name, const char* value) : name_(name) {
    const char* old = getenv(name_.c_str());
    had_old_ = old != nullptr;
    if (had_old_) old_ = old;
    if (value == nullptr) {
      unsetenv(name_.c_str());
    } else {
      setenv(name_.c_str(), value, 1);
    }
  }
  ScopedEnvironment(const std::string& name, const std::string& value)
      : ScopedEnvironment(name, value.c_str()) {}
  ~ScopedEnvironment() {
    if (had_old_) {
      setenv(name_.c_str(), old_.c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  bool had_old_ = false;
  std::string old_;
};

}  // namespace testing
}  // namespace platform

#endif  // PLATFORM_TESTING_TEMP_FOLDER_H_
