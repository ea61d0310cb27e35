/*
 * Keeps sorted keys with 32-bit references as a B-tree of fixed-size pages in a stream. Page 0
 * holds the root page number of each index, and tree pages are appended behind it. InsertKey
 * descends from the root with SearchPage, remembers its path, puts the key into a leaf and carries
 * a separator upwards while pages split. Tree pages are read and rewritten through the handle's
 * cache if it has one, so FlushPageCache must run before a stream goes away; appended pages and
 * page 0 go straight to the stream. Inserts share two working buffers and must not overlap.
 */
#include "core/frame/data/btree_index.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

// The header is shaped like an entry of length 5, with the length at both ends (bytes 0 and 5).
// The offset helpers can therefore step over it: from 0 the next offset is 6, and from 6 the
// previous one is 0.
constexpr uint8_t kHeaderMark = 5;
constexpr size_t kEntryOverhead = 9;  // an entry is its suffix + 9 bytes

std::unique_ptr<uint8_t[]> split_buffer;  // 2 pages: a page may overflow before it is split
std::unique_ptr<uint8_t[]> page_buffer;   // 1 page

// An entry taken out of its page, with the key in full. Its child page holds the keys between this
// entry and the next; keys before the first entry are under the header's child.
struct Entry {
  uint16_t child = kNoPage;
  uint32_t reference = 0;
  std::string key;
};

// Orders by unsigned bytes, then the shorter key first, then the reference, so equal keys with
// different references still have a fixed order.
int CompareKeys(const std::string& a, uint32_t ref_a, const std::string& b, uint32_t ref_b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (ref_a != ref_b) return ref_a < ref_b ? -1 : 1;
  return 0;
}

// The entries of a page, checked against its used size; a page that does not
// hold together is a failed page read.
std::vector<Entry> DecodePage(const uint8_t* page, uint16_t& leftmost) {
  if (page[0] != kHeaderMark || page[5] != kHeaderMark) RaiseRunTimeError(kPageReadError);
  size_t used = PageUsed(page);
  if (used < kPageHeaderSize || used > kPageSize) RaiseRunTimeError(kPageReadError);
  leftmost = ChildAt(page, 0);
  std::vector<Entry> entries;
  std::string previous;
  size_t offset = kPageHeaderSize;
  while (offset < used) {
    // An entry is a length byte, child (2), reference (4), shared prefix length (1), the key's
    // suffix and the length again. The length counts neither its own first byte nor less than 8,
    // which stands for an empty suffix.
    size_t length = page[offset];
    if (length < kEntryOverhead - 1 || offset + length + 1 > used ||
        page[offset + length] != length) {
      RaiseRunTimeError(kPageReadError);
    }
    size_t shared = page[offset + 7];
    // A key takes its first `shared` bytes from the key before it, so it cannot share more than
    // that key has. For the first entry only 0 passes.
    if (shared > previous.size()) RaiseRunTimeError(kPageReadError);
    Entry e;
    e.child = ChildAt(page, offset);
    e.reference = ReadLe32(page + offset + 3);
    e.key = previous.substr(0, shared);
    e.key.append(reinterpret_cast<const char*>(page + offset + 8), length - 8);
    previous = e.key;
    entries.push_back(std::move(e));
    offset += length + 1;
  }
  return entries;
}

