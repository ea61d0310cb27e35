// The B-tree index of a new-word file (".NDX"): pages of 2048 bytes, page n
// at byte n * 2048. Page 0 holds the root page number of index i at offset
// 6 + 2i (0xFFFF: no root). Every other page:
//   header (6 bytes): 5, leftmost child (16-bit, -1 none), used (16-bit: the
//                     offset of the first free byte), 5
//   entries from offset 6 to used, each s + 9 bytes for a key suffix of s
//   characters: L = s + 8, child (16-bit, -1 none: the subtree of keys after
//   this one), reference (32-bit), p (characters shared with the previous
//   entry's key, 0 for a page's first entry), the s characters, L again.
// The header is shaped like an entry, so the entry "before" the first one is
// the header and its child is the leftmost child. Entries ascend by key
// (byte-wise, a prefix first), then by reference.
//
// A failed page read raises run-time error 100, a failed write 101; a page
// whose entries do not fit its used size reads as a failed page.
#ifndef CORE_FRAME_DATA_BTREE_INDEX_H_
#define CORE_FRAME_DATA_BTREE_INDEX_H_

#include <array>
#include <cstdint>
#include <string>

#include "core/frame/io/stream.h"
#include "core/frame/short_string.h"

namespace vesk {

constexpr size_t kPageSize = 2048;
constexpr size_t kPageHeaderSize = 6;
constexpr uint16_t kNoPage = 0xFFFF;
constexpr size_t kMaxIndexKey = 40;
constexpr int kPageCacheSlots = 6;
constexpr int kPathStackDepth = 16;

// The record entered into the index: a data-file offset and a key.
struct IndexRecord {
  uint32_t reference = 0;
  ShortString<kMaxIndexKey> key;
};

struct PageCacheSlot {
  uint16_t page = kNoPage;
  Stream* stream = nullptr;
  std::array<uint8_t, kPageSize> buffer{};
  uint16_t age = 0;
  bool dirty = false;
};

// Up to 6 cached pages; with `count` 0 every access goes to the file.
struct PageCache {
  uint16_t count = 0;  // slots in use (at most kPageCacheSlots)
  std::array<PageCacheSlot, kPageCacheSlots> slots;
};

// The pages an insertion went through: (page, offset of the entry whose
// child it followed).
struct PathStack {
  uint8_t depth = 0;
  std::array<std::pair<uint16_t, uint16_t>, kPathStackDepth> entries{};
};

// One index of a .NDX file.
struct IndexHandle {
  Stream* stream = nullptr;
  uint32_t root_offset = 0;  // where page 0 keeps this index's root
  uint16_t root = kNoPage;
  PageCache* cache = nullptr;  // may be null: no caching
};

// The two work buffers (a page that may overflow before it is split, and a
// page); allocated when the library loads. AllocPageBuffers returns false
// when memory is short.
bool AllocPageBuffers();
void FreePageBuffers();

void ReadPage(Stream& stream, uint16_t n, uint8_t* buffer);
void WritePage(Stream& stream, uint16_t n, const uint8_t* buffer, size_t size);
// Writes a page at the end of the file; its number.
uint16_t AppendPage(IndexHandle& index, const uint8_t* buffer);

uint16_t PageUsed(const uint8_t* page);
void SetPageUsed(uint8_t* page, uint16_t used);
size_t NextKeyOffset(const uint8_t* page, size_t offset);
size_t PrevKeyOffset(const uint8_t* page, size_t offset);
uint16_t ChildAt(const uint8_t* page, size_t offset);
// The full key of the entry at `offset`, rebuilt from the entries before it.
std::string KeyAt(const uint8_t* page, size_t offset);

bool FindCachedPage(PageCache& cache, Stream* stream, uint16_t n, int& slot);
void GetPage(PageCache* cache, Stream& stream, uint8_t* buffer, int weight, uint16_t n);
void GetPageForUpdate(PageCache* cache, Stream& stream, const uint8_t* buffer, int weight,
                      uint16_t n);
void AgeCachedPage(int weight, uint16_t& age);
// Writes every dirty cached page back; the cache is emptied.
void FlushPageCache(PageCache& cache);

// Remembers where index i keeps its root and reads it. A file without a
// page 0 has no root yet.
void OpenIndex(IndexHandle& handle, Stream& stream, int i);
// Writes the root number back (nothing when there is no root), making page
// 0 first when the file has none.
void StoreIndexRoot(IndexHandle& handle);

// The offset of the first entry of `page` not below (key, reference) of
// `record`, or the page's used size; true when that entry has the same key
// and reference.
bool SearchPage(const uint8_t* page, size_t& offset, const IndexRecord& record);

// Inserts `record`; the first insertion into an empty index makes its root.
// Returns true when a page was split.
bool InsertKey(IndexHandle& handle, const IndexRecord& record);

}  // namespace vesk

#endif  // CORE_FRAME_DATA_BTREE_INDEX_H_
