// The program's heap: how much of what it frees it keeps for reuse.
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
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

// std::allocator whose elements made without a value stay uninitialised:
// a container grown with it leaves its new elements as they are instead of
// zeroing them. For a byte buffer that is written whole right after it is
// grown (a file read into memory, a message read from a socket): zeroing
// first would touch each fresh page from the program (a page fault each)
// before the system fills it far more cheaply. Whatever grows such a buffer
// must write what it adds before reading it.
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
