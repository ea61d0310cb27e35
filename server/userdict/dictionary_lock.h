// One user dictionary's files kept consistent across processes.
//
// A dictionary is two files, "NAME_er.dic" (the articles) and
// "NAME_er.NDH" (their index), which the core reads together. Every process
// that reads or changes them holds an advisory lock on the folder that
// holds them (shared to read, exclusive to change), which the system gives
// back when its holder ends, however it ends. The folder is locked rather
// than a file of its own, so that no file is left beside the dictionaries.
//
// A change is made whole or not at all. The new files are written beside
// the old ones ("NAME_er.dic.new", "NAME_er.NDH.new") and flushed; then a
// mark "NAME_er.commit" says that both are complete; then each is renamed
// over its old file and the mark removed. Whoever takes the lock next and
// finds what a stopped writer left finishes the change when the mark is
// there and throws the new files away when it is not, so a reader always
// finds the old pair or the new one, never one of each.
#ifndef SERVER_USERDICT_DICTIONARY_LOCK_H_
#define SERVER_USERDICT_DICTIONARY_LOCK_H_

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace maravel {

// A dictionary's files could not be locked, read or written; what() names
// the file and the reason, error_number() the system's error number (ENOSPC
// for a full disk, EWOULDBLOCK for a lock another process keeps; 0 when
// none applies).
class DictionaryFileError : public std::runtime_error {
 public:
  explicit DictionaryFileError(const std::string& what, int error_number = 0)
      : std::runtime_error(what), error_number_(error_number) {}
  int error_number() const { return error_number_; }

 private:
  int error_number_;
};

// How long a process waits for the lock of a dictionary folder that another
// holds: a tenth of the call limit (platform::CallTimeout), at least a
// second. A holder that keeps it longer is stopped or wedged; a change of
// a dictionary takes far less.
int DictionaryLockWaitMs();

// The process that holds the lock of the folder `folder` (a host path),
// as "process PID (PROGRAM)", or empty when none does or it cannot be told.
std::string DictionaryFolderHolder(const std::string& folder);

class DictionaryLock {
 public:
  // `dictionary` is the host path of "NAME_er.dic" (which need not exist).
  // Waits for the lock (at most DictionaryLockWaitMs), then repairs what a
  // stopped writer left. Throws DictionaryFileError when the folder cannot
  // be locked (naming the process that keeps it, with EWOULDBLOCK, when the
  // wait ran out) or the repair fails.
  // Readers share the lock; a change holds it alone.
  enum Use { kChanging, kReading };
  explicit DictionaryLock(const std::string& dictionary, Use use = kChanging);
  ~DictionaryLock();
  DictionaryLock(const DictionaryLock&) = delete;
  DictionaryLock& operator=(const DictionaryLock&) = delete;

  const std::string& data_path() const { return data_path_; }
  const std::string& index_path() const { return index_path_; }

  // Replaces both files as the header says; returns only once the new pair
  // is in place and flushed. Throws DictionaryFileError naming the file
  // that could not be written (the old pair then stays).
  void Replace(const std::vector<uint8_t>& data, const std::vector<uint8_t>& index);

  // Deletes both files; false when the data file was not there.
  bool Remove();

 private:
  void Repair();

  std::string data_path_;
  std::string index_path_;
  std::string lock_path_;
  std::string mark_path_;
  int fd_ = -1;
};

// The host path of the index beside the data file `dictionary`
// ("x_er.dic" -> "x_er.NDH").
std::string DictionaryIndexPath(const std::string& dictionary);

}  // namespace maravel

#endif  // SERVER_USERDICT_DICTIONARY_LOCK_H_
