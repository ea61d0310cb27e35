// The bytes of a file read into memory whole. Their store is not zeroed
// when it is taken: the read that follows writes every byte, and zeroing
// first would touch each fresh page from the program (a page fault each)
// before the system fills it far more cheaply. Anything that grows the
// store must write what it adds before reading it.
#ifndef CORE_FRAME_DATA_FILE_CONTENTS_H_
#define CORE_FRAME_DATA_FILE_CONTENTS_H_

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace vesk {

// std::allocator whose elements made without a value stay uninitialised.
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  using value_type = T;
  UninitializedAllocator() noexcept = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T, typename U>
bool operator==(const UninitializedAllocator<T>&, const UninitializedAllocator<U>&) noexcept {
  return true;
}

using FileContents = std::vector<uint8_t, UninitializedAllocator<uint8_t>>;

}  // namespace vesk

#endif  // CORE_FRAME_DATA_FILE_CONTENTS_H_
