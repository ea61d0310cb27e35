/*
 * Answers questions about the system from two sources: a replaceable version setting guarded by a
 * mutex, and the machine itself through sysconf and the compile target. The version calls copy the
 * setting into the caller's record after checking it, and the memory probe asks the kernel to do
 * the reading.
 */
#include "platform/system_info.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

struct VersionSetting {
  std::mutex mutex;
  SystemVersion version;
};

VersionSetting& Setting() {
  // Never deleted, so version queries made during static destruction still find it.
  static VersionSetting* setting = new VersionSetting;
  return *setting;
}

// Fills the fields that both record layouts share. The size check follows the record type, so the
// plain overload demands 148 and the extended one 156; on a mismatch nothing is written.
template <typename Record>
bool FillVersion(Record* info) {
  if (info == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  if (info->size != sizeof(Record)) {
    SetLastError(kErrorInsufficientBuffer);
    return false;
  }
  // Works on one copy, so a concurrent SetSystemVersion cannot mix two versions in these fields.
  const SystemVersion version = GetSystemVersion();
  info->major_version = version.major_version;
  info->minor_version = version.minor_version;
  info->build_number = version.build_number;
  info->platform_id = version.platform_id;
  std::memset(info->csd_version, 0, sizeof info->csd_version);
  // Copies at most 127 bytes, so the last zero from the memset remains as terminator: a 200-byte
  // text is cut to 127.
  std::memcpy(info->csd_version, version.service_pack.data(),
              std::min(version.service_pack.size(), sizeof info->csd_version - 1));
  return true;
}

WORD MachineArchitecture() {
#if defined(__x86_64__)
  return kProcessorArchitectureAmd64;
#elif defined(__aarch64__)
  return kProcessorArchitectureArm64;
#elif defined(__i386__)
  return kProcessorArchitectureIntel;
#elif defined(__arm__)
  return kProcessorArchitectureArm;
#else
  return kProcessorArchitectureUnknown;
#endif
}

// Whether the byte at `address` can be read, asked of the kernel so that an
// unmapped page answers false instead of faulting.
bool CanReadByte(uintptr_t address) {
  char byte;
  iovec local{&byte, 1};
  iovec remote{reinterpret_cast<void*>(address), 1};
  // The call returns the number of bytes copied, so anything other than 1, including the -1 of a
  // failure, counts as unreadable.
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == 1;
}

}  // namespace

bool GetVersionExA(OsVersionInfoA* info) { return FillVersion(info); }

bool GetVersionExA(OsVersionInfoExA* info) {
  // On failure the error is already set and the extended fields stay untouched.
  if (!FillVersion(info)) return false;
  const SystemVersion version = GetSystemVersion();
  info->service_pack_major = 0;
  info->service_pack_minor = 0;
  info->suite_mask = 0;
  info->product_type = version.product_type;
  info->reserved = 0;
  return true;
}

void SetSystemVersion(const SystemVersion& version) {
  std::lock_guard<std::mutex> lock(Setting().mutex);
  Setting().version = version;
}

void ResetSystemVersion() { SetSystemVersion(SystemVersion()); }

SystemVersion GetSystemVersion() {
  std::lock_guard<std::mutex> lock(Setting().mutex);
  return Setting().version;
}

bool GetProductInfo(DWORD, DWORD, DWORD, DWORD, DWORD* product_type) {
  if (product_type == nullptr) {
    SetLastError(kErrorInvalidParameter);
    return false;
  }
  *product_type = GetSystemVersion().edition;
  return true;
}

void GetSystemInfo(SystemInfo* info) {
  if (info == nullptr) return;
  std::memset(info, 0, sizeof *info);
  long page_size = sysconf(_SC_PAGESIZE);
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  info->processor_architecture = MachineArchitecture();
  // sysconf returns -1 when it has no answer, hence the fallbacks here and for the processor
  // count.
  info->page_size = page_size > 0 ? static_cast<DWORD>(page_size) : 4096;
  info->minimum_application_address = reinterpret_cast<void*>(uintptr_t{0x10000});
  info->maximum_application_address = reinterpret_cast<void*>(uintptr_t{0x7FFFFFFEFFFF});
  info->number_of_processors = processors > 0 ? static_cast<DWORD>(processors) : 1;
  // One bit per processor: 4 give 0xF. From 64 up the mask is all ones, because shifting a 64-bit
  // value by 64 is undefined.
  info->active_processor_mask =
      info->number_of_processors >= 64 ? ~uintptr_t{0} : (uintptr_t{1} << info->number_of_processors) - 1;
  info->allocation_granularity = 0x10000;
}

void GetNativeSystemInfo(SystemInfo* info) { GetSystemInfo(info); }

bool IsBadReadPtr(const void* address, size_t size) {
  if (size == 0) return false;
  auto start = reinterpret_cast<uintptr_t>(address);
  // Compares size - 1, the distance to the last byte, so a range ending exactly at the top of the
  // address space passes while one that would wrap is bad.
  if (start == 0 || size - 1 > UINTPTR_MAX - start) return true;
  uintptr_t last = start + (size - 1);
  long page_size = sysconf(_SC_PAGESIZE);
  uintptr_t page = page_size > 0 ? static_cast<uintptr_t>(page_size) : 4096;
  // Readability goes by whole pages: one byte of each page decides.
  for (uintptr_t at = start;;) {
    if (!CanReadByte(at)) return true;
    // Rounds up to the start of the following page. With 4096-byte pages, 32 bytes at 0x1FF0 end
    // at 0x200F, so 0x1FF0 and then 0x2000 are probed.
    uintptr_t next_page = (at / page + 1) * page;
    // A next page of 0 means the address wrapped after the topmost page; without this test the
    // loop would go on from address 0.
    if (next_page == 0 || next_page > last) break;
    at = next_page;
  }
  return !CanReadByte(last);
}

}  // namespace platform
