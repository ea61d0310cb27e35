// The contents of dictionary files that a closed context had read, kept for
// the next context. The engine opens a context for every request, nearly
// always on the same dictionaries; reading them again would be the largest
// fixed cost of a request.
//
// Kept contents are handed back only for the same file in the same state:
// the file's volume, number, size, last write time and change time must be
// those it had when it was read, and the file must have been left alone for
// a while (kSettledNs) before that read. A write made within one tick of the
// file system's clock after the read would otherwise leave the times as
// they were; a write made later always changes the change time, which no
// program can set back. Whatever the next context does not take is freed
// once it has opened its dictionaries, so at most one context's files are
// ever kept.
#ifndef CORE_FRAME_DATA_RETAINED_FILES_H_
#define CORE_FRAME_DATA_RETAINED_FILES_H_

#include <cstdint>
#include <vector>

#include "core/frame/data/file_contents.h"
#include "core/frame/io/file_stream.h"

namespace vesk {

// How long a file must have been left alone before it was read for its
// contents to be kept: far longer than the tick of any file system's clock.
constexpr int64_t kSettledNs = 2'000'000'000;

// One state of one file, taken just before its contents are read.
struct FileVersion {
  platform::FileInformation info;
  int64_t read_ns = 0;  // when the information was taken
  bool known = false;   // false: the system gave no information; never kept
};

// The version of `file` now.
FileVersion VersionOf(const FileStream& file);

// The version of the file `path` names now, without opening it; not known
// when there is no such file.
FileVersion VersionOfFile(const Text255& path);

// Whether the file had been left alone long enough before `version` was
// taken (see kSettledNs) for contents read right after to be kept.
bool SettledBeforeRead(const FileVersion& version);

// Keeps `contents`, read from the file in `version`, for the next context
// (it is moved from); true when kept. Nothing is kept when the version is
// not known, the file had been changed too shortly before the read, the
// size differs from the file's, or the same file is kept already.
bool RetainFileContents(const FileVersion& version, FileContents& contents);

// Whether two known versions are one file in one state.
bool SameFileVersion(const FileVersion& a, const FileVersion& b);

// Moves the kept contents of the file in `version` into `contents`: true
// when the file is still in the state it was read in. False leaves
// `contents` as it was.
bool TakeRetainedContents(const FileVersion& version, FileContents& contents);

// Frees every kept contents.
void DropRetainedFiles();

// How many times kept contents were taken since the library loaded.
int64_t RetainedContentsTaken();

// Tests set how long a file must have been left alone before its read
// (kSettledNs unless set).
void SetSettledNsForTesting(int64_t settled_ns);

}  // namespace vesk

#endif  // CORE_FRAME_DATA_RETAINED_FILES_H_