// Writes `entries` into `page` (capacity bytes) behind a header; returns the
// used size, or 0 when they do not fit `capacity`.
size_t EncodePage(const std::vector<Entry>& entries, uint16_t leftmost, uint8_t* page,
                  size_t capacity, std::vector<size_t>* offsets = nullptr) {
  // Clearing the page is possible even when the entries were decoded from it, because they hold
  // copies of their keys.
  std::memset(page, 0, capacity);
  page[0] = kHeaderMark;
  WriteLe16(page + 1, leftmost);
  page[5] = kHeaderMark;
  size_t offset = kPageHeaderSize;
  const std::string* previous = nullptr;
  for (const Entry& e : entries) {
    size_t shared = 0;
    if (previous != nullptr) {
      // The shared length is stored in one byte, hence the limit of 255. After "stone", the key
      // "stop" shares 3 bytes, stores the suffix "p" with length 9 and takes 10 bytes in all.
      while (shared < previous->size() && shared < e.key.size() && shared < 255 &&
             (*previous)[shared] == e.key[shared]) {
        ++shared;
      }
    }
    size_t suffix = e.key.size() - shared;
    size_t length = suffix + 8;
    // The length byte limits a suffix to 247 bytes. A longer one is reported like a full page,
    // with 0.
    if (length > 255 || offset + length + 1 > capacity) return 0;
    if (offsets != nullptr) offsets->push_back(offset);
    page[offset] = static_cast<uint8_t>(length);
    WriteLe16(page + offset + 1, e.child);
    WriteLe32(page + offset + 3, e.reference);
    page[offset + 7] = static_cast<uint8_t>(shared);
    if (suffix > 0) std::memcpy(page + offset + 8, e.key.data() + shared, suffix);
    page[offset + length] = static_cast<uint8_t>(length);
    offset += length + 1;
    previous = &e.key;
  }
  SetPageUsed(page, static_cast<uint16_t>(offset));
  return offset;
}

// The index (0-based) of the entry at `offset`, or -1 for the header.
int EntryIndexAt(const uint8_t* page, size_t offset) {
  if (offset == 0) return -1;
  int i = 0;
  size_t o = kPageHeaderSize;
  size_t used = PageUsed(page);
  // Entries differ in size, so the index is found by counting from the first one. An offset inside
  // an entry is never met and raises the page error.
  while (o < used && o != offset) {
    o = NextKeyOffset(page, o);
    ++i;
  }
  if (o != offset) RaiseRunTimeError(kPageReadError);
  return i;
}

void EnsureBuffers() {
  if (!AllocPageBuffers()) RaiseRunTimeError(kPageWriteError);
}

int32_t FileSize(Stream& stream) { return stream.GetSize(); }

}  // namespace

bool AllocPageBuffers() {
  // Each buffer is allocated only if absent, so a call after a partial failure tries again for the
  // missing one.
  if (!split_buffer) split_buffer.reset(new (std::nothrow) uint8_t[2 * kPageSize]());
  if (!page_buffer) page_buffer.reset(new (std::nothrow) uint8_t[kPageSize]());
  return split_buffer && page_buffer;
}

void FreePageBuffers() {
  split_buffer.reset();
  page_buffer.reset();
}

void ReadPage(Stream& stream, uint16_t n, uint8_t* buffer) {
  stream.Seek(static_cast<int32_t>(n) * static_cast<int32_t>(kPageSize));
  stream.Read(buffer, kPageSize);
  if (stream.status() != kStreamOk) {
    // The stream's error is cleared before raising, so that a later status check does not report
    // this failure again.
    stream.SetError(kStreamOk, 0);
    RaiseRunTimeError(kPageReadError);
  }
}

void WritePage(Stream& stream, uint16_t n, const uint8_t* buffer, size_t size) {
  stream.Seek(static_cast<int32_t>(n) * static_cast<int32_t>(kPageSize));
  stream.Write(buffer, static_cast<int32_t>(size));
  if (stream.status() != kStreamOk) {
    stream.SetError(kStreamOk, 0);
    RaiseRunTimeError(kPageWriteError);
  }
}

uint16_t AppendPage(IndexHandle& index, const uint8_t* buffer) {
  int32_t size = FileSize(*index.stream);
  // The division gives the number behind the last whole page: a file of three pages gets page 3,
  // and an incomplete page at the end is overwritten.
  int32_t number = size / static_cast<int32_t>(kPageSize);
  // Page numbers are 16-bit and 0xFFFF means none.
  if (size < 0 || number >= kNoPage) RaiseRunTimeError(kPageWriteError);
  WritePage(*index.stream, static_cast<uint16_t>(number), buffer, kPageSize);
  return static_cast<uint16_t>(number);
}

