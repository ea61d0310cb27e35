// The files a run of translate makes for itself while it works (the
// temporary output beside a file named with -o, a folder under $TMPDIR for
// a document the core translates as a file), and what keeps them from
// outliving the run.
//
// Each such file's name carries the process id of the run that made it
// ("NAME.translating-PID-XXXXXX", "translate-PID-XXXXXX"). A run that ends
// by a signal it can catch (Ctrl-C, SIGTERM, SIGHUP, a closed pipe, ...)
// removes what it registered here before it ends by that signal; one that
// is killed outright leaves them, and the next run that works in the same
// folder sweeps them away: a leftover is removed only when its name is of
// that form, it belongs to this user, and the process its name gives runs
// no more.
#ifndef TOOLS_TRANSLATE_LEFTOVER_FILES_H_
#define TOOLS_TRANSLATE_LEFTOVER_FILES_H_

#include <string>

namespace translate_tool {

// What a run registers for removal on a signal.
enum class Leftover { kOutputFile, kTemporaryFolder };

// Installs the handlers of the terminating signals that can be caught (a
// signal the process was started with ignored stays ignored). A handler
// removes the registered files, then ends the process by its signal, as
// the signal would have. Call once, before any leftover is registered.
void RemoveLeftoversOnSignals();

// Registers `path` (a regular file, or a folder of regular files) to be
// removed on a signal, in place of what `kind` named before. A path longer
// than the room kept for it is not registered (the sweep then takes it).
void RegisterLeftover(Leftover kind, const std::string& path);
// Forgets what `kind` named: it was removed, or is the output now.
void ForgetLeftover(Leftover kind);

// The start of the names a run gives its temporary files: `name_start`,
// the process id, "-".
std::string LeftoverNameStart(const std::string& name_start);

// Removes from `folder` the entries named `name_start` + a process id +
// "-" + anything that belong to this user, are of the kind `folders` says
// (folders, with what they hold, or regular files) and whose process runs
// no more.
void SweepLeftovers(const std::string& folder, const std::string& name_start, bool folders);

// A folder of this run's own under $TMPDIR ("translate-PID-XXXXXX", mode
// 0700), registered for removal on a signal and removed with what it holds
// when the object goes. Leftovers of killed runs there are swept first.
class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  // False when no folder could be made.
  bool Create();

  std::string File(const char* name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace translate_tool

#endif  // TOOLS_TRANSLATE_LEFTOVER_FILES_H_
