/*
 * Keeps a Windows-style registry in three text files, one per hive, and serves the Reg calls from
 * them. A handle holds just a hive number, a folded path and access bits, so a read loads the
 * whole hive file again and looks the key up. A change takes the hive's lock file, loads the hive,
 * edits that copy and replaces the file by a rename. While a RegistryBatch is open, LoadHive and
 * SaveHive work on copies in memory for the hives it has locked, and End writes the changed ones
 * out. The handle set and the batch are shared by the threads of the process and need StoreMutex.
 */
#include "platform/registry.h"

#include "platform/user_folders.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A handle names a key by hive and folded path; the key's content is looked
// up again at every operation, so a handle stays meaningful while other
// processes change the hive.
struct RegistryKeyHandle {
  // Index into kHiveFileNames, as given by HiveIndex.
  int hive;
  // Folded components joined by backslashes, without the hive's name; empty for the hive's root.
  std::string folded_path;
  // The access asked for at opening. ModifyKey tests it before a change, and OpenOrCreate before
  // adding a subkey below this key.
  DWORD access;
};

namespace {

constexpr int kHiveCount = 3;
// The order is tied to HiveIndex; IsMachineWide and FreshHive rely on the same numbers, so a
// reordering must touch all of them.
constexpr const char* kHiveFileNames[kHiveCount] = {"HKCR.hive", "HKCU.hive",
                                                    "HKLM.hive"};
// Parse compares the whole line, so a file with another number after the name is refused as
// corrupt.
constexpr std::string_view kFileHeader = "vesk-registry 1";
// As the required last line it reveals a file that was cut short.
constexpr std::string_view kFileTrailer = "end";
// A hive file larger than this is taken as damaged rather than read.
constexpr size_t kMaxHiveFileSize = size_t{256} << 20;

struct Value {
  std::string name;
  // Fold(name), which lookups compare. It must be set together with `name` and be unique within
  // its key.
  std::string folded_name;
  DWORD type = kRegNone;
  std::string data;
};

struct Key {
  std::string display_path;  // the path with the case of its creation
  std::vector<Value> values;  // in the order the values were first set
};

// One hive in memory, keyed by the folded path ("" is the hive's root).
struct Hive {
  // Every key except the root has its parent in the map too. Sorting puts a parent before its
  // children ("SOFTWARE" before "SOFTWARE\A"), so Serialize writes the keys in an order that Parse
  // accepts.
  std::map<std::string, Key> keys;
};

std::atomic<bool> limited_user{false};

// Guards the handle set and orders this process's hive writes; writers of
// other processes are held off by the lock file.
std::mutex& StoreMutex() {
  // Allocated once and not destroyed, so that registry calls made while the process's static
  // objects are being torn down still find it. LiveHandles and Batch do the same.
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

std::set<HKEY>& LiveHandles() {
  static std::set<HKEY>* handles = new std::set<HKEY>;
  return *handles;
}

// Folds ASCII letters alone, whatever the locale. Other bytes stay as they are, so names that
// differ in the case of an accented letter are different names.
char FoldChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string Fold(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = FoldChar(c);
  return out;
}

// -1 means no predefined root: the value may be a handle from NewHandle or no handle at all.
int HiveIndex(HKEY key) {
  if (key == kHkeyClassesRoot) return 0;
  if (key == kHkeyCurrentUser) return 1;
  if (key == kHkeyLocalMachine) return 2;
  return -1;
}

bool IsMachineWide(int hive) { return hive == 0 || hive == 2; }

bool WantsWrite(DWORD access) {
  // One of the two bits is enough to count as writing.
  return (access & (kKeySetValue | kKeyCreateSubKey)) != 0;
}

bool DeniedForLimitedUser(int hive) {
  return limited_user.load() && IsMachineWide(hive);
}

std::string StoreFolder() {
  const char* dir = std::getenv("VESK_REGISTRY_DIR");
  // A variable that is set but empty counts as unset.
  if (dir != nullptr && dir[0] != '\0') return dir;
  // Never the current folder: another user may have left a store there.
  const std::string home = HomeFolder();
  // An empty result means there is no place for a store; StoreProblem turns it into a refusal
  // before a path is built from it.
  return home.empty() ? std::string() : home + "/.vesk-registry";
}

// Why the store's folder may not be used: empty when it is this user's own
// (or not made yet), else the reason, naming it.
std::string StoreProblem() {
  const std::string folder = StoreFolder();
  if (folder.empty()) return "this user has no home folder to keep the registry store in";
  struct stat info {};
  // A folder that does not exist is accepted because HiveWriteLock makes it at the first change.
  // Other stat failures go on to the ownership check rather than passing as "not made yet".
  if (::stat(folder.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    return std::string();
  }
  return WhyNotOwnSafe(folder);
}

std::string HiveFilePath(int hive) {
  return StoreFolder() + "/" + kHiveFileNames[hive];
}

Hive FreshHive(int hive) {
  Hive fresh;
  // The root has to be present: Parse refuses a hive without it, and operations on a predefined
  // handle look it up.
  fresh.keys[""] = Key{};
  std::vector<std::string> tops;
  if (hive == 0) {
    tops = {"AppID", "CLSID", "Interface", "TypeLib"};
  } else {
    tops = {"Software"};
  }
  // The map key is folded while the display path keeps its case: "Software" is stored under
  // "SOFTWARE".
  for (const std::string& top : tops) fresh.keys[Fold(top)] = Key{top, {}};
  return fresh;
}

// --- file form -------------------------------------------------------------
// A header line, then per key a "key <path>" line followed by one
// "value <name> <type> <hex data>" line per value, then a trailer line. Names
// are percent-escaped so that no field holds a blank or a line end.

std::string Escape(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    // "a b%" becomes "a%20b%25". Escaping '%' itself keeps the form reversible, and escaping from
    // 0x7F up keeps the file plain ASCII.
    if (c <= 0x20 || c >= 0x7F || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

// Both cases are needed: Escape writes upper-case digits and ToHex lower-case ones.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string* out) {
  out->clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out->push_back(text[i]);
      continue;
    }
    // Two digits must follow the '%'. In "a%4" the index is 1, and 1 + 2 reaches the size 3, so
    // the text is refused.
    if (i + 2 >= text.size()) return false;
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

std::string ToHex(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

bool FromHex(std::string_view hex, std::string* out) {
  // Two digits make a byte, so an odd length is damage. Empty text is valid and gives empty data.
  if (hex.size() % 2 != 0) return false;
  out->clear();
  out->reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = HexDigit(hex[i]);
    int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out->push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

// Neighbouring blanks are not merged: "value  1 " gives the four fields "value", "", "1" and "".
// That is how a value with an empty name or empty data survives being written and read back.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    size_t blank = line.find(' ', start);
    if (blank == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, blank - start));
    start = blank + 1;
  }
}

std::string Serialize(const Hive& hive) {
  std::string out(kFileHeader);
  out += '\n';
  for (const auto& [folded, key] : hive.keys) {
    // For the root the path is empty, which leaves a line of "key" and one trailing blank; Parse
    // needs that blank to recognise the line.
    out += "key ";
    out += Escape(key.display_path);
    out += '\n';
    for (const Value& value : key.values) {
      out += "value ";
      out += Escape(value.name);
      out += ' ';
      out += std::to_string(value.type);
      out += ' ';
      out += ToHex(value.data);
      out += '\n';
    }
  }
  out += kFileTrailer;
  out += '\n';
  return out;
}

// "SOFTWARE\A\B" gives "SOFTWARE\A"; a top-level key gives "", the root.
std::string ParentPath(const std::string& folded) {
  size_t slash = folded.rfind('\\');
  return slash == std::string::npos ? std::string() : folded.substr(0, slash);
}

// Strict on purpose of the callers' error report: one malformed line fails the whole hive. After a
// failure `*hive` may hold the keys read so far and must not be used.
bool Parse(std::string_view text, Hive* hive) {
  hive->keys.clear();
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return false;  // every line ends in LF
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2 || lines.front() != kFileHeader ||
      lines.back() != kFileTrailer) {
    return false;
  }
  // Points into the map. Inserting into a std::map does not move existing entries, so the pointer
  // stays good while keys are added.
  Key* current = nullptr;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.substr(0, 4) == "key ") {
      std::string display;
      if (!Unescape(line.substr(4), &display)) return false;
      std::string folded = Fold(display);
      // Compared folded, so two paths that differ just in case count as a duplicate.
      if (hive->keys.count(folded) != 0) return false;
      // A parent has to come earlier in the file, which means the root must precede the top-level
      // keys.
      if (!folded.empty() && hive->keys.count(ParentPath(folded)) == 0) {
        return false;
      }
      current = &hive->keys[folded];
      current->display_path = display;
      continue;
    }
    std::vector<std::string_view> fields = SplitFields(line);
    if (current == nullptr || fields.size() != 4 || fields[0] != "value") {
      return false;
    }
    Value value;
    if (!Unescape(fields[1], &value.name)) return false;
    value.folded_name = Fold(value.name);
    // Ten digits are enough for 4294967295, the largest DWORD, and few enough that the 64-bit sum
    // cannot overflow before the range check.
    if (fields[2].empty() || fields[2].size() > 10) return false;
    uint64_t type = 0;
    for (char c : fields[2]) {
      if (c < '0' || c > '9') return false;
      type = type * 10 + static_cast<uint64_t>(c - '0');
    }
    if (type > 0xFFFFFFFFu) return false;
    value.type = static_cast<DWORD>(type);
    if (!FromHex(fields[3], &value.data)) return false;
    // FindValue returns the first match, so a second value of the same folded name could not be
    // reached.
    for (const Value& other : current->values) {
      if (other.folded_name == value.folded_name) return false;
    }
    current->values.push_back(std::move(value));
  }
  // A header followed directly by the trailer passes the loop without a key and is refused here.
  if (hive->keys.count("") == 0) return false;
  return true;
}