uint16_t PageUsed(const uint8_t* page) { return ReadLe16(page + 3); }
void SetPageUsed(uint8_t* page, uint16_t used) { WriteLe16(page + 3, used); }
size_t NextKeyOffset(const uint8_t* page, size_t offset) { return offset + page[offset] + 1; }
// Reads the closing length byte of the entry before `offset`. Given the used size it finds the
// last entry; `offset` must not be 0, as nothing precedes the header.
size_t PrevKeyOffset(const uint8_t* page, size_t offset) {
  return offset - 1 - page[offset - 1];
}
uint16_t ChildAt(const uint8_t* page, size_t offset) { return ReadLe16(page + offset + 1); }

std::string KeyAt(const uint8_t* page, size_t offset) {
  uint16_t leftmost;
  // A stored key may lack its beginning, so the page is decoded from its first entry to rebuild
  // it.
  std::vector<Entry> entries = DecodePage(page, leftmost);
  int i = EntryIndexAt(page, offset);
  if (i < 0) return std::string();
  return entries[static_cast<size_t>(i)].key;
}

// A hit needs both stream and page number, since one cache can serve several files. On a miss
// `slot` names the slot to reuse, or stays -1 when the cache has none.
bool FindCachedPage(PageCache& cache, Stream* stream, uint16_t n, int& slot) {
  int count = cache.count < kPageCacheSlots ? cache.count : kPageCacheSlots;
  slot = -1;
  for (int i = 0; i < count; ++i) {
    if (cache.slots[i].stream == stream && cache.slots[i].page == n) {
      slot = i;
      return true;
    }
  }
  // The slot to reuse: the smallest age, the first of equals.
  for (int i = 0; i < count; ++i) {
    if (slot < 0 || cache.slots[i].age < cache.slots[slot].age) slot = i;
  }
  return false;
}

void AgeCachedPage(int weight, uint16_t& age) {
  if (weight < 0) weight = 0;
  // Pages near the root gain more per use: weight 0 adds 256, weight 3 adds 32, weight 8 adds 1
  // and anything above adds nothing. As the smallest age is evicted first, upper pages stay
  // longer.
  uint32_t add = weight > 8 ? 0 : 1u << (8 - weight);
  uint32_t sum = age + add;
  // The age stops at 65535; wrapping to a small value would make the most used page the first to
  // be evicted.
  age = static_cast<uint16_t>(sum > 0xFFFF ? 0xFFFF : sum);
}

namespace {

// The cache slot holding page n, loaded (after writing back what the slot
// held) when absent; -1 when there is no cache.
int CachedSlot(PageCache* cache, Stream& stream, uint16_t n, bool load) {
  if (cache == nullptr || cache->count == 0) return -1;
  int slot;
  if (FindCachedPage(*cache, &stream, n, slot)) return slot;
  PageCacheSlot& s = cache->slots[slot];
  // Write-back comes before the slot is changed, so if it fails the slot still holds its modified
  // page.
  if (s.dirty && s.stream != nullptr) WritePage(*s.stream, s.page, s.buffer.data(), kPageSize);
  s.dirty = false;
  // The slot names no page while it is being filled. If the read fails, a later search cannot take
  // the half-filled buffer for a valid page.
  s.page = kNoPage;
  if (load) ReadPage(stream, n, s.buffer.data());
  s.stream = &stream;
  s.page = n;
  s.age = 0;
  return slot;
}

}  // namespace

void GetPage(PageCache* cache, Stream& stream, uint8_t* buffer, int weight, uint16_t n) {
  int slot = CachedSlot(cache, stream, n, true);
  if (slot < 0) {
    ReadPage(stream, n, buffer);
    return;
  }
  PageCacheSlot& s = cache->slots[slot];
  std::memcpy(buffer, s.buffer.data(), kPageSize);
  AgeCachedPage(weight, s.age);
}

