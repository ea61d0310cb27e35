/*
 * Builds file and folder operations on wildcard searches: a tree walk runs a callback over the
 * entries matching a pattern and calls itself for subfolders. The public functions start these
 * walks at depth 0, and descent stops at kMaxFolderDepth. Copying joins several parts: the walk
 * creates the target path, then copies a file when the time comparison favours the source. The
 * usual folders come from environment variables, the module folder or the platform; only the Bad
 * Inputs folder is kept between calls, under a mutex.
 */
#include "server/support/files/file_system.h"

#include <cstdlib>
#include <mutex>

#include "platform/directory.h"
#include "server/support/files/path_pieces.h"
#include "server/support/system/data_folder.h"
#include "server/support/system/program_name.h"

namespace maravel {

namespace {

// Longest value of TMP or TEMP taken; a longer one reads as unset.
constexpr size_t kMaxVariableLength = 99;

// Joins the halves so that times compare as one number: high 1 and low 5 give 4294967301. The cast
// must precede the shift, since a 32-bit value cannot be shifted by 32.
uint64_t Ticks(const platform::FILETIME& time) {
  return (static_cast<uint64_t>(time.high_date_time) << 32) | time.low_date_time;
}

// The folder itself and its parent; descending into them would repeat the walk or climb out of the
// tree.
bool IsDots(const std::string& name) { return name == "." || name == ".."; }

bool IsFolder(const platform::FindData& entry) {
  return (entry.attributes & platform::kFileAttributeDirectory) != 0;
}

bool IsLink(const platform::FindData& entry) {
  return (entry.attributes & platform::kFileAttributeReparsePoint) != 0;
}

// A folder to descend into: a real folder, not a link to one.
bool IsRealFolder(const platform::FindData& entry) {
  return IsFolder(entry) && !IsLink(entry) && !IsDots(entry.name);
}

// Calls `visit` for every entry matching `pattern`.
template <typename Visit>
void ForEachEntry(const std::string& pattern, Visit visit) {
  platform::FindData entry;
  platform::FindHandle search = platform::FindFirstFile(pattern, &entry);
  // A search that finds nothing never calls `visit`, so the walks treat a missing folder like an
  // empty one.
  if (search == nullptr) return;
  do {
    visit(entry);
  } while (platform::FindNextFile(search, &entry));
  platform::FindClose(search);
}

std::string WithBackslash(const std::string& folder) {
  if (!folder.empty() && folder.back() == '\\') return folder;
  return folder + "\\";
}

// The lower-case name is tried only when the upper-case one is unset or empty. An over-long value
// gives "" at once: 99 characters are taken, 100 are not.
std::string Variable(const char* upper, const char* lower) {
  const char* value = std::getenv(upper);
  if (value == nullptr || value[0] == '\0') value = std::getenv(lower);
  if (value == nullptr) return std::string();
  std::string text(value);
  return text.size() > kMaxVariableLength ? std::string() : text;
}

std::string SpecialFolder(int csidl) {
  std::string path;
  return platform::SHGetSpecialFolderPath(csidl, true, &path) ? path : std::string();
}

// `relative` must be empty or end with a backslash, because the pattern is plain concatenation:
// "C:\src" with "sub\" searches "C:\src\sub\*".
uint64_t NewestBelow(const std::string& root, const std::string& relative, int depth) {
  uint64_t newest = 0;
  ForEachEntry(root + "\\" + relative + "*", [&](const platform::FindData& entry) {
    if (IsFolder(entry)) {
      if (IsRealFolder(entry) && depth < kMaxFolderDepth) {
        uint64_t below = NewestBelow(root, relative + entry.name + "\\", depth + 1);
        if (below > newest) newest = below;
      }
      // A folder's own write time is not counted, so a tree of empty folders gives 0.
      return;
    }
    uint64_t written = Ticks(entry.last_write_time);
    if (written > newest) newest = written;
  });
  return newest;
}

void DeleteTree(const std::string& folder, int depth) {
  std::vector<std::string> files;
  ForEachEntry(folder + "\\*.*", [&](const platform::FindData& entry) {
    if (IsDots(entry.name)) return;
    if (IsLink(entry)) {
      // Only the link goes, never what it leads to.
      if (IsFolder(entry)) {
        platform::RemoveDirectory(folder + "\\" + entry.name);
      } else {
        files.push_back(entry.name);
      }
      return;
    }
    if (IsFolder(entry)) {
      // A subfolder beyond the depth limit is left in place, and the folders above it then stay
      // too, because RemoveDirectory takes only empty ones.
      if (depth < kMaxFolderDepth) DeleteTree(folder + "\\" + entry.name, depth + 1);
      return;
    }
    files.push_back(entry.name);
  });
  // Files and file links go once the search has closed, and before the folder itself, which has to
  // be empty by then.
  for (const std::string& name : files) platform::DeleteFile(folder + "\\" + name);
  platform::RemoveDirectory(folder);
}

void CopyFolder(const std::string& source_folder, const std::string& target_folder,
                bool recurse, int depth) {
  std::string source = WithBackslash(source_folder);
  std::string target = WithBackslash(target_folder);
  ForEachEntry(source + "*", [&](const platform::FindData& entry) {
    if (IsFolder(entry)) {
      // Source and target gain the same name at each level, which keeps the two trees parallel.
      if (recurse && IsRealFolder(entry) && depth < kMaxFolderDepth) {
        CopyFolder(source + entry.name, target + entry.name, true, depth + 1);
      }
      return;
    }
    if (IsLink(entry)) return;
    // Reached only for a file, so a source folder with no files below it makes no target folder.
    // The backslash ending `target` is what makes CreateFolderPath create the last folder as well.
    CreateFolderPath(target);
    CopyFileIfNewer(source + entry.name, target + entry.name);
  });
}

void FindMatching(const std::string& folder_in, const std::string& pattern,
                  std::vector<std::string>* list, bool recurse, int depth) {
  std::string folder = WithBackslash(folder_in);
  ForEachEntry(folder + pattern, [&](const platform::FindData& entry) {
    if (IsFolder(entry)) return;
    // Without `recurse` all matches share the one folder the caller named; with it, the path is
    // needed to tell where a match lies.
    list->push_back(recurse ? folder + entry.name : entry.name);
  });
  if (!recurse || depth >= kMaxFolderDepth) return;
  // A second search with "*" is needed because subfolders seldom fit the file pattern: "*.dic"
  // would not find a folder named "Tech".
  ForEachEntry(folder + "*", [&](const platform::FindData& entry) {
    if (IsRealFolder(entry)) FindMatching(folder + entry.name, pattern, list, true, depth + 1);
  });
}

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// `lower_name` must already be lower-cased, since only the entry names are lowered here before the
// comparison.
void FindNamed(const std::string& folder_in, const std::string& lower_name,
               std::vector<std::string>* list, bool recurse, int depth) {
  std::string folder = WithBackslash(folder_in);
  std::vector<std::string> subfolders;
  ForEachEntry(folder + "*", [&](const platform::FindData& entry) {
    if (IsFolder(entry)) {
      if (IsRealFolder(entry)) subfolders.push_back(entry.name);
      return;
    }
    if (LowerAscii(entry.name) == lower_name) list->push_back(folder + lower_name);
  });
  if (!recurse || depth >= kMaxFolderDepth) return;
  // Descends after the search on this folder has closed, so the recursion holds no search open per
  // level.
  for (const std::string& sub : subfolders) {
    FindNamed(folder + sub, lower_name, list, true, depth + 1);
  }
}

}  // namespace

bool FileExists(const std::string& name) {
  platform::FindData entry;
  platform::FindHandle search = platform::FindFirstFile(name, &entry);
  if (search == nullptr) return false;
  platform::FindClose(search);
  return true;
}

bool GetFileSizeByName(const std::string& path, platform::DWORD* size) {
  platform::FindData entry;
  platform::FindHandle search = platform::FindFirstFile(path, &entry);
  // On failure `*size` keeps whatever the caller had in it.
  if (search == nullptr) return false;
  platform::FindClose(search);
  *size = entry.size_low;
  return true;
}

bool IsFileNewer(const std::string& source, const std::string& target) {
  platform::FindData source_entry;
  platform::FindHandle search = platform::FindFirstFile(source, &source_entry);
  if (search == nullptr) return false;
  platform::FindClose(search);
  platform::FindData target_entry;
  search = platform::FindFirstFile(target, &target_entry);
  // The source is known to exist at this point, so a missing target counts as older.
  if (search == nullptr) return true;
  platform::FindClose(search);
  // Equal times are not newer, so a copy carrying its source's time is not made again.
  return platform::CompareFileTime(&source_entry.last_write_time,
                                   &target_entry.last_write_time) > 0;
}

bool CopyFileIfNewer(const std::string& source, const std::string& target) {
  if (!IsFileNewer(source, target)) return false;
  // The false allows overwriting, needed because an older target may be there.
  platform::CopyFile(source, target, false);
  return true;
}

uint64_t GetNewestWriteTime(const std::string& root, const std::string& relative) {
  return NewestBelow(root, relative, 0);
}

bool IsFileNewerThanFolder(const std::string& file, const std::string& folder) {
  platform::FindData entry;
  if (!platform::GetFileAttributesEx(file, &entry)) return false;
  uint64_t newest = GetNewestWriteTime(folder, "");
  // Without this test, a folder holding no files would make any file look newer, as its time would
  // be compared with 0.
  if (newest == 0) return false;
  return Ticks(entry.last_write_time) > newest;
}

std::string BadInputsFolderOf(const std::string& module_folder) {
  // In "C:\Program Files\X" the colon is at index 1, so the three characters "C:\" are kept as the
  // root.
  size_t colon = module_folder.find(':');
  if (colon != std::string::npos) {
    // The root of the module folder's drive.
    return module_folder.substr(0, colon + 2) + "Bad Inputs\\";
  }
  // A module folder outside every configured drive: the root of the host's
  // file system is not ours to write to, so the copies stay beside the
  // program.
  return module_folder + "\\Bad Inputs\\";
}

std::string GetBadInputsFolder() {
  // Both objects are allocated and never freed, so they stay usable by code that runs while the
  // program's statics are being destroyed.
  static std::mutex* mutex = new std::mutex;
  static std::string* kept = new std::string;
  std::lock_guard<std::mutex> lock(*mutex);
  // Empty means not computed yet; a computed value cannot be empty because it ends in "Bad
  // Inputs\".
  if (kept->empty()) *kept = BadInputsFolderOf(GetModuleFolder());
  return *kept;
}

std::string GetTempFolder() {
  std::string folder = Variable("TMP", "tmp");
  if (folder.empty()) folder = Variable("TEMP", "temp");
  if (!folder.empty()) {
    // Drops one backslash so that callers can append "\" and a name.
    if (folder.back() == '\\') folder.pop_back();
    // The trailing backslash makes CreateFolderPath create the folder itself
    // too, not only the folders above it.
    return CreateFolderPath(folder + "\\") ? folder : std::string();
  }
  // This fallback is only put together, not created: with HOMEDRIVE unset it gives "c:\temp".
  std::string drive = Variable("HOMEDRIVE", "homedrive");
  if (drive.empty()) drive = "c:";
  return drive + "\\temp";
}

std::string GetAppTempFolder() { return GetTempFolder() + "\\" + GetProgramBaseName(); }

std::string GetCommonFilesFolder() { return SpecialFolder(platform::kCsidlProgramFilesCommon); }

std::string GetAppDataFolder() { return SpecialFolder(platform::kCsidlAppData); }

std::string GetWindowsFolder() { return SpecialFolder(platform::kCsidlWindows); }

bool CreateFolderPath(const std::string& path) {
  // The drive only starts the prefix. For "C:\a\b\" the prefix grows from "C:\" to "C:\a\" and
  // then "C:\a\b\", and CreateDirectory runs on the last two.
  std::string prefix = FirstPathComponent(path) + "\\";
  size_t position = 0;
  // Each step moves `position` past one more backslash, so the walk ends.
  while (true) {
    std::string component = NextPathComponent(path, &position);
    if (component.empty()) return true;
    prefix += component + "\\";
    // The error is read straight after the failed call, before another platform call can replace
    // it.
    if (!platform::CreateDirectory(prefix) &&
        platform::GetLastError() != platform::kErrorAlreadyExists) {
      return false;
    }
  }
}

bool MakeDirectoryPath(const std::string& path, bool* existed) {
  if (existed != nullptr) *existed = false;
  size_t root = path.find(":\\");
  // Skips the root, which is not to be created: "C:\m\n\o" starts at index 3, and the loop makes
  // "C:\m" and "C:\m\n". Without a drive, starting at 1 passes over a leading backslash.
  size_t from = root == std::string::npos ? 1 : root + 2;
  for (size_t i = from; i < path.size(); ++i) {
    if (path[i] != '\\') continue;
    if (!platform::CreateDirectory(path.substr(0, i)) &&
        platform::GetLastError() != platform::kErrorAlreadyExists) {
      return false;
    }
  }
  // The last folder is handled apart from the loop because only its earlier existence is reported.
  if (platform::CreateDirectory(path)) return true;
  if (platform::GetLastError() != platform::kErrorAlreadyExists) return false;
  if (existed != nullptr) *existed = true;
  return true;
}

void DeleteFolderTree(const std::string& folder) { DeleteTree(folder, 0); }

void CopyFolderIfNewer(const std::string& source, const std::string& target,
                       bool recurse) {
  CopyFolder(source, target, recurse, 0);
}

void FindFilesRecursive(const std::string& folder, const std::string& pattern,
                        std::vector<std::string>* list, bool recurse) {
  FindMatching(folder, pattern, list, recurse, 0);
}

void FindFilesNamed(const std::string& folder, const std::string& file_name,
                    std::vector<std::string>* list, bool recurse) {
  FindNamed(folder, LowerAscii(file_name), list, recurse, 0);
}

}  // namespace maravel
