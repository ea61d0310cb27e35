// Whether the files of a folder are as they were, told by the system: a
// watch on the folder that hears of every change to its entries (a file
// written or cut, its attributes or times set; an entry made, removed or
// renamed; the folder itself moved or removed). Asking costs two system
// calls whatever the number of files, where looking at each file costs
// one or more a file.
//
// The watch sees only what goes through this machine's file system to
// the folder's own entries: a file written through a shared memory mapping
// or changed by another machine on a network folder is not heard of, and a
// link in the folder is followed to no other folder. Start therefore takes
// only files that are plain files of the folder itself.
#ifndef PLATFORM_FOLDER_CHANGES_H_
#define PLATFORM_FOLDER_CHANGES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class FolderChanges {
 public:
  FolderChanges() = default;
  ~FolderChanges();
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  // Starts watching the folder `folder` (a Windows path, mapped as MapPath
  // maps it) for changes to the files `names` in it, ending any earlier
  // watch. False, watching nothing, when the system gives no watch, or a
  // name is not a plain file of the folder (a link, a folder, missing).
  bool Start(std::string_view folder, const std::vector<std::string>& names);

  // True when no change to the folder was heard of since Start or the
  // last call, and the folder's path still leads to the folder watched.
  // The changes heard of are read away. A watch that the system ended (the
  // folder went, or too many changes came to be told) watches nothing
  // after: false from then on until the next Start.
  bool Unchanged();

  bool watching() const { return fd_ >= 0; }

 private:
  void Stop();

  int fd_ = -1;
  std::string host_;  // the folder's host path
  uint64_t device_ = 0;
  uint64_t node_ = 0;
};

}  // namespace platform

#endif  // PLATFORM_FOLDER_CHANGES_H_