// Both go to the batch's copy when this process's batch holds the hive, and to the file otherwise.
LONG LoadHive(int index, Hive* hive);
LONG SaveHive(int index, const Hive& hive);

// Loads the hive from its file; a missing file is a fresh hive.
LONG ReadHiveFile(int index, Hive* hive) {
  // A store another user could have written may name their programs.
  if (!StoreProblem().empty()) return kErrorAccessDenied;
  std::string path = HiveFilePath(index);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // The check gets the open descriptor, so it judges the file that is read below. With a negative
  // descriptor it is not called, which leaves errno as open set it for the tests that follow.
  if (fd >= 0 && !WhyNotOwnSafe(fd, path).empty()) {
    ::close(fd);
    return kErrorAccessDenied;
  }
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      *hive = FreshHive(index);
      return kErrorSuccess;
    }
    return errno == EACCES ? kErrorAccessDenied : kErrorReadFault;
  }
  std::string text;
  char buffer[65536];
  LONG result = kErrorSuccess;
  while (true) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      result = kErrorReadFault;
      break;
    }
    if (got == 0) break;
    // Tested before appending, so `text` does not grow past the limit even when the file is still
    // being extended.
    if (text.size() + static_cast<size_t>(got) > kMaxHiveFileSize) {
      result = kErrorRegistryCorrupt;
      break;
    }
    text.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  if (result != kErrorSuccess) return result;
  if (!Parse(text, hive)) return kErrorRegistryCorrupt;
  return kErrorSuccess;
}

