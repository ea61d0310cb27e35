// What a program asks of the system about itself: the version records that
// tell the NT family apart, the edition of the product, the processor
// architecture, and a probe that tells whether memory may be read without
// touching it.
//
// The system answers as a Windows version: NT 6.1.7601, a workstation, the
// Ultimate edition and no service-pack text, unless a test has set another
// with SetSystemVersion. The processor architecture is the machine's own
// (x86-64 answers kProcessorArchitectureAmd64). GetNativeSystemInfo and
// GetProductInfo are also exported by the built-in "kernel32.dll" of the
// module layer (platform/module.h), where programs look them up by name.
#ifndef PLATFORM_SYSTEM_INFO_H_
#define PLATFORM_SYSTEM_INFO_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base.h"

namespace platform {

// The 148-byte ANSI version record, laid out as callers read it.
struct OsVersionInfoA {
  DWORD size;           // the caller sets sizeof(OsVersionInfoA)
  DWORD major_version;
  DWORD minor_version;
  DWORD build_number;
  DWORD platform_id;    // kPlatformNt
  char csd_version[128];  // zero-terminated service-pack text
};
static_assert(sizeof(OsVersionInfoA) == 148, "the version record is 148 bytes");

constexpr DWORD kPlatformNt = 2;

// Fills `*info`. REQUIRES: info->size == 148, else false with
// kErrorInsufficientBuffer (a null `info` gives kErrorInvalidParameter).
// The answer is an NT-family system: platform id 2, version 6.1.7601.
bool GetVersionExA(OsVersionInfoA* info);

// The extended 156-byte version record.
struct OsVersionInfoExA {
  DWORD size;           // the caller sets sizeof(OsVersionInfoExA)
  DWORD major_version;
  DWORD minor_version;
  DWORD build_number;
  DWORD platform_id;
  char csd_version[128];  // zero-terminated service-pack text
  WORD service_pack_major;
  WORD service_pack_minor;
  WORD suite_mask;
  BYTE product_type;    // kProductTypeWorkstation, ...
  BYTE reserved;
};
static_assert(sizeof(OsVersionInfoExA) == 156, "the extended version record is 156 bytes");

constexpr DWORD kPlatformWin32s = 0;
constexpr DWORD kPlatformWindows = 1;
constexpr BYTE kProductTypeWorkstation = 1;
constexpr BYTE kProductTypeDomainController = 2;
constexpr BYTE kProductTypeServer = 3;

// Fills `*info`, extended fields included. REQUIRES: info->size == 156, else
// false with kErrorInsufficientBuffer (null: kErrorInvalidParameter).
bool GetVersionExA(OsVersionInfoExA* info);

// The Windows version the layer answers with.
struct SystemVersion {
  DWORD major_version = 6;
  DWORD minor_version = 1;
  DWORD build_number = 7601;
  DWORD platform_id = kPlatformNt;
  std::string service_pack;  // at most 127 bytes are reported
  BYTE product_type = kProductTypeWorkstation;
  DWORD edition = 1;         // what GetProductInfo reports (1: Ultimate)
};

// For tests: the version every later call answers with (process-wide,
// thread-safe). ResetSystemVersion brings back the default.
void SetSystemVersion(const SystemVersion& version);
void ResetSystemVersion();
SystemVersion GetSystemVersion();

// The product type (edition) of the system in `*product_type`. The version
// arguments are accepted as given. False (error 87) for a null pointer.
bool GetProductInfo(DWORD os_major, DWORD os_minor, DWORD service_pack_major,
                    DWORD service_pack_minor, DWORD* product_type);
using GetProductInfoProc = bool (*)(DWORD, DWORD, DWORD, DWORD, DWORD*);

// Processor architectures.
constexpr WORD kProcessorArchitectureIntel = 0;
constexpr WORD kProcessorArchitectureArm = 5;
constexpr WORD kProcessorArchitectureIa64 = 6;
constexpr WORD kProcessorArchitectureAmd64 = 9;
constexpr WORD kProcessorArchitectureArm64 = 12;
constexpr WORD kProcessorArchitectureUnknown = 0xFFFF;

struct SystemInfo {
  WORD processor_architecture;
  WORD reserved;
  DWORD page_size;
  void* minimum_application_address;
  void* maximum_application_address;
  uintptr_t active_processor_mask;
  DWORD number_of_processors;
  DWORD processor_type;
  DWORD allocation_granularity;
  WORD processor_level;
  WORD processor_revision;
};

// The machine as this process sees it and as it is; the two agree here (a
// 64-bit process on a 64-bit machine). Null is ignored.
void GetSystemInfo(SystemInfo* info);
void GetNativeSystemInfo(SystemInfo* info);
using GetNativeSystemInfoProc = void (*)(SystemInfo*);

// True when any of the `size` bytes at `address` cannot be read. Never
// faults: the bytes are probed through the kernel, not dereferenced.
// A size of 0 is never bad; a null address with size > 0 always is.
bool IsBadReadPtr(const void* address, size_t size);

}  // namespace platform

#endif  // PLATFORM_SYSTEM_INFO_H_
