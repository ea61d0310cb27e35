/*
 * Keeps the last error separately for each thread, starting at 0.
 */
#include "platform/base.h"

namespace platform {

namespace {
thread_local DWORD last_error = 0;
}  // namespace

DWORD GetLastError() { return last_error; }
void SetLastError(DWORD error) { last_error = error; }

}  // namespace platform