// Loads the hive and checks that the key `folded` is still in it: a handle
// whose key has since been deleted gives kErrorKeyDeleted.
LONG LoadHiveHolding(int index, const std::string& folded, Hive* hive) {
  LONG status = LoadHive(index, hive);
  if (status != kErrorSuccess) return status;
  // The root is in every hive that loads, so a predefined handle does not end up here as deleted.
  return hive->keys.count(folded) == 0 ? kErrorKeyDeleted : kErrorSuccess;
}

LONG ErrorFromErrno(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return kErrorDiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
      return kErrorAccessDenied;
    default:
      return kErrorWriteFault;
  }
}

// write may take fewer bytes than offered, so the loop goes on from `done`. On false, errno still
// holds the cause for the caller.
bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  return true;
}

// Replaces the hive file: the whole hive goes to a temporary file that is
// flushed to disk and then renamed over the old one.
LONG WriteHiveFile(int index, const Hive& hive) {
  std::string path = HiveFilePath(index);
  // The temporary file lies beside the hive file because rename replaces a file in one step only
  // within one file system. Readers take no lock; they rely on this to see either the old hive or
  // the new one, whole. The process id keeps the names of different processes apart.
  std::string temp = path + ".tmp" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return ErrorFromErrno(errno);
  std::string text = Serialize(hive);
  // The data must be on disk before the rename. Otherwise a crash could leave the hive's name on a
  // file whose content was not written.
  if (!WriteAll(fd, text) || ::fsync(fd) != 0) {
    // Saved first, because close and unlink may overwrite errno.
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return ErrorFromErrno(err);
  }
  // A write error can surface as late as close; the rename is then skipped and the old hive stays.
  if (::close(fd) != 0 || ::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    ::unlink(temp.c_str());
    return ErrorFromErrno(err);
  }
  // Flushing the folder makes the rename itself last through a crash. Its failure is not reported,
  // since the new hive is already in place.
  int dir = ::open(StoreFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return kErrorSuccess;
}

// Holds the cross-process lock of one hive for a read-modify-write.
class HiveWriteLock {
 public:
  // Reports trouble through error() instead of throwing; a caller must check it before relying on
  // the lock.
  explicit HiveWriteLock(int index) {
    const std::string folder = StoreFolder();
    if (!folder.empty()) {
      std::error_code ignored;
      // The results here and of the mkdir are ignored: the folder usually exists already, and if
      // it could not be made, opening the lock file below fails.
      std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
      ::mkdir(folder.c_str(), 0700);
    }
    if (!StoreProblem().empty()) {
      error_ = kErrorAccessDenied;
      return;
    }
    // The lock needs a file of its own. The hive file is replaced by a rename, so a lock on it
    // would stay with the old file while the next writer locked the new one.
    std::string path = HiveFilePath(index) + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
      error_ = ErrorFromErrno(errno);
      return;
    }
    // Waits without a time limit for the other writer; a signal merely restarts the wait.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        error_ = kErrorLockViolation;
        return;
      }
    }
  }
  ~HiveWriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
  }
  HiveWriteLock(const HiveWriteLock&) = delete;
  HiveWriteLock& operator=(const HiveWriteLock&) = delete;

  LONG error() const { return error_; }

 private:
  int fd_ = -1;
  LONG error_ = kErrorSuccess;
};

