// Global memory blocks: how a program and the libraries it loads hand each
// other documents. A handle names one block for the block's whole life: it
// points at a small header (size, flags, lock count) kept apart from the
// bytes, so a regrown block keeps its handle even when its bytes move.
//
// The layer keeps a table of live handles, so a null, freed or foreign
// handle is never dereferenced: it answers 0 / null / false and sets the
// last error to kErrorInvalidHandle. Every function is thread-safe; a block
// may be made on one thread (or by one library) and freed on another.
#ifndef PLATFORM_GLOBAL_MEMORY_H_
#define PLATFORM_GLOBAL_MEMORY_H_

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

namespace platform {

struct GlobalBlock;
// A global memory handle; null names no block.
using HGLOBAL = GlobalBlock*;

// Allocation flags, with the values callers pass.
constexpr uint32_t kGmemFixed = 0x0000;
constexpr uint32_t kGmemMoveable = 0x0002;
constexpr uint32_t kGmemZeroInit = 0x0040;
constexpr uint32_t kGHnd = kGmemMoveable | kGmemZeroInit;
constexpr uint32_t kGPtr = kGmemFixed | kGmemZeroInit;

// The largest block the layer hands out; larger requests fail as if memory
// were short. Block sizes travel as signed 32-bit values in the core.
constexpr size_t kMaxGlobalBlockSize = 0x7FFFFFFF;

// Allocates `size` bytes (0 is allowed and gives a block of size 0). The
// bytes are zero when kGmemZeroInit is set (in fact every new byte starts as
// zero). Returns a null handle and sets kErrorNotEnoughMemory when memory is
// short or `size` exceeds the block limit; never throws.
HGLOBAL GlobalAlloc(uint32_t flags, size_t size);

// Resizes the block to exactly `size` bytes; the handle stays the same and
// is returned on success. Bytes up to the smaller of the two sizes are kept,
// new bytes are zero. The bytes may move: a pointer from an earlier
// GlobalLock is invalid afterwards (callers unlock before regrowing).
// On failure returns null, sets the last error and leaves the block as it
// was (contents and size).
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t size, uint32_t flags);

// The block's first byte, valid until the block is regrown or freed; the
// lock count goes up by one. Returns null for a null or freed handle. A block
// of size 0 still gives a non-null pointer that must not be read.
void* GlobalLock(HGLOBAL h);

// Lowers the lock count. Returns true while the block stays locked, false
// when the count reaches 0 (last error 0) or the handle is bad (last error
// kErrorInvalidHandle) or the block was not locked (kErrorNotLocked).
bool GlobalUnlock(HGLOBAL h);

// The block's size in bytes as last allocated; 0 for a null or freed handle.
size_t GlobalSize(HGLOBAL h);

// Whether `h` names a live block (never sets the last error).
bool IsGlobalHandle(HGLOBAL h);

// The block's lock count; 0 for a null or freed handle.
uint32_t GlobalLockCount(HGLOBAL h);

// Frees the block whatever its lock count. Returns null on success; returns
// `h` itself (and sets kErrorInvalidHandle) when it names no live block.
// Freeing a null handle is a successful no-op.
HGLOBAL GlobalFree(HGLOBAL h);

// Test hook: the largest single block GlobalAlloc/GlobalReAlloc will grant
// from now on (kMaxGlobalBlockSize restores the default). Lets tests make an
// allocation or a growth fail without exhausting the machine.
void SetGlobalBlockLimit(size_t limit);

// Number of live blocks in the process (for leak checks in tests).
size_t GlobalBlockCount();

}  // namespace platform

#endif  // PLATFORM_GLOBAL_MEMORY_H_
