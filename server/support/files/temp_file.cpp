#include "server/support/files/temp_file.h"

#include <chrono>
#include <random>

#include "platform/directory.h"
#include "platform/path.h"
#include "platform/sync.h"
#include "server/support/files/file_system.h"
#include "server/support/threads/critical_section_lock.h"

namespace maravel {

namespace {

// rand()'s range: the numbers a unique name can take.
constexpr int kNameNumbers = 32768;
// Random tries before the search walks every number in turn.
constexpr int kRandomTries = 1000;

// A pattern split at its one "%d".
struct NamePattern {
  std::string before;
  std::string after;
};

// Parses a printf-style pattern with exactly one "%d" and "%%" escapes only.
// The text is never handed to a formatting function.
bool ParsePattern(const std::string& pattern, NamePattern* parsed) {
  std::string* part = &parsed->before;
  bool seen_number = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      *part += pattern[i];
      continue;
    }
    if (i + 1 >= pattern.size()) return false;
    char conversion = pattern[++i];
    if (conversion == '%') {
      *part += '%';
    } else if (conversion == 'd' && !seen_number) {
      seen_number = true;
      part = &parsed->after;
    } else {
      return false;
    }
  }
  return seen_number;
}

std::string NameFor(const NamePattern& pattern, int number) {
  return pattern.before + std::to_string(number) + pattern.after;
}

// The generator of the unique names, seeded with the time when the program
// starts.
std::minstd_rand& Generator() {
  static std::minstd_rand* generator = new std::minstd_rand(static_cast<unsigned>(
      std::chrono::system_clock::now().time_since_epoch().count()));
  return *generator;
}

int RandomNumber() {
  // The two unique-name searches hold different sections; the generator
  // has its own lock.
  static std::mutex* mutex = new std::mutex;
  std::lock_guard<std::mutex> lock(*mutex);
  return static_cast<int>(Generator()() % static_cast<unsigned>(kNameNumbers));
}

// Tries random numbers first, then every number in turn, so the search
// ends: with the first name `take` accepts, or "" when `take` says stop or no
// number is left.
enum class Verdict { kTaken, kAccept, kStop };

template <typename Take>
std::string SearchName(const NamePattern& pattern, Take take) {
  for (int attempt = 0; attempt < kRandomTries; ++attempt) {
    std::string name = NameFor(pattern, RandomNumber());
    Verdict verdict = take(name);
    if (verdict == Verdict::kAccept) return name;
    if (verdict == Verdict::kStop) return std::string();
  }
  for (int number = 0; number < kNameNumbers; ++number) {
    std::string name = NameFor(pattern, number);
    Verdict verdict = take(name);
    if (verdict == Verdict::kAccept) return name;
    if (verdict == Verdict::kStop) return std::string();
  }
  return std::string();
}

void CreateFolderOf(const NamePattern& pattern) {
  // Only the text before the number can hold the folder part.
  size_t slash = pattern.before.rfind('\\');
  if (slash != std::string::npos) CreateFolderPath(pattern.before.substr(0, slash + 1));
}

platform::CRITICAL_SECTION& FileNameSection() {
  static platform::CRITICAL_SECTION section;
  return section;
}

platform::CRITICAL_SECTION& FolderSection() {
  static platform::CRITICAL_SECTION section;
  return section;
}

std::string UniqueFileName(const NamePattern& pattern) {
  CriticalSectionLock lock(&FileNameSection());
  CreateFolderOf(pattern);
  return SearchName(pattern, [](const std::string& name) {
    return FileExists(name) ? Verdict::kTaken : Verdict::kAccept;
  });
}

// Built with the static initialisation, before the main function, so that
// it is destroyed (and its files deleted) at exit.
const bool kListBuilt = (GetTempFileList(), Generator(), true);

}  // namespace

TempFile::~TempFile() {
  if (stream_ != nullptr) {
    stream_ = nullptr;
    platform::DeleteFile(path_);
  }
}

bool TempFile::Open(const std::string& path, const char* mode) {
  path_ = path;
  std::string host;
  if (platform::MapPath(path, &host) != platform::kErrorSuccess) return false;
  stream_ = std::fopen(host.c_str(), mode);
  return stream_ != nullptr;
}

TempFileList::~TempFileList() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& file : files_) platform::DeleteFile(file);
}

void TempFileList::Register(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& file : files_) {
    if (file == path) return;
  }
  files_.push_back(path);
}

std::vector<std::string> TempFileList::Files() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return files_;
}

TempFileList& GetTempFileList() {
  static TempFileList list;
  return list;
}

void RegisterTempFileForDeletion(const std::string& path) {
  GetTempFileList().Register(path);
}

std::string MakeUniqueFileName(const std::string& pattern) {
  NamePattern parsed;
  if (!ParsePattern(pattern, &parsed)) return std::string();
  return UniqueFileName(parsed);
}

std::string MakeUniqueFileNameInFolder(const std::string& folder) {
  return UniqueFileName(NamePattern{folder + "\\F", ""});
}

std::string MakeUniqueFolder(const std::string& pattern) {
  NamePattern parsed;
  if (!ParsePattern(pattern, &parsed)) return std::string();
  CriticalSectionLock lock(&FolderSection());
  CreateFolderOf(parsed);
  return SearchName(parsed, [](const std::string& name) {
    if (platform::CreateDirectory(name)) return Verdict::kAccept;
    return platform::GetLastError() == platform::kErrorAlreadyExists ? Verdict::kTaken
                                                                     : Verdict::kStop;
  });
}

}  // namespace maravel