void GetPageForUpdate(PageCache* cache, Stream& stream, const uint8_t* buffer, int weight,
                      uint16_t n) {
  // The old contents are not loaded because the whole page is overwritten next. With a cache the
  // new page reaches the file only when its slot is reused or the cache is flushed.
  int slot = CachedSlot(cache, stream, n, false);
  if (slot < 0) {
    WritePage(stream, n, buffer, kPageSize);
    return;
  }
  PageCacheSlot& s = cache->slots[slot];
  std::memcpy(s.buffer.data(), buffer, kPageSize);
  s.dirty = true;
  AgeCachedPage(weight, s.age);
}

void FlushPageCache(PageCache& cache) {
  int count = cache.count < kPageCacheSlots ? cache.count : kPageCacheSlots;
  for (int i = 0; i < count; ++i) {
    PageCacheSlot& s = cache.slots[i];
    if (s.dirty && s.stream != nullptr) WritePage(*s.stream, s.page, s.buffer.data(), kPageSize);
    // The slot is emptied after its write, which also drops its pointer to the stream.
    s = PageCacheSlot();
  }
}

void OpenIndex(IndexHandle& handle, Stream& stream, int i) {
  CheckRange(i >= 0 && 6 + 2 * static_cast<size_t>(i) + 2 <= kPageSize);
  handle.stream = &stream;
  // Root numbers are 2 bytes each from offset 6 of page 0, so index 0 is at 6 and index 2 at 10. A
  // file shorter than one page leaves the index empty, with no root.
  handle.root_offset = static_cast<uint32_t>(6 + 2 * i);
  handle.root = kNoPage;
  if (FileSize(stream) < static_cast<int32_t>(kPageSize)) return;
  uint8_t root[2];
  stream.Seek(static_cast<int32_t>(handle.root_offset));
  stream.Read(root, 2);
  if (stream.status() != kStreamOk) {
    stream.SetError(kStreamOk, 0);
    RaiseRunTimeError(kPageReadError);
  }
  handle.root = ReadLe16(root);
}

void StoreIndexRoot(IndexHandle& handle) {
  if (handle.root == kNoPage || handle.stream == nullptr) return;
  Stream& stream = *handle.stream;
  if (FileSize(stream) < static_cast<int32_t>(kPageSize)) {
    // A new index file: page 0 says "no root" for every index.
    uint8_t first[kPageSize];
    // All bytes 0xFF make each root number read as 0xFFFF, so the other indexes of the new file
    // open as empty.
    std::memset(first, 0xFF, sizeof(first));
    WritePage(stream, 0, first, kPageSize);
  }
  uint8_t root[2];
  WriteLe16(root, handle.root);
  stream.Seek(static_cast<int32_t>(handle.root_offset));
  stream.Write(root, 2);
  if (stream.status() != kStreamOk) {
    stream.SetError(kStreamOk, 0);
    RaiseRunTimeError(kPageWriteError);
  }
}

bool SearchPage(const uint8_t* page, size_t& offset, const IndexRecord& record) {
  uint16_t leftmost;
  std::vector<Entry> entries = DecodePage(page, leftmost);
  std::string key(record.key.view());
  // Stops at the first entry not smaller than the record and returns whether it is equal. If all
  // entries are smaller, `offset` ends at the used size, from which PrevKeyOffset still reaches
  // the last entry.
  offset = kPageHeaderSize;
  for (const Entry& e : entries) {
    int c = CompareKeys(e.key, e.reference, key, record.reference);
    if (c >= 0) return c == 0;
    offset = NextKeyOffset(page, offset);
  }
  return false;
}

