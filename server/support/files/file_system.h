// The file and folder operations of the engine server's support library:
// existence and time tests, folder creation and whole-tree operations,
// searches, and the usual folders. Paths are Windows-style 8-bit strings.
//
// Walks (tree deletion, copies, searches, newest-time scans) never follow a
// symbolic link into another folder: a link is an entry of its own folder
// and, when deleted, only the link goes. They also stop descending below
// kMaxFolderDepth levels.
#ifndef SERVER_SUPPORT_FILES_FILE_SYSTEM_H_
#define SERVER_SUPPORT_FILES_FILE_SYSTEM_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base.h"

namespace maravel {

constexpr int kMaxFolderDepth = 64;

// Something matches `name` (a folder counts, so does any match of a
// wildcard pattern).
bool FileExists(const std::string& name);

// The low 32 bits of the size of the first match of `path`.
bool GetFileSizeByName(const std::string& path, platform::DWORD* size);

// `source` exists and `target` does not or was last written earlier.
bool IsFileNewer(const std::string& source, const std::string& target);
// When IsFileNewer holds, copies `source` over `target`; true then,
// whatever the copy did.
bool CopyFileIfNewer(const std::string& source, const std::string& target);

// The latest last-write time (100 ns since 1601) of the files below
// `root` + "\" + `relative`, subfolders included; 0 when there are none.
uint64_t GetNewestWriteTime(const std::string& root, const std::string& relative);
// `file` was written later than every file below `folder` (false when the
// file is missing or the folder holds no file).
bool IsFileNewerThanFolder(const std::string& file, const std::string& folder);

// "Bad Inputs\" at the root of the module folder's drive ("C:\Bad Inputs\");
// for a module folder on no configured drive, "Bad Inputs\" inside the module
// folder, so nothing is written outside the configured roots. Computed once.
std::string GetBadInputsFolder();
// The folder GetBadInputsFolder gives for the module folder `module_folder`.
std::string BadInputsFolderOf(const std::string& module_folder);

// The folder of the variable TMP (or TEMP), without a trailing backslash,
// made (with the folders above it) when missing; "" when it cannot be made. Without either variable:
// HOMEDRIVE ("c:" when unset) + "\temp".
std::string GetTempFolder();
// GetTempFolder() + "\" + the program's base name.
std::string GetAppTempFolder();

// The special folders; "" when they cannot be had. Made when missing.
std::string GetCommonFilesFolder();
std::string GetAppDataFolder();
std::string GetWindowsFolder();

// Creates every folder of `path` that is followed by a backslash, below its
// first component (the drive, never created): "C:\a\b\" makes C:\a and
// C:\a\b, "C:\a\b\name.txt" the same two. An existing folder is no failure;
// any other failure returns false (the folders made before it stay).
bool CreateFolderPath(const std::string& path);

// Creates every folder of `path` after its "X:\" and the whole path itself;
// `*existed` (may be null) tells whether the last one was there already.
bool MakeDirectoryPath(const std::string& path, bool* existed);

// Deletes `folder` with everything in it. Failures are ignored.
void DeleteFolderTree(const std::string& folder);

// Copies every file of `source` that is newer than its copy in `target`,
// creating `target`; with `recurse`, subfolders too.
void CopyFolderIfNewer(const std::string& source, const std::string& target,
                       bool recurse);

// Appends the files of `folder` that match `pattern`: bare names without
// `recurse`; with it, full paths, subfolders searched too.
void FindFilesRecursive(const std::string& folder, const std::string& pattern,
                        std::vector<std::string>* list, bool recurse);

// Appends folder + name (name lower-cased) of every file named `file_name`
// (case of A-Z ignored) in `folder`, and with `recurse` in its subfolders.
void FindFilesNamed(const std::string& folder, const std::string& file_name,
                    std::vector<std::string>* list, bool recurse);

}  // namespace maravel

#endif  // SERVER_SUPPORT_FILES_FILE_SYSTEM_H_