// The process's open batch (registry.h), guarded by StoreMutex().
struct OpenBatch {
  bool open = false;
  pid_t process = 0;
  struct HeldHive {
    std::unique_ptr<HiveWriteLock> lock;  // set once the batch changes the hive
    Hive hive;                            // the hive as the batch left it
    bool changed = false;
  };
  HeldHive held[kHiveCount];
};

OpenBatch& Batch() {
  static OpenBatch* batch = new OpenBatch;
  return *batch;
}

// Every thread of the process changes a hive the batch holds through the
// batch: the batch holds the hive's lock, which a thread of the same process
// could never take while it stands. A child forked during a batch works on
// the files: the batch is its parent's.
bool InBatch() { return Batch().open && Batch().process == ::getpid(); }

// The batch's copy of hive `index`, when the process's batch holds it.
OpenBatch::HeldHive* HeldByBatch(int index) {
  // Null as well while the batch has not changed this hive yet. Reads then still go to the file
  // and see what other processes write, until the first change takes the lock.
  if (!InBatch()) return nullptr;
  OpenBatch::HeldHive& held = Batch().held[index];
  return held.lock ? &held : nullptr;
}

LONG LoadHive(int index, Hive* hive) {
  if (OpenBatch::HeldHive* held = HeldByBatch(index)) {
    *hive = held->hive;
    return kErrorSuccess;
  }
  return ReadHiveFile(index, hive);
}

// The caller must have gone through LockForChange and loaded the hive after that, since the whole
// hive is replaced. In a batch the change stays in memory until End.
LONG SaveHive(int index, const Hive& hive) {
  if (OpenBatch::HeldHive* held = HeldByBatch(index)) {
    held->hive = hive;
    held->changed = true;
    return kErrorSuccess;
  }
  return WriteHiveFile(index, hive);
}

// Holds hive `index`'s write lock for a change: in `lock` for this change
// alone, or, during the process's batch, for the rest of the batch.
LONG LockForChange(int index, std::unique_ptr<HiveWriteLock>* lock) {
  if (!InBatch()) {
    *lock = std::make_unique<HiveWriteLock>(index);
    return (*lock)->error();
  }
  OpenBatch::HeldHive& held = Batch().held[index];
  // An earlier change of the batch already holds the lock, and a second attempt would wait for
  // this very process.
  if (held.lock) return kErrorSuccess;
  auto taken = std::make_unique<HiveWriteLock>(index);
  if (taken->error() != kErrorSuccess) return taken->error();
  Hive hive;
  // Read after the lock is taken, so a write that another process finished in the meantime is
  // included.
  LONG status = ReadHiveFile(index, &hive);
  if (status != kErrorSuccess) return status;
  held.hive = std::move(hive);
  held.changed = false;
  // Set last because a non-null lock is what marks the hive as held. When the read above fails,
  // `taken` releases the lock and the batch goes on without this hive.
  held.lock = std::move(taken);
  return kErrorSuccess;
}

