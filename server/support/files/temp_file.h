// Temporary files: unique names, a file that lives exactly as long as its
// owner object, and the process-wide list of files deleted at exit.
#ifndef SERVER_SUPPORT_FILES_TEMP_FILE_H_
#define SERVER_SUPPORT_FILES_TEMP_FILE_H_

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace maravel {

// A file that its owner's destruction deletes. Open() opens it with a C
// stream; the owner writes and closes the stream itself and keeps the
// object. The destructor deletes the file when Open() succeeded, so the file
// survives only when the process dies first.
class TempFile {
 public:
  TempFile() = default;
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Remembers `path` and opens it with fopen's `mode`; true when a stream
  // came back. REQUIRES: called at most once.
  bool Open(const std::string& path, const char* mode);

  // The stream Open() returned; it stays set after the owner closed it.
  std::FILE* stream() const { return stream_; }
  const std::string& path() const { return path_; }

 private:
  std::FILE* stream_ = nullptr;
  std::string path_;
};

// The process-wide list of files deleted when the process ends normally.
// Built before the main function runs; safe to use from any thread.
class TempFileList {
 public:
  TempFileList() = default;
  // Deletes every listed file, in the order they were listed, ignoring
  // failures.
  ~TempFileList();
  TempFileList(const TempFileList&) = delete;
  TempFileList& operator=(const TempFileList&) = delete;

  // Adds `path` unless an equal text (case counts) is listed already.
  void Register(const std::string& path);
  std::vector<std::string> Files() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> files_;
};

// The process's list.
TempFileList& GetTempFileList();

// GetTempFileList().Register(path).
void RegisterTempFileForDeletion(const std::string& path);

// A name made from `pattern` (a text with exactly one "%d", and "%%" for a
// literal '%') with a random number from 0 to 32767 in place of "%d", of no
// existing file. The folder part of the pattern (up to its last backslash)
// is created. The file itself is not; the name is free only until someone
// else creates it. Returns "" when the pattern is not of that form or every
// name it can give is taken.
std::string MakeUniqueFileName(const std::string& pattern);

// A unique name "F<number>" in `folder` (created when missing); the folder
// text is taken literally, '%' included. "" when every name is taken.
std::string MakeUniqueFileNameInFolder(const std::string& folder);

// Creates a folder with a unique name made from `pattern` (as above) and
// returns its name; "" on a creation error other than the name existing, an
// unusable pattern, or when every name is taken.
std::string MakeUniqueFolder(const std::string& pattern);

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_TEMP_FILE_H_
