// The global memory functions with C linkage, for programs written in C that
// hand documents to the core (the public header vesk.h declares them for C).
// Each one is the platform function of the same name.
#include <cstddef>
#include <cstdint>

#include "platform/global_memory.h"

extern "C" {

__attribute__((visibility("default"))) platform::HGLOBAL GlobalAlloc(uint32_t flags,
                                                                      size_t size) {
  return platform::GlobalAlloc(flags, size);
}

__attribute__((visibility("default"))) void* GlobalLock(platform::HGLOBAL block) {
  return platform::GlobalLock(block);
}

__attribute__((visibility("default"))) int GlobalUnlock(platform::HGLOBAL block) {
  return platform::GlobalUnlock(block) ? 1 : 0;
}

__attribute__((visibility("default"))) size_t GlobalSize(platform::HGLOBAL block) {
  return platform::GlobalSize(block);
}

__attribute__((visibility("default"))) platform::HGLOBAL GlobalFree(platform::HGLOBAL block) {
  return platform::GlobalFree(block);
}

}  // extern "C"