// Resolves a handle to its hive and folded path. Call with StoreMutex held.
LONG ResolveHandle(HKEY key, int* hive, std::string* folded, DWORD* access) {
  int index = HiveIndex(key);
  if (index >= 0) {
    *hive = index;
    folded->clear();
    *access = kKeyAllAccess;
    return kErrorSuccess;
  }
  // Looked up in the set before the pointer is followed, because RegCloseKey deletes the object.
  if (key == nullptr || LiveHandles().count(key) == 0) {
    return kErrorInvalidHandle;
  }
  *hive = key->hive;
  *folded = key->folded_path;
  *access = key->access;
  return kErrorSuccess;
}

// Splits a relative key path into components; rejects empty or over-long ones.
LONG SplitKeyPath(const char* sub_key, std::vector<std::string>* parts) {
  parts->clear();
  // No parts and success: the path names the parent key itself.
  if (sub_key == nullptr || sub_key[0] == '\0') return kErrorSuccess;
  std::string_view path(sub_key);
  size_t start = 0;
  while (true) {
    size_t slash = path.find('\\', start);
    std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos
                                               : slash - start);
    // Catches a leading, doubled or trailing backslash: "A\" splits into "A" and "".
    if (part.empty()) return kErrorBadPathname;
    // The limit applies to one component, not to the whole path.
    if (part.size() > kMaxKeyNameLength) return kErrorInvalidParameter;
    parts->emplace_back(part);
    if (slash == std::string_view::npos) return kErrorSuccess;
    start = slash + 1;
  }
}

std::string JoinFolded(const std::string& base, const std::string& part) {
  // `base` must already be folded: "SOFTWARE" and "Demo" give "SOFTWARE\DEMO".
  return base.empty() ? Fold(part) : base + "\\" + Fold(part);
}

// Call with StoreMutex held. The object lives until RegCloseKey deletes it.
HKEY NewHandle(int hive, std::string folded, DWORD access) {
  HKEY handle = new RegistryKeyHandle{hive, std::move(folded), access};
  LiveHandles().insert(handle);
  return handle;
}

// A null name means the value with the empty name. The pointer goes into key.values and is invalid
// once a value is added or removed.
Value* FindValue(Key& key, const char* name) {
  std::string folded = Fold(name == nullptr ? "" : name);
  for (Value& value : key.values) {
    if (value.folded_name == folded) return &value;
  }
  return nullptr;
}

// Copies `text` and a terminating zero into a caller's name buffer.
LONG CopyName(const std::string& text, char* name, DWORD* name_length) {
  if (name == nullptr || name_length == nullptr) return kErrorInvalidParameter;
  // On entry the length counts the terminating zero, on success it does not: "Run" needs 4 and
  // reports 3. When the buffer is too small, both arguments stay unchanged.
  if (text.size() + 1 > *name_length) {
    return kErrorMoreData;
  }
  std::memcpy(name, text.data(), text.size());
  name[text.size()] = '\0';
  *name_length = static_cast<DWORD>(text.size());
  return kErrorSuccess;
}

std::string LastComponent(const std::string& display_path) {
  size_t slash = display_path.rfind('\\');
  return slash == std::string::npos ? display_path
                                    : display_path.substr(slash + 1);
}

