/*
 * Builds short chains from vectors of kinds, runs the list functions on them and reads the kinds
 * back, so expectations can be written as plain vectors. A last test checks the byte layout of the
 * numeric fields and the range error. The tests own the chains they build and free them at the
 * end.
 */
#include "core/frame/io/markup_item.h"

#include <vector>

#include <gtest/gtest.h>

#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

// A chain of new items of the given kinds.
MarkupItem* Chain(const std::vector<uint8_t>& kinds) {
  MarkupItem* head = nullptr;
  for (uint8_t k : kinds) AppendItem(head, NewItem(k, 2));
  return head;
}

std::vector<uint8_t> Kinds(const MarkupItem* list) {
  std::vector<uint8_t> kinds;
  for (; list != nullptr; list = list->next) kinds.push_back(list->kind);
  return kinds;
}

TEST(MarkupItemTest, AppendItemLinksAWholeChainAtTheEnd) {
  MarkupItem* list = nullptr;
  AppendItem(list, nullptr);
  EXPECT_EQ(list, nullptr);
  AppendItem(list, Chain({1}));
  // The chain of 2 and 3 arrives whole because AppendItem leaves the appended item's next link
  // alone.
  AppendItem(list, Chain({2, 3}));
  EXPECT_EQ(Kinds(list), (std::vector<uint8_t>{1, 2, 3}));
  FreeItems(list);
}

TEST(MarkupItemTest, ExtractItemsByKindSplitsKeepingOrder) {
  MarkupKindSet kinds;
  kinds.set(4);
  kinds.set(5);
  struct Case {
    std::vector<uint8_t> list, kept, rest;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{1, 4, 2, 5, 4}, {4, 5, 4}, {1, 2}},
      {{4, 5}, {4, 5}, {}},
      {{1, 2}, {}, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.list));
    MarkupItem* list = Chain(c.list);
    MarkupItem* rest = Chain({9});  // overwritten, not appended to
    // ExtractItemsByKind overwrites rest without freeing it, so the old chain needs a pointer of
    // its own to be released below.
    MarkupItem* old_rest = rest;
    ExtractItemsByKind(kinds, list, rest);
    EXPECT_EQ(Kinds(list), c.kept);
    EXPECT_EQ(Kinds(rest), c.rest);
    FreeItems(list);
    FreeItems(rest);
    FreeItems(old_rest);
  }
}

TEST(MarkupItemTest, FieldsAreLittleEndianAndRangeChecked) {
  MarkupItem* item = NewItem(1, 9);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->DataSize(), 10u);
  item->SetInt16At(2, -2);
  item->SetInt32At(4, 0x01020304);
  // As 16 bits, -2 is 0xFFFE, and its low byte comes first.
  EXPECT_EQ(item->data[2], 0xFE);
  EXPECT_EQ(item->data[3], 0xFF);
  EXPECT_EQ(item->data[4], 0x04);
  EXPECT_EQ(item->Int16At(2), -2);
  EXPECT_EQ(item->Int32At(4), 0x01020304);
  // Of the 9 data bytes, offset 8 leaves one, too few for the field; 9 leaves none and 100 lies
  // beyond the end.
  for (size_t offset : {8u, 9u, 100u}) {
    SCOPED_TRACE(offset);
    try {
      item->Int16At(offset);
      ADD_FAILURE() << "no range error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code(), kRangeError);
    }
  }
  FreeItems(item);
}

}  // namespace
}  // namespace vesk
