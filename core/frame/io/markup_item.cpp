/*
 * Keeps markup items in singly linked chains and reads and writes little-endian numbers in their
 * data bytes. Each field access passes CheckField first, so a bad offset raises before a byte is
 * touched. The list functions only relink or delete items and never copy them, so pointers to
 * items stay valid until the chain is freed.
 */
#include "core/frame/io/markup_item.h"

#include <new>

#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

void CheckField(const std::vector<uint8_t>& data, size_t offset, size_t width) {
  // Testing the offset first keeps the subtraction from wrapping, where offset + width could
  // overflow. With 9 bytes, a 2-byte field fits at 7 but not at 8, where one byte is left.
  CheckRange(offset <= data.size() && width <= data.size() - offset);
}

}  // namespace

uint8_t MarkupItem::ByteAt(size_t offset) const {
  CheckField(data, offset, 1);
  return data[offset];
}

int16_t MarkupItem::Int16At(size_t offset) const {
  CheckField(data, offset, 2);
  return static_cast<int16_t>(static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8)));
}

int32_t MarkupItem::Int32At(size_t offset) const {
  CheckField(data, offset, 4);
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v |= static_cast<uint32_t>(data[offset + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

void MarkupItem::SetByteAt(size_t offset, uint8_t value) {
  CheckField(data, offset, 1);
  data[offset] = value;
}

void MarkupItem::SetInt16At(size_t offset, int16_t value) {
  CheckField(data, offset, 2);
  uint16_t v = static_cast<uint16_t>(value);
  data[offset] = static_cast<uint8_t>(v & 0xFF);
  data[offset + 1] = static_cast<uint8_t>(v >> 8);
}

void MarkupItem::SetInt32At(size_t offset, int32_t value) {
  CheckField(data, offset, 4);
  uint32_t v = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) data[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

MarkupItem* NewItem(uint8_t kind, size_t data_bytes) {
  MarkupItem* item = new (std::nothrow) MarkupItem;
  if (item == nullptr) return nullptr;
  // The vector's allocation can throw although the item's cannot; the item is then deleted, so the
  // caller sees only nullptr.
  try {
    item->data.assign(data_bytes, 0);
  } catch (const std::bad_alloc&) {
    delete item;
    return nullptr;
  }
  item->kind = kind;
  return item;
}

void AppendItem(MarkupItem*& head, MarkupItem* item) {
  if (item == nullptr) return;
  if (head == nullptr) {
    head = item;
    return;
  }
  MarkupItem* last = head;
  while (last->next != nullptr) last = last->next;
  last->next = item;
}

void FreeItems(MarkupItem* item) {
  while (item != nullptr) {
    MarkupItem* next = item->next;
    delete item;
    item = next;
  }
}

void ExtractItemsByKind(const MarkupKindSet& kinds, MarkupItem*& list, MarkupItem*& rest) {
  MarkupItem* taken = nullptr;
  // Each tail points to the link to fill next, at first the head itself, so an empty list needs no
  // special case.
  MarkupItem** taken_tail = &taken;
  MarkupItem* others = nullptr;
  MarkupItem** others_tail = &others;
  MarkupItem* item = list;
  while (item != nullptr) {
    MarkupItem* next = item->next;
    // Without this, the last item of one list could still lead into the other.
    item->next = nullptr;
    if (kinds.test(item->kind)) {
      *taken_tail = item;
      taken_tail = &item->next;
    } else {
      *others_tail = item;
      others_tail = &item->next;
    }
    item = next;
  }
  list = taken;
  rest = others;
}

}  // namespace vesk
