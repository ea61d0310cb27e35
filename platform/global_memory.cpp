/*
 * Hands out memory blocks by handle, where the handle is the address of a small record and the
 * bytes are a separate allocation. One table of live records, under one mutex, decides whether a
 * handle is valid; it also guards the records' fields. Functions that need a block look it up and
 * use it under the same lock, so it cannot be freed between the two.
 */
#include "platform/global_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace platform {

struct GlobalBlock {
  uint32_t flags;
  uint32_t lock_count;
  size_t size;
  uint8_t* bytes;  // never null, even for a block of size 0
};

namespace {

// The live handles. A handle is looked up here before it is ever followed,
// so a stale or foreign handle is refused instead of read.
struct BlockTable {
  std::mutex mutex;
  std::unordered_set<GlobalBlock*> live;
};

BlockTable& Table() {
  static BlockTable* table = new BlockTable;  // outlives every static user
  return *table;
}

std::atomic<size_t> block_limit{kMaxGlobalBlockSize};

// REQUIRES: the table's mutex is held.
GlobalBlock* FindLocked(BlockTable& table, HGLOBAL h) {
  if (h == nullptr) return nullptr;
  auto it = table.live.find(h);
  return it == table.live.end() ? nullptr : *it;
}

// FindLocked for a call that needs the block: a handle that is not live sets
// kErrorInvalidHandle. REQUIRES: the table's mutex is held.
GlobalBlock* FindLiveLocked(BlockTable& table, HGLOBAL h) {
  GlobalBlock* block = FindLocked(table, h);
  if (block == nullptr) SetLastError(kErrorInvalidHandle);
  return block;
}

// The second test holds even when the adjustable limit is set above kMaxGlobalBlockSize.
bool SizeAllowed(size_t size) {
  return size <= block_limit.load() && size <= kMaxGlobalBlockSize;
}

}  // namespace

HGLOBAL GlobalAlloc(uint32_t flags, size_t size) {
  if (!SizeAllowed(size)) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // calloc keeps every new byte zero without touching fresh pages.
  auto* bytes = static_cast<uint8_t*>(std::calloc(size == 0 ? 1 : size, 1));
  auto* block = new (std::nothrow) GlobalBlock{flags, 0, size, bytes};
  // Either allocation may have failed alone; freeing the null one does nothing.
  if (bytes == nullptr || block == nullptr) {
    std::free(bytes);
    delete block;
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  BlockTable& table = Table();
  // The insertion may throw for lack of memory, which becomes an ordinary error here.
  try {
    std::lock_guard<std::mutex> lock(table.mutex);
    table.live.insert(block);
  } catch (...) {
    std::free(bytes);
    delete block;
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  return block;
}

// The handle stays the same because only the bytes move. Pointers obtained from GlobalLock before
// the call must be fetched again.
HGLOBAL GlobalReAlloc(HGLOBAL h, size_t size, uint32_t flags) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  GlobalBlock* block = FindLiveLocked(table, h);
  if (block == nullptr) return nullptr;
  if (!SizeAllowed(size)) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  auto* bytes = static_cast<uint8_t*>(std::realloc(block->bytes, size == 0 ? 1 : size));
  // A failed realloc leaves the old bytes in place, so the block is still whole.
  if (bytes == nullptr) {
    SetLastError(kErrorNotEnoughMemory);
    return nullptr;
  }
  // Growing from 4 to 10 bytes clears bytes 4 to 9; realloc leaves them undefined.
  if (size > block->size) std::memset(bytes + block->size, 0, size - block->size);
  block->bytes = bytes;
  block->size = size;
  if ((flags & kGmemMoveable) != 0) block->flags |= kGmemMoveable;
  return block;
}

void* GlobalLock(HGLOBAL h) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  GlobalBlock* block = FindLiveLocked(table, h);
  if (block == nullptr) return nullptr;
  if (block->lock_count < UINT32_MAX) ++block->lock_count;
  return block->bytes;
}

// False has two meanings, told apart by the last error. After two locks, the first unlock returns
// true, the second false with kErrorSuccess, and a third false with kErrorNotLocked.
bool GlobalUnlock(HGLOBAL h) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  GlobalBlock* block = FindLiveLocked(table, h);
  if (block == nullptr) return false;
  if (block->lock_count == 0) {
    SetLastError(kErrorNotLocked);
    return false;
  }
  --block->lock_count;
  if (block->lock_count == 0) {
    SetLastError(kErrorSuccess);
    return false;
  }
  return true;
}

// An empty block also gives 0, but without setting an error.
size_t GlobalSize(HGLOBAL h) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  GlobalBlock* block = FindLiveLocked(table, h);
  if (block == nullptr) return 0;
  return block->size;
}

bool IsGlobalHandle(HGLOBAL h) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return FindLocked(table, h) != nullptr;
}

uint32_t GlobalLockCount(HGLOBAL h) {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  GlobalBlock* block = FindLocked(table, h);
  return block == nullptr ? 0 : block->lock_count;
}

// Null means success; a handle that is not live is returned unchanged. The lock count is not
// consulted.
HGLOBAL GlobalFree(HGLOBAL h) {
  if (h == nullptr) return nullptr;
  GlobalBlock* block;
  {
    BlockTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    block = FindLiveLocked(table, h);
    if (block == nullptr) return h;
    // Once erased, no other call can find the block, so it is freed outside the lock.
    table.live.erase(block);
  }
  std::free(block->bytes);
  delete block;
  return nullptr;
}

// Applies to later allocations and resizes; existing blocks keep their size.
void SetGlobalBlockLimit(size_t limit) { block_limit.store(limit); }

size_t GlobalBlockCount() {
  BlockTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  return table.live.size();
}

}  // namespace platform
