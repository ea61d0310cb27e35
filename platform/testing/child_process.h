// Test-only helper: runs a piece of a test in a child process of its own
// (made by fork, so it starts with a copy of the test's memory), for what
// must be seen from another process or must not touch the test's own.
//
// Header-only on purpose, like temp_folder.h.
#ifndef PLATFORM_TESTING_CHILD_PROCESS_H_
#define PLATFORM_TESTING_CHILD_PROCESS_H_

#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace testing {

// Runs `body` in a child process that exits with the number `body` returns
// (at once, without running the exit handlers), and returns that exit
// status, or -1 when the child did not exit normally.
template <typename Body>
int RunInChild(Body body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing
}  // namespace platform

#endif  // PLATFORM_TESTING_CHILD_PROCESS_H_
