/*
 * Holds file contents in one process-wide list between contexts. A caller takes a FileVersion
 * before reading a file, and RetainFileContents later files the contents under it.
 * TakeRetainedContents moves them out again when a fresh version shows the same file in the same
 * state, and DropRetainedFiles frees the rest.
 */
#include "core/frame/data/retained_files.h"

#include <utility>

namespace vesk {

namespace {

// Two dictionary files each for the eight dictionaries of a context.
constexpr size_t kMaxRetainedFiles = 16;

struct RetainedFile {
  platform::FileInformation info;
  FileContents contents;
};

struct RetainedFiles {
  std::vector<RetainedFile> files;
  int64_t taken = 0;
  int64_t settled_ns = kSettledNs;
};

RetainedFiles retained_files;

bool SameState(const platform::FileInformation& a, const platform::FileInformation& b) {
  return a.volume == b.volume && a.index == b.index && a.size == b.size &&
         a.last_write_ns == b.last_write_ns && a.change_ns == b.change_ns;
}

}  // namespace

FileVersion VersionOf(const FileStream& file) {
  FileVersion version;
  // The clock is read before the file's times, so a write that slips in between counts as too
  // recent.
  version.read_ns = platform::CurrentFileTimeNs();
  version.known = file.GetInformation(&version.info);
  return version;
}

FileVersion VersionOfFile(const Text255& path) {
  FileVersion version;
  version.read_ns = platform::CurrentFileTimeNs();
  version.known = platform::GetFileInformationByName(path.view(), &version.info);
  return version;
}

// With the default of two seconds and a read at second 10, a file last changed at second 8 is
// settled and one changed at second 9 is not.
bool SettledBeforeRead(const FileVersion& version) {
  // A time in the future is not settled either.
  const int64_t settled_before = version.read_ns - retained_files.settled_ns;
  return version.known && version.info.change_ns <= settled_before &&
         version.info.last_write_ns <= settled_before;
}

bool RetainFileContents(const FileVersion& version, FileContents& contents) {
  // A negative size is ruled out first, as the cast would turn it into a huge number. On each
  // false return `contents` stays with the caller.
  if (!version.known || version.info.size < 0 ||
      static_cast<uint64_t>(version.info.size) != contents.size() ||
      !SettledBeforeRead(version)) {
    return false;
  }
  auto& files = retained_files.files;
  for (RetainedFile& file : files) {
    if (SameState(file.info, version.info)) {
      // The same file twice in one context: one copy is enough.
      return false;
    }
  }
  if (files.size() >= kMaxRetainedFiles) return false;
  files.push_back(RetainedFile{version.info, std::move(contents)});
  // A moved-from object has no guaranteed value, so it is emptied explicitly.
  contents.clear();
  return true;
}

bool TakeRetainedContents(const FileVersion& version, FileContents& contents) {
  if (!version.known) return false;
  auto& files = retained_files.files;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!SameState(files[i].info, version.info)) continue;
    contents = std::move(files[i].contents);
    // Contents are handed out once; a second request for the same version returns false.
    files.erase(files.begin() + static_cast<long>(i));
    ++retained_files.taken;
    return true;
  }
  return false;
}

bool SameFileVersion(const FileVersion& a, const FileVersion& b) {
  return a.known && b.known && SameState(a.info, b.info);
}

// Swapping with an empty vector frees the list's storage too, which clear() would keep.
void DropRetainedFiles() { std::vector<RetainedFile>().swap(retained_files.files); }

int64_t RetainedContentsTaken() { return retained_files.taken; }

void SetSettledNsForTesting(int64_t settled_ns) { retained_files.settled_ns = settled_ns; }

}  // namespace vesk