LONG OpenOrCreate(HKEY parent, const char* sub_key, DWORD access, bool create,
                  HKEY* result, DWORD* disposition) {
  if (result == nullptr) return kErrorInvalidParameter;
  *result = nullptr;
  std::vector<std::string> parts;
  if (sub_key != nullptr && sub_key[0] == '\\') return kErrorBadPathname;
  LONG split = SplitKeyPath(sub_key, &parts);
  if (split != kErrorSuccess) return split;

  std::lock_guard<std::mutex> guard(StoreMutex());
  int hive = 0;
  std::string base;
  DWORD parent_access = 0;
  LONG status = ResolveHandle(parent, &hive, &base, &parent_access);
  if (status != kErrorSuccess) return status;
  // Refused before the lookup, so the answer does not depend on whether the key exists.
  if (WantsWrite(access) && DeniedForLimitedUser(hive)) {
    return kErrorAccessDenied;
  }

  std::string folded = base;
  for (const std::string& part : parts) folded = JoinFolded(folded, part);

  if (!create) {
    Hive loaded;
    // Checks the parent as well: a handle to a deleted key gives kErrorKeyDeleted, not "not
    // found".
    status = LoadHiveHolding(hive, base, &loaded);
    if (status != kErrorSuccess) return status;
    if (loaded.keys.count(folded) == 0) return kErrorFileNotFound;
    *result = NewHandle(hive, folded, access);
    return kErrorSuccess;
  }

  // Look first without the write lock: opening an existing key writes nothing
  // and needs no rights beyond the access asked for.
  {
    Hive loaded;
    status = LoadHiveHolding(hive, base, &loaded);
    if (status != kErrorSuccess) return status;
    if (loaded.keys.count(folded) != 0) {
      *result = NewHandle(hive, folded, access);
      if (disposition != nullptr) *disposition = kRegOpenedExistingKey;
      return kErrorSuccess;
    }
  }
  // From here on a key has to be created. A limited user who asked for read access gets this far
  // when the key is missing.
  if (DeniedForLimitedUser(hive)) return kErrorAccessDenied;
  // Creating needs the right on the parent's handle; `access` concerns the new handle alone.
  if ((parent_access & kKeyCreateSubKey) == 0) return kErrorAccessDenied;

  std::unique_ptr<HiveWriteLock> lock;
  status = LockForChange(hive, &lock);
  if (status != kErrorSuccess) return status;
  Hive loaded;
  // Loaded again under the lock, since another process may have changed the hive after the look
  // above. If it made the same key, `created` stays false and the key is reported as opened.
  status = LoadHiveHolding(hive, base, &loaded);
  if (status != kErrorSuccess) return status;
  bool created = false;
  std::string walk = base;
  // Creates the missing ancestors too: from "SOFTWARE", the path "a\b" adds "SOFTWARE\A" and then
  // "SOFTWARE\A\B", with one save for both.
  for (const std::string& part : parts) {
    std::string parent_display = loaded.keys[walk].display_path;
    walk = JoinFolded(walk, part);
    if (loaded.keys.count(walk) == 0) {
      // An existing parent keeps its own case: "a" below "Software" is shown as "Software\a".
      std::string display =
          parent_display.empty() ? part : parent_display + "\\" + part;
      loaded.keys[walk] = Key{display, {}};
      created = true;
    }
  }
  // Saved before the handle is made, so a failed write leaves the caller without one.
  if (created) {
    status = SaveHive(hive, loaded);
    if (status != kErrorSuccess) return status;
  }
  *result = NewHandle(hive, folded, access);
  if (disposition != nullptr) {
    *disposition = created ? kRegCreatedNewKey : kRegOpenedExistingKey;
  }
  return kErrorSuccess;
}

// Runs `change` on the handle's key under the hive's write lock and saves
// the hive when `change` returns kErrorSuccess.
template <typename Change>
LONG ModifyKey(HKEY key, DWORD needed_access, Change change) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  int hive = 0;
  std::string folded;
  DWORD access = 0;
  LONG status = ResolveHandle(key, &hive, &folded, &access);
  if (status != kErrorSuccess) return status;
  if (DeniedForLimitedUser(hive)) return kErrorAccessDenied;
  // Every needed bit must be there; a `needed_access` of 0 accepts whatever the handle was opened
  // with.
  if ((access & needed_access) != needed_access) return kErrorAccessDenied;
  // Lives until the function returns, so the lock covers loading, changing and saving. In a batch
  // it stays empty and the batch keeps the lock.
  std::unique_ptr<HiveWriteLock> lock;
  status = LockForChange(hive, &lock);
  if (status != kErrorSuccess) return status;
  Hive loaded;
  status = LoadHiveHolding(hive, folded, &loaded);
  if (status != kErrorSuccess) return status;
  // Cannot throw: LoadHiveHolding has just found this key.
  Key& found = loaded.keys.at(folded);
  status = change(loaded, found, folded);
  // The edited copy is dropped here, so a change that fails leaves the stored hive as it was.
  if (status != kErrorSuccess) return status;
  return SaveHive(hive, loaded);
}

// Runs `read` on a snapshot of the handle's key.
template <typename Read>
LONG ReadKey(HKEY key, Read read) {
  std::lock_guard<std::mutex> guard(StoreMutex());
  int hive = 0;
  std::string folded;
  DWORD access = 0;
  LONG status = ResolveHandle(key, &hive, &folded, &access);
  if (status != kErrorSuccess) return status;
  // A private copy: whatever `read` does to it is not saved.
  Hive loaded;
  status = LoadHiveHolding(hive, folded, &loaded);
  if (status != kErrorSuccess) return status;
  Key& found = loaded.keys.at(folded);
  return read(loaded, found, folded);
}

}  // namespace

