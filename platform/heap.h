// The program's heap: how much of what it frees it keeps for reuse, and the
// large buffers that are better taken in huge pages.
//
// Every page the system hands the program afresh is faulted in on its first
// touch, and on a virtual machine a fault costs far more than the work done
// on the page. By default the heap gives large blocks back to the system as
// soon as they are freed, so a program that takes and frees large blocks
// over and over (a document translated piece by piece, an output block for
// each call) pays for all their pages again every time. Such a program asks
// once, at its start, that the heap keep what it frees.
#ifndef PLATFORM_HEAP_H_
#define PLATFORM_HEAP_H_

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// Blocks of at least this many bytes are large (AllocateLargeBlock).
constexpr size_t kLargeBlockBytes = size_t{1} << 20;

// Whether large blocks are mappings of their own: not in builds checked by
// AddressSanitizer, where they come from the heap so that reads past their
// end are still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kLargeBlocksMapped = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kLargeBlocksMapped = false;
#else
inline constexpr bool kLargeBlocksMapped = true;
#endif
#else
inline constexpr bool kLargeBlocksMapped = true;
#endif

// A block of `bytes` mapped on its own, its start aligned to a huge page
// (2 MB) and its size rounded up to whole huge pages, with the advice that
// the system back it with huge pages. Where the system does, the block's
// first touch faults in one huge page where small pages would fault in
// hundreds (a 1.5 MB file read whole: 370 faults, each far dearer on a
// virtual machine than the copy of its page). Where it does not, the block
// is an ordinary mapping. Null when the memory cannot be had. Without
// kLargeBlocksMapped the block comes from the heap instead.
void* AllocateLargeBlock(size_t bytes);
// Frees a block of AllocateLargeBlock, given the same `bytes`.
void FreeLargeBlock(void* block, size_t bytes);

// std::allocator whose elements made without a value stay uninitialised:
// a container grown with it leaves its new elements as they are instead of
// zeroing them. For a byte buffer that is written whole right after it is
// grown (a file read into memory, a message read from a socket): zeroing
// first would touch each fresh page from the program (a page fault each)
// before the system fills it far more cheaply. Whatever grows such a buffer
// must write what it adds before reading it. Stores of kLargeBlockBytes or
// more are large blocks (AllocateLargeBlock).
template <typename T>
struct UninitializedAllocator : std::allocator<T> {
  using value_type = T;
  UninitializedAllocator() noexcept = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  T* allocate(size_t n) {
    if (n >= kLargeBlockBytes / sizeof(T)) {
      if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
      void* block = AllocateLargeBlock(n * sizeof(T));
      if (block == nullptr) throw std::bad_alloc();
      return static_cast<T*>(block);
    }
    return std::allocator<T>::allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (n >= kLargeBlockBytes / sizeof(T)) {
      FreeLargeBlock(p, n * sizeof(T));
      return;
    }
    std::allocator<T>::deallocate(p, n);
  }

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

// Blocks smaller than `bytes` come from the program's heap and go back to
// it when freed, and up to `bytes` of free memory at the heap's end stay
// with the program instead of going back to the system: the program holds
// at most what it has in use plus about `bytes`. Returns false when the
// heap does not take the setting (the program runs on as before). A program
// calls it once, before it takes its large blocks and before it starts
// threads.
bool KeepFreedMemory(size_t bytes);

// Serves the memory of every thread from the process's one heap instead of a
// heap per thread. For a program whose heavy work runs on worker threads
// (the engine server translates each piece on a worker of its own): one
// heap that stays grown costs less than a heap per worker that grows and
// shrinks again for every job. The heap also stays grown between jobs: up to
// 32 MB of freed memory is kept for the next job rather than given back to the
// system, and only blocks of 4 MB or more are mapped on their own. Call at the
// start of the program, before any thread is made.
void ShareOneHeapAcrossThreads();

}  // namespace platform

#endif  // PLATFORM_HEAP_H_