// Returns whether any page was split. An equal key and reference already in the tree is not looked
// for: the record is stored again, ahead of the old one.
bool InsertKey(IndexHandle& handle, const IndexRecord& record) {
  EnsureBuffers();
  CheckRange(handle.stream != nullptr);
  Stream& stream = *handle.stream;
  uint8_t* page = split_buffer.get();
  Entry pending{kNoPage, record.reference, std::string(record.key.view())};

  if (handle.root == kNoPage) {
    // The first key of an empty index: its page becomes the root. Page 0
    // must exist first so that the new page does not take its place.
    if (FileSize(stream) < static_cast<int32_t>(kPageSize)) {
      handle.root = 0;  // any value other than "none" makes StoreIndexRoot write page 0
      StoreIndexRoot(handle);
      handle.root = kNoPage;
    }
    EncodePage({pending}, kNoPage, page, kPageSize);
    // In a new file this becomes page 1. The page is written before page 0 is made to point to it.
    handle.root = AppendPage(handle, page);
    StoreIndexRoot(handle);
    return false;
  }

  PathStack path;
  uint16_t n = handle.root;
  for (;;) {
    GetPage(handle.cache, stream, page, path.depth, n);
    size_t offset;
    SearchPage(page, offset, record);
    // The descent follows the child of the last smaller entry, or the header's child (offset 0) if
    // there is none. That offset is kept, since a new entry for this page belongs directly behind
    // it.
    size_t before = offset == kPageHeaderSize ? 0 : PrevKeyOffset(page, offset);
    CheckRange(path.depth < kPathStackDepth);
    path.entries[path.depth++] = {n, static_cast<uint16_t>(before)};
    uint16_t child = ChildAt(page, before);
    if (child == kNoPage) break;
    n = child;
  }

  bool split = false;
  // Goes back up the path, starting at the leaf. Pages are read again because the descent used a
  // single buffer, and the stored offsets still hold because each page is changed only here. The
  // depth passed as weight is the one used on the way down.
  while (path.depth > 0) {
    auto [number, after] = path.entries[--path.depth];
    GetPage(handle.cache, stream, page, path.depth, number);
    uint16_t leftmost;
    std::vector<Entry> entries = DecodePage(page, leftmost);
    // The header has index -1, so an offset of 0 inserts at the front.
    int at = EntryIndexAt(page, after) + 1;
    entries.insert(entries.begin() + at, pending);
    std::vector<size_t> offsets;
    size_t used = EncodePage(entries, leftmost, page, 2 * kPageSize, &offsets);
    if (used == 0) RaiseRunTimeError(kPageWriteError);
    if (used <= kPageSize) {
      GetPageForUpdate(handle.cache, stream, page, path.depth, number);
      return split;
    }
    // Split at the entry that reaches half of the used size.
    size_t separator = 0;
    while (separator + 1 < entries.size() && offsets[separator] < used / 2) ++separator;
    if (separator == 0) separator = 1;
    Entry middle = entries[separator];
    std::vector<Entry> left(entries.begin(), entries.begin() + static_cast<long>(separator));
    std::vector<Entry> right(entries.begin() + static_cast<long>(separator) + 1, entries.end());
    uint8_t* right_page = page_buffer.get();
    // The separator leaves this level, and its child, holding the keys just after it, becomes the
    // right half's leftmost child. The first key on the right has no predecessor there and is
    // stored whole, so the size is checked anew.
    if (EncodePage(right, middle.child, right_page, kPageSize) == 0) {
      RaiseRunTimeError(kPageWriteError);
    }
    uint16_t right_number = AppendPage(handle, right_page);
    // The left half keeps the old page number, so the parent's existing pointer stays valid and
    // needs only one new entry.
    EncodePage(left, leftmost, page, kPageSize);
    GetPageForUpdate(handle.cache, stream, page, path.depth, number);
    split = true;
    // The separator moves up with the right half as its child. It goes right behind the entry the
    // descent followed, which keeps the parent sorted.
    pending = Entry{right_number, middle.reference, middle.key};
    if (path.depth == 0) {
      // The root split: a new root above the two halves.
      EncodePage({pending}, number, page, kPageSize);
      // The old root's number becomes the new root's leftmost child. The new root is appended
      // before page 0 names it, but with a cache the halved left page may still wait in memory for
      // the flush.
      handle.root = AppendPage(handle, page);
      StoreIndexRoot(handle);
      return split;
    }
  }
  return split;
}

}  // namespace vesk
