/*
 * Loads shared libraries by Windows-style path and looks up their exports, on top of dlopen and
 * dlsym. LoadLibrary splits the path, tries the host file names that a ".dll" name stands for, and
 * enters the result in a process-wide table. GetProcAddress and FreeLibrary accept only handles
 * found in that table, which its mutex guards. The built-in system library is a module without a
 * dlopen handle, and its exports come from a constant array. The other functions turn code
 * addresses and the running program into Windows-style file names.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/path.h"
#include "platform/process.h"
#include "platform/system_info.h"

namespace platform {

// Each successful load creates a new one, so loading a file twice gives two handles, and each
// needs its own FreeLibrary.
struct LoadedModule {
  void* library;  // null for the built-in system library
};

namespace {

struct ModuleTable {
  std::mutex mutex;
  std::unordered_set<LoadedModule*> loaded;
};

ModuleTable& Table() {
  // Never destroyed, so calls made while the process runs its static destructors still find the
  // table.
  static ModuleTable* table = new ModuleTable;
  return *table;
}

std::string ProgramHostPath() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  // readlink writes no terminator, so the length comes from its result.
  return std::string(buffer, static_cast<size_t>(n));
}

// Only `text` is lowered, so `tail` must be given in lower case. Adding 32 maps 'D' (68) to 'd'
// (100).
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char a = text[text.size() - tail.size() + i];
    char b = tail[i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a + 32);
    if (a != b) return false;
  }
  return true;
}

// Whether `symbol` lies in the object that `library` (a dlopen handle)
// names rather than in one of its dependencies.
bool DefinedIn(void* library, const void* symbol) {
  struct link_map* map = nullptr;
  Dl_info info;
  if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) return false;
  if (dladdr(symbol, &info) == 0 || info.dli_fname == nullptr || map->l_name == nullptr) {
    return false;
  }
  return std::strcmp(info.dli_fname, map->l_name) == 0;
}

// The exports of the built-in "kernel32.dll".
struct SystemExport {
  const char* name;
  void* address;
};

bool GetVersionExExport(OsVersionInfoExA* info) { return GetVersionExA(info); }

const SystemExport kSystemExports[] = {
    {"GetNativeSystemInfo", reinterpret_cast<void*>(&GetNativeSystemInfo)},
    {"GetSystemInfo", reinterpret_cast<void*>(&GetSystemInfo)},
    {"GetProductInfo", reinterpret_cast<void*>(&GetProductInfo)},
    {"GetVersionExA", reinterpret_cast<void*>(&GetVersionExExport)},
    {"GetTickCount", reinterpret_cast<void*>(&GetTickCount)},
};

bool IsSystemLibraryName(std::string_view name) {
  // The length check turns the suffix test into a match of the whole name: "mykernel32.dll" has 14
  // characters and is refused.
  return name.size() == 12 && EndsWithIgnoringCase(name, "kernel32.dll");
}

// Takes over `library`: when this fails the handle is already closed, so the caller must not close
// it. Null marks the built-in library.
ModuleHandle AddModule(void* library) {
  auto* module = new (std::nothrow) LoadedModule{library};
  if (module == nullptr) {
    if (library != nullptr) dlclose(library);
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  ModuleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  // The insert may throw when memory runs out; catching it here gives the caller an error number
  // and releases both the module and the library.
  try {
    table.loaded.insert(module);
  } catch (...) {
    if (library != nullptr) dlclose(library);
    delete module;
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  return module;
}

bool IsRegularFile(const std::string& host) {
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string ModuleFileNameOf(const void* address) {
  Dl_info info;
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    SetLastError(kErrorModNotFound);
    return std::string();
  }
  std::string host = info.dli_fname;
  // The program itself is listed under the name it was started by, which
  // may be relative or empty; the kernel knows its real file.
  if (host.empty() || host[0] != '/') {
    host = ProgramHostPath();
  } else {
    char resolved[PATH_MAX];
    // Resolves symbolic links. If that fails, the name the dynamic linker reported is kept.
    if (realpath(host.c_str(), resolved) != nullptr) host = resolved;
  }
  if (host.empty()) {
    SetLastError(kErrorModNotFound);
    return std::string();
  }
  return WindowsPathOf(host);
}

std::string ProgramFileName() { return WindowsPathOf(ProgramHostPath()); }

ModuleHandle LoadLibrary(std::string_view path) {
  size_t cut = path.find_last_of("\\/");
  std::string folder;
  std::string_view name;
  if (cut == std::string_view::npos) {
    // A bare name is looked for beside the program.
    std::string program = ProgramFileName();
    size_t program_cut = program.find_last_of('\\');
    folder = program_cut == std::string::npos ? std::string(".") : program.substr(0, program_cut + 1);
    name = path;
  } else {
    // The separator stays with the folder so that a file name can be appended directly:
    // "plugins\a.dll" splits into "plugins\" and "a.dll".
    folder = std::string(path.substr(0, cut + 1));
    name = path.substr(cut + 1);
  }
  if (name.empty()) {
    SetLastError(kErrorModNotFound);
    return nullptr;
  }
  // Checked after the folder is split off and before it is mapped, so the built-in library is
  // returned whatever folder is named and no file is needed.
  if (IsSystemLibraryName(name)) return AddModule(nullptr);
  std::string host_folder;
  if (MapPath(folder, &host_folder) != kErrorSuccess) {
    SetLastError(kErrorModNotFound);
    return nullptr;
  }

  std::string candidates[2];
  size_t candidate_count = 0;
  if (EndsWithIgnoringCase(name, ".dll")) {
    // "Codec.dll" is tried as "libCodec.so" and then as "Codec.so", keeping the case of the stem.
    // A name without ".dll" is tried as it stands.
    std::string stem(name.substr(0, name.size() - 4));
    candidates[candidate_count++] = "lib" + stem + ".so";
    candidates[candidate_count++] = stem + ".so";
  } else {
    candidates[candidate_count++] = std::string(name);
  }

  for (size_t i = 0; i < candidate_count; ++i) {
    std::string host;
    if (MapPath(folder + candidates[i], &host) != kErrorSuccess || !IsRegularFile(host)) continue;
    // RTLD_NOW makes unresolved functions fail here and not at their first call. RTLD_LOCAL keeps
    // the library's symbols from serving libraries loaded later.
    void* library = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A candidate that exists but does not load ends the search; only an unmappable name or a
    // missing file moves on to the next.
    if (library == nullptr) break;
    return AddModule(library);
  }
  SetLastError(kErrorModNotFound);
  return nullptr;
}

void* GetProcAddress(ModuleHandle module, const char* name) {
  ModuleTable& table = Table();
  // Held through dlsym, so that a FreeLibrary on another thread cannot delete the module during
  // the lookup.
  std::lock_guard<std::mutex> lock(table.mutex);
  if (module == nullptr || name == nullptr || table.loaded.count(module) == 0) {
    SetLastError(kErrorProcNotFound);
    return nullptr;
  }
  if (module->library == nullptr) {
    for (const SystemExport& entry : kSystemExports) {
      if (std::strcmp(entry.name, name) == 0) return entry.address;
    }
    SetLastError(kErrorProcNotFound);
    return nullptr;
  }
  void* symbol = dlsym(module->library, name);
  // dlsym also searches the libraries this one depends on; only the
  // library's own exports count.
  if (symbol != nullptr && !DefinedIn(module->library, symbol)) symbol = nullptr;
  if (symbol == nullptr) SetLastError(kErrorProcNotFound);
  return symbol;
}

bool FreeLibrary(ModuleHandle module) {
  void* library;
  {
    ModuleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (module == nullptr || table.loaded.count(module) == 0) {
      SetLastError(kErrorInvalidHandle);
      return false;
    }
    // Removed under the lock, so when two threads free one handle together, the second finds no
    // entry.
    table.loaded.erase(module);
    library = module->library;
    delete module;
  }
  // dlclose can run the library's destructors, which may call back into these functions. The mutex
  // is not recursive, so it must be released first.
  if (library != nullptr) dlclose(library);
  return true;
}

}  // namespace platform
