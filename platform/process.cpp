/*
 * Starts child programs from Windows-style command lines and reports how they ended. A launch
 * splits the command line, finds the host program, spawns it, and puts one kernel object for the
 * process and one for its first thread into the shared handle table. A detached thread then waits
 * for the child and writes its exit code into both objects, so the caller's thread and the waiting
 * thread meet only in those objects, guarded by kernel::Mutex(). Exit-code queries read the same
 * field under the same lock. The tick counter stands apart and shares no state with this.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>

#include "platform/directory.h"
#include "platform/kernel_object.h"
#include "platform/path.h"
#include "platform/thread.h"

extern char** environ;

namespace platform {

namespace {

constexpr DWORD kSignalledExitBase = 0xC0000000u;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The program name: up to the closing quote when it starts with one, else up
// to the first blank. `*rest` is where the other arguments begin.
std::string ProgramToken(std::string_view line, size_t* rest) {
  // Backslashes have no special meaning in the program name, unlike in later arguments: `"C:\a
  // b\x.exe" -q` gives `C:\a b\x.exe`. Without a closing quote the whole remaining line is the
  // name and no arguments follow.
  if (!line.empty() && line[0] == '"') {
    size_t close = line.find('"', 1);
    if (close == std::string_view::npos) {
      *rest = line.size();
      return std::string(line.substr(1));
    }
    *rest = close + 1;
    return std::string(line.substr(1, close - 1));
  }
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  *rest = end;
  return std::string(line.substr(0, end));
}

// Whether a host path is an existing regular file this process may run.
DWORD CheckProgram(const std::string& host) {
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return errno == ENOTDIR ? kErrorPathNotFound : kErrorFileNotFound;
  if (!S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0) return kErrorAccessDenied;
  return kErrorSuccess;
}

// The host file of the program name `name`.
DWORD FindProgram(const std::string& name, std::string* host) {
  // A name with a separator is mapped as a path and PATH is not consulted.
  if (name.find_first_of("\\/") != std::string::npos) {
    DWORD error = MapPath(name, host);
    return error != kErrorSuccess ? error : CheckProgram(*host);
  }
  // A bare name: the current folder, then each folder of PATH.
  DWORD first_error = kErrorFileNotFound;
  std::string candidate;
  if (MapPath(name, &candidate) == kErrorSuccess) {
    DWORD error = CheckProgram(candidate);
    if (error == kErrorSuccess) {
      *host = candidate;
      return error;
    }
    // A more telling error than "not found" is kept while the search goes on. If one folder holds
    // a non-executable file of that name and no later folder has a usable one, the result is
    // kErrorAccessDenied.
    if (error != kErrorFileNotFound) first_error = error;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : "";
  while (!folders.empty()) {
    size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    // PATH entries are host folders and skip MapPath, so the name must match in case here, whereas
    // the current folder is searched ignoring case.
    candidate = std::string(folder) + "/" + name;
    DWORD error = CheckProgram(candidate);
    if (error == kErrorSuccess) {
      *host = candidate;
      return error;
    }
    if (error != kErrorFileNotFound && first_error == kErrorFileNotFound) first_error = error;
  }
  return first_error;
}

// The ids handed out for processes and their first threads; apart from
// those of the threads of this process.
std::atomic<DWORD> next_process_id{0x10000004};

// Waits for the child and signals both of its objects with the exit code.
void Reap(pid_t pid, HANDLE process, HANDLE thread) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  DWORD code = 0;
  if (done == pid && WIFEXITED(status)) {
    code = static_cast<DWORD>(WEXITSTATUS(status));
  } else if (done == pid && WIFSIGNALED(status)) {
    // A child ended by signal 9 reports 0xC0000009, clear of the 0 to 255 range of ordinary exits.
    // If waiting itself fails, the bare base value is used.
    code = kSignalledExitBase + static_cast<DWORD>(WTERMSIG(status));
  } else {
    code = kSignalledExitBase;
  }
  // The code is stored before the waiters are woken, and both objects change under one lock.
  // Release comes last because it gives up the reaper's reference, after which the object must not
  // be touched.
  std::lock_guard<std::mutex> lock(kernel::Mutex());
  for (HANDLE object : {process, thread}) {
    object->exit_code = code;
    object->signalled = true;
    kernel::WakeWaiters(object);
    kernel::Release(object);
  }
}

std::unique_ptr<KernelObject> NewProcessObject(DWORD id) {
  auto object = std::unique_ptr<KernelObject>(new (std::nothrow) KernelObject);
  if (!object) return object;
  object->kind = KernelObject::Kind::kProcess;
  object->manual_reset = true;
  object->references = 2;  // the handle and the reaper
  object->thread_id = id;
  return object;
}

}  // namespace

std::vector<std::string> SplitCommandLine(std::string_view line) {
  std::vector<std::string> arguments;
  size_t at = 0;
  arguments.push_back(ProgramToken(line, &at));
  for (;;) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    if (at >= line.size()) break;
    std::string argument;
    bool quoted = false;
    while (at < line.size() && (quoted || !IsBlank(line[at]))) {
      char c = line[at];
      // Backslashes count as escapes only in front of a quote. Three and a quote give one
      // backslash and a literal quote; two and a quote give one backslash, and the quote is left
      // for the next turn, where it opens or closes quoting.
      if (c == '\\') {
        size_t backslashes = 0;
        while (at < line.size() && line[at] == '\\') {
          ++backslashes;
          ++at;
        }
        if (at < line.size() && line[at] == '"') {
          argument.append(backslashes / 2, '\\');
          if (backslashes % 2 == 1) {
            argument.push_back('"');
            ++at;
          }
        } else {
          argument.append(backslashes, '\\');
        }
        continue;
      }
      if (c == '"') {
        // Inside quotes a doubled quote is a literal one and quoting continues: `"a""b"` becomes
        // `a"b`.
        if (quoted && at + 1 < line.size() && line[at + 1] == '"') {
          argument.push_back('"');
          at += 2;
          continue;
        }
        quoted = !quoted;
        ++at;
        continue;
      }
      argument.push_back(c);
      ++at;
    }
    // Reached even when nothing was collected, so `""` yields an empty argument.
    arguments.push_back(std::move(argument));
  }
  return arguments;
}

bool CreateProcessA(const char* application_name, const char* command_line,
                    const void* /*process_attributes*/, const void* /*thread_attributes*/,
                    bool /*inherit_handles*/, DWORD /*creation_flags*/, const char* environment,
                    const char* current_directory, const StartupInfoA* startup_info,
                    ProcessInformation* information) {
  // The program is taken from the command line alone, so `application_name` must be null.
  if (application_name != nullptr || command_line == nullptr || information == nullptr ||
      (startup_info != nullptr && startup_info->size != sizeof(StartupInfoA))) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::vector<std::string> arguments = SplitCommandLine(command_line);
  if (arguments[0].empty()) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  std::string program;
  DWORD error = FindProgram(arguments[0], &program);
  if (error != kErrorSuccess) {
    SetLastError(error);
    return false;
  }
  std::string folder;
  if (current_directory != nullptr) {
    struct stat st;
    if (MapPath(current_directory, &folder) != kErrorSuccess ||
        stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      SetLastError(kErrorDirectory);
      return false;
    }
  }

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> variables;
  std::vector<char*> envp;
  char** child_environment = environ;
  if (environment != nullptr) {
    // The block is a run of zero-terminated strings closed by an empty one: "A=1", "B=2", ""
    // advances by 4 bytes twice and stops.
    for (const char* at = environment; *at != '\0'; at += variables.back().size() + 1) {
      variables.emplace_back(at);
    }
    // Pointers are taken only once `variables` is complete, since its growth may move the strings.
    // `variables` and `arguments` must outlive the spawn.
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    child_environment = envp.data();
  }

  // Both objects exist before the spawn, so running out of memory here leaves no child behind. Ids
  // step by 8 to leave room for the thread's: 0x10000004 and 0x10000008, then 0x1000000C.
  auto process = NewProcessObject(next_process_id.fetch_add(8));
  auto thread = NewProcessObject(process ? process->thread_id + 4 : 0);
  if (!process || !thread) {
    SetLastError(kErrorNotEnoughMemory);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The folder changes in the child only; with no folder given, the child inherits this process's.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), child_environment);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    SetLastError(spawned == ENOEXEC || spawned == EACCES ? kErrorBadExeFormat
                 : spawned == ENOMEM                     ? kErrorNotEnoughMemory
                                                         : kErrorFileNotFound);
    return false;
  }

  // The ids are copied out first because the objects are moved away below.
  const DWORD process_id = process->thread_id;
  const DWORD thread_id = thread->thread_id;
  HANDLE process_handle;
  HANDLE thread_handle;
  {
    std::lock_guard<std::mutex> lock(kernel::Mutex());
    process_handle = kernel::AddObject(std::move(process));
    thread_handle = kernel::AddObject(std::move(thread));
  }
  // If no thread can be started, this call returns only after the child has ended, with both
  // handles already signalled.
  try {
    std::thread(Reap, pid, process_handle, thread_handle).detach();
  } catch (const std::system_error&) {
    // Without a reaper the child is waited for here.
    Reap(pid, process_handle, thread_handle);
  }
  information->process = process_handle;
  information->thread = thread_handle;
  information->process_id = process_id;
  information->thread_id = thread_id;
  return true;
}

// Reads what Reap stored; until the child has been reaped, the value is the one the object was
// created with. A null `exit_code` is reported as kErrorInvalidHandle too.
bool GetExitCodeProcess(HANDLE process, DWORD* exit_code) {
  {
    std::lock_guard<std::mutex> lock(kernel::Mutex());
    KernelObject* object = kernel::Find(process);
    if (object != nullptr && object->kind == KernelObject::Kind::kProcess && exit_code != nullptr) {
      *exit_code = object->exit_code;
      return true;
    }
  }
  SetLastError(kErrorInvalidHandle);
  return false;
}

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                      static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned subtraction still
  // gives short intervals across the wrap: 0x10 - 0xFFFFFFF0 is 32 ms.
  return static_cast<DWORD>(ms);
}

}  // namespace platform
