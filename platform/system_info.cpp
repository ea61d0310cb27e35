#include "platform/system_info.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

bool GetVersionExA(OsVersionInfoA* info) {
  if (info == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  if (info->size != sizeof(OsVersionInfoA)) {
    SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  info->major_version = 6;
  info->minor_version = 1;
  info->build_number = 7601;
  info->platform_id = kPlatformNt;
  std::memset(info->csd_version, 0, sizeof info->csd_version);
  return true;
}

namespace {

// Whether the byte at `address` can be read, asked of the kernel so that an
// unmapped page answers false instead of faulting.
bool CanReadByte(uintptr_t address) {
  char byte;
  iovec local{&byte, 1};
  iovec remote{reinterpret_cast<void*>(address), 1};
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == 1;
}

}  // namespace

bool IsBadReadPtr(const void* address, size_t size) {
  if (size == 0) return false;
  auto start = reinterpret_cast<uintptr_t>(address);
  if (start == 0 || size - 1 > UINTPTR_MAX - start) return true;
  uintptr_t last = start + (size - 1);
  long page_size = sysconf(_SC_PAGESIZE);
  uintptr_t page = page_size > 0 ? static_cast<uintptr_t>(page_size) : 4096;
  // Readability goes by whole pages: one byte of each page decides.
  for (uintptr_t at = start;;) {
    if (!CanReadByte(at)) return true;
    uintptr_t next_page = (at / page + 1) * page;
    if (next_page == 0 || next_page > last) break;
    at = next_page;
  }
  return !CanReadByte(last);
}

}  // namespace platform
