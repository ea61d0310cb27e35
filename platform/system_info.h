// What the core asks of the system about itself: the version record that
// tells the NT family apart, and a probe that tells whether memory may be
// read without touching it.
#ifndef PLATFORM_SYSTEM_INFO_H_
#define PLATFORM_SYSTEM_INFO_H_

#include <cstddef>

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

// True when any of the `size` bytes at `address` cannot be read. Never
// faults: the bytes are probed through the kernel, not dereferenced.
// A size of 0 is never bad; a null address with size > 0 always is.
bool IsBadReadPtr(const void* address, size_t size);

}  // namespace platform

#endif  // PLATFORM_SYSTEM_INFO_H_
