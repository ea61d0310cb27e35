/*
 * Builds, measures and frees length-prefixed UTF-16 strings, each in one malloc block: a 4-byte
 * byte count, the units, then a zero unit. The allocating calls end in MakeBstr, which hands out a
 * pointer just past the count. Measuring and freeing step back over the count through PrefixOf, so
 * they work only on pointers made here.
 */
#include "platform/bstr.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace platform {

namespace {

// The byte count sits right before the first unit.
constexpr size_t kPrefixSize = sizeof(uint32_t);

// Longest BSTR whose byte count still fits the 32-bit prefix.
constexpr uint32_t kMaxLength =
    (std::numeric_limits<uint32_t>::max() - kPrefixSize - sizeof(OLECHAR)) /
    sizeof(OLECHAR);

uint32_t* PrefixOf(BSTR text) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(text) -
                                     kPrefixSize);
}

// A BSTR of `length` units copied from `units`, or zero units when it is
// null.
BSTR MakeBstr(const void* units, uint32_t length) {
  // Tested before any size is computed: the limit is (4294967295 - 4 - 2) / 2 = 2147483644 units,
  // so the cast of `bytes` below loses nothing.
  if (length > kMaxLength) return nullptr;
  const size_t bytes = static_cast<size_t>(length) * sizeof(OLECHAR);
  char* block = static_cast<char*>(
      std::malloc(kPrefixSize + bytes + sizeof(OLECHAR)));
  if (block == nullptr) return nullptr;
  const uint32_t byte_count = static_cast<uint32_t>(bytes);
  std::memcpy(block, &byte_count, kPrefixSize);
  BSTR result = reinterpret_cast<BSTR>(block + kPrefixSize);
  if (units != nullptr) {
    std::memcpy(result, units, bytes);
  } else {
    std::memset(result, 0, bytes);
  }
  result[length] = 0;
  return result;
}

}  // namespace

BSTR SysAllocStringLen(const OLECHAR* text, uint32_t length) {
  return MakeBstr(text, length);
}

BSTR SysAllocStringFromBytes(const void* bytes, uint32_t length) {
  if (bytes == nullptr && length != 0) return nullptr;
  return MakeBstr(length != 0 ? bytes : u"", length);
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  const size_t length = std::char_traits<OLECHAR>::length(text);
  // Compared while still a size_t; after the cast an oversized length could look small.
  if (length > kMaxLength) return nullptr;
  return SysAllocStringLen(text, static_cast<uint32_t>(length));
}

void SysFreeString(BSTR text) {
  if (text == nullptr) return;
  std::free(PrefixOf(text));
}

uint32_t SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  uint32_t byte_count = 0;
  std::memcpy(&byte_count, PrefixOf(text), kPrefixSize);
  return byte_count / static_cast<uint32_t>(sizeof(OLECHAR));
}

}  // namespace platform
