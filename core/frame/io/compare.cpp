/*
 * Reduces an ordering of two texts or two byte blocks to the codes kLess, kEqual and kGreater.
 */
#include "core/frame/io/compare.h"

#include <cstring>

namespace vesk {

int CompareStrings3(const Text255& a, const Text255& b) {
  auto order = a <=> b;
  if (order < 0) return kLess;
  if (order > 0) return kGreater;
  return kEqual;
}

int CompareBlocks3(const void* a, const void* b, uint16_t n) {
  // With n = 0 the pointers are never read, so they may even be null.
  if (n == 0) return kEqual;
  int c = std::memcmp(a, b, n);  // memcmp compares unsigned bytes
  if (c < 0) return kLess;
  if (c > 0) return kGreater;
  return kEqual;
}

}  // namespace vesk
