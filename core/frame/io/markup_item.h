// Markup items: the pieces of non-text input (paragraph breaks, margins,
// quotation marks, span markers, tags, formatting) that a format's reader
// hands to the sentence driver as character 3 and that travel with a word to
// the same format's writer.
//
// An item list is a chain of items linked through `next`, held by a head
// variable (nullptr when empty). The holder of the head owns every item of
// the chain; FreeItems releases a whole chain. The meaning of `kind` and of
// the data bytes is the format's; the text formats keep the 16-bit id of a
// word's source span in the first two data bytes of a kind-5 item.
#ifndef CORE_FRAME_IO_MARKUP_ITEM_H_
#define CORE_FRAME_IO_MARKUP_ITEM_H_

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk {

// A set of item kinds (0..255): the kinds a writer keeps at their position
// when two words change places.
using MarkupKindSet = std::bitset<256>;

// The kinds the driver itself makes, the same in every format. 0xFD to
// 0xFF begin no UTF-8 text, so they never stand for a format's own item.
//
// kJoinNextItem: the word the item follows was cut at the token limit and
// the next word goes on without a blank, so that a token longer than the
// limit comes out as it went in. A writer that keeps no spacing of its own
// ignores it.
constexpr uint8_t kJoinNextItem = 0xFF;
// The input's gap between the word the item follows and the next word: a
// blank (kBlankNextItem) or none (kNoBlankNextItem). Recorded only in a
// format that keeps the blanks around punctuation
// (FormatHooks::spacing_chars), whose writer alone meets them; it keeps
// the gap where either word is punctuation.
constexpr uint8_t kBlankNextItem = 0xFE;
constexpr uint8_t kNoBlankNextItem = 0xFD;

struct MarkupItem {
  MarkupItem* next = nullptr;
  uint8_t kind = 0;
  // The kind's fields, little-endian where they are numbers.
  std::vector<uint8_t> data;
  // Where the item stood inside a word of the input: how many of the
  // word's characters (as written) came before it, and the word's length.
  // -1 for an item read between words. The driver sets them; the sentence
  // output puts a word written as it was read back together around them.
  int16_t word_offset = -1;
  int16_t word_length = -1;

  // Size of the record from the kind byte on: 1 + data.size().
  uint32_t DataSize() const { return static_cast<uint32_t>(1 + data.size()); }

  // Little-endian fields inside `data`. An offset whose field does not lie
  // wholly inside `data` is a range violation (RunTimeError 201).
  uint8_t ByteAt(size_t offset) const;
  int16_t Int16At(size_t offset) const;
  int32_t Int32At(size_t offset) const;
  void SetByteAt(size_t offset, uint8_t value);
  void SetInt16At(size_t offset, int16_t value);
  void SetInt32At(size_t offset, int32_t value);
};

// A new, unlinked item of `kind` with `data_bytes` zero bytes of data.
// Returns nullptr when memory is short; never throws.
MarkupItem* NewItem(uint8_t kind, size_t data_bytes);

// Appends the chain that starts at `item` to the list held by `head`: the
// item becomes the head of an empty list, else it is linked after the last
// item. The item's own `next` is kept, so a whole chain can be appended.
// A null item changes nothing. REQUIRES: `item` is not already in the list.
void AppendItem(MarkupItem*& head, MarkupItem* item);

// Frees every item of the chain that starts at `item` (nullptr: nothing).
void FreeItems(MarkupItem* item);

// Splits `list`: the items whose kind is in `kinds` stay in `list`, in their
// order; all the others are moved, in their order, to `rest` (which is
// overwritten). No item is copied or freed.
void ExtractItemsByKind(const MarkupKindSet& kinds, MarkupItem*& list, MarkupItem*& rest);

}  // namespace vesk

#endif  // CORE_FRAME_IO_MARKUP_ITEM_H_