std::string RegistryStoreFolder() { return StoreFolder(); }

std::string RegistryStoreProblem() { return StoreProblem(); }

LONG RegOpenKeyEx(HKEY parent, const char* sub_key, DWORD access, HKEY* result) {
  return OpenOrCreate(parent, sub_key, access, false, result, nullptr);
}

LONG RegCreateKeyEx(HKEY parent, const char* sub_key, DWORD access,
                    HKEY* result, DWORD* disposition) {
  return OpenOrCreate(parent, sub_key, access, true, result, disposition);
}

LONG RegCloseKey(HKEY key) {
  // The predefined roots are not in the handle set; closing one succeeds and changes nothing.
  if (HiveIndex(key) >= 0) return kErrorSuccess;
  std::lock_guard<std::mutex> guard(StoreMutex());
  // Testing and removing are one step under the mutex, so of two threads closing the same handle
  // just one goes on to delete it.
  if (key == nullptr || LiveHandles().erase(key) == 0) {
    return kErrorInvalidHandle;
  }
  delete key;
  return kErrorSuccess;
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data,
                     DWORD* size) {
  if (data != nullptr && size == nullptr) return kErrorInvalidParameter;
  return ReadKey(key, [&](Hive&, Key& found, const std::string&) -> LONG {
    Value* value = FindValue(found, name);
    if (value == nullptr) return kErrorFileNotFound;
    // Set even when the buffer turns out too small.
    if (type != nullptr) *type = value->type;
    DWORD needed = static_cast<DWORD>(value->data.size());
    // A 10-byte value with `*size` 4 copies nothing, sets `*size` to 10 and returns
    // kErrorMoreData. With a null `data` the call succeeds and reports the size alone.
    if (data != nullptr && *size < needed) {
      *size = needed;
      return kErrorMoreData;
    }
    if (data != nullptr && needed > 0) {
      std::memcpy(data, value->data.data(), needed);
    }
    if (size != nullptr) *size = needed;
    return kErrorSuccess;
  });
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD type, const BYTE* data,
                   DWORD size) {
  if (data == nullptr && size != 0) return kErrorInvalidParameter;
  std::string value_name = name == nullptr ? "" : name;
  if (value_name.size() > kMaxValueNameLength) return kErrorInvalidParameter;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  return ModifyKey(key, kKeySetValue,
                   [&](Hive&, Key& found, const std::string&) -> LONG {
                     Value* value = FindValue(found, value_name.c_str());
                     // A new value goes to the end, so the indexes of the others stay valid for
                     // RegEnumValue. An existing one keeps its place and the case of its first
                     // name.
                     if (value == nullptr) {
                       found.values.push_back(
                           Value{value_name, Fold(value_name), type, bytes});
                     } else {
                       value->type = type;
                       value->data = bytes;
                     }
                     return kErrorSuccess;
                   });
}

LONG RegDeleteValue(HKEY key, const char* name) {
  std::string folded_name = Fold(name == nullptr ? "" : name);
  return ModifyKey(key, kKeySetValue,
                   [&](Hive&, Key& found, const std::string&) -> LONG {
                     for (size_t i = 0; i < found.values.size(); ++i) {
                       if (found.values[i].folded_name == folded_name) {
                         // Later values move down by one, so a caller that deletes while
                         // enumerating has to ask for the same index again.
                         found.values.erase(found.values.begin() +
                                            static_cast<std::ptrdiff_t>(i));
                         return kErrorSuccess;
                       }
                     }
                     return kErrorFileNotFound;
                   });
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* name_length,
                  DWORD* type, BYTE* data, DWORD* data_size) {
  if (data != nullptr && data_size == nullptr) return kErrorInvalidParameter;
  return ReadKey(key, [&](Hive&, Key& found, const std::string&) -> LONG {
    if (index >= found.values.size()) return kErrorNoMoreItems;
    const Value& value = found.values[index];
    // The name is copied before the data is tested. If the data buffer is then too small,
    // `*name_length` already holds the length without the zero, and a retry must set it to the
    // buffer size again.
    LONG status = CopyName(value.name, name, name_length);
    if (status != kErrorSuccess) return status;
    if (type != nullptr) *type = value.type;
    DWORD needed = static_cast<DWORD>(value.data.size());
    if (data != nullptr && *data_size < needed) {
      *data_size = needed;
      return kErrorMoreData;
    }
    if (data != nullptr && needed > 0) {
      std::memcpy(data, value.data.data(), needed);
    }
    if (data_size != nullptr) *data_size = needed;
    return kErrorSuccess;
  });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* name_length) {
  return ReadKey(key, [&](Hive& hive, Key&, const std::string& folded) -> LONG {
    std::string prefix = folded.empty() ? "" : folded + "\\";
    DWORD seen = 0;
    // Keys that share a prefix are neighbours in the map, so the loop starts at the first and
    // stops at the first that lacks it. Subkeys come out in the order of their folded names.
    for (auto it = hive.keys.lower_bound(prefix);
         it != hive.keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it) {
      if (it->first.size() == prefix.size()) continue;  // the root itself
      // A further backslash marks a deeper key: below "SOFTWARE\", "SOFTWARE\A" counts and
      // "SOFTWARE\A\B" does not.
      if (it->first.find('\\', prefix.size()) != std::string::npos) continue;
      if (seen++ == index) {
        return CopyName(LastComponent(it->second.display_path), name,
                        name_length);
      }
    }
    return kErrorNoMoreItems;
  });
}

LONG SHDeleteKey(HKEY key, const char* sub_key) {
  // An empty path would name the handle's own key, which for a predefined handle is the hive's
  // root.
  if (sub_key == nullptr || sub_key[0] == '\0' || sub_key[0] == '\\') {
    return kErrorInvalidParameter;
  }
  std::vector<std::string> parts;
  LONG split = SplitKeyPath(sub_key, &parts);
  if (split != kErrorSuccess) return split;
  // Asks for no access bit on the handle; the limited-user check in ModifyKey still applies.
  return ModifyKey(key, 0, [&](Hive& hive, Key&, const std::string& folded) -> LONG {
    std::string target = folded;
    for (const std::string& part : parts) target = JoinFolded(target, part);
    if (hive.keys.count(target) == 0) return kErrorFileNotFound;
    std::string below = target + "\\";
    // The keys to delete need not be neighbours, because letters sort before the backslash. For
    // the target "A" with the keys "A", "AB", "A\C" and "B", the loop erases "A", steps over "AB",
    // erases "A\C" and stops at "B", which sorts after "A\".
    for (auto it = hive.keys.lower_bound(target); it != hive.keys.end();) {
      if (it->first == target || it->first.compare(0, below.size(), below) == 0) {
        it = hive.keys.erase(it);
      } else if (it->first > below) {
        break;
      } else {
        ++it;
      }
    }
    return kErrorSuccess;
  });
}

// Takes effect for handles that are already open too, since ModifyKey tests the flag at each
// change.
void SetRegistryLimitedUser(bool limited) { limited_user.store(limited); }

bool IsRegistryLimitedUser() { return limited_user.load(); }

RegistryBatch::RegistryBatch() {
  std::lock_guard<std::mutex> guard(StoreMutex());
  // A batch opened while another stands does not become the owner: its End writes nothing, and its
  // changes wait for the owner's End.
  if (Batch().open) return;
  Batch().open = true;
  Batch().process = ::getpid();
  owner_ = true;
}

// The result is lost here, so a caller that must know whether the changes were written calls End
// itself.
RegistryBatch::~RegistryBatch() { End(); }

LONG RegistryBatch::End() {
  // Also covers a second call, such as the destructor's after an explicit End.
  if (!owner_) return kErrorSuccess;
  owner_ = false;
  std::lock_guard<std::mutex> guard(StoreMutex());
  LONG result = kErrorSuccess;
  for (int index = 0; index < kHiveCount; ++index) {
    OpenBatch::HeldHive& held = Batch().held[index];
    // A hive that was locked but not saved to, because the change failed, is not rewritten.
    if (held.lock && held.changed) {
      const LONG status = WriteHiveFile(index, held.hive);
      // Keeps the first error, while the remaining hives are still written.
      if (result == kErrorSuccess) result = status;
    }
    // Released after the write, so that no other process can change the hive between the two.
    held.lock.reset();
    held.hive = Hive();
    held.changed = false;
  }
  Batch().open = false;
  return result;
}

}  // namespace platform
