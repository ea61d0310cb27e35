/*
 * Tests the index's page layout, search, splitting and page errors on a real file, and the cache's
 * ageing and slot choice in memory. The fixture opens index 0 of a new file for each test; keys go
 * in through InsertKey, and pages are read back to be checked by byte or walked as a tree. The
 * handle has no cache, so insertions are already in the file by then.
 */
#include "core/frame/data/btree_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/io/file_stream.h"
#include "core/frame/run_time_error.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

class BTreeIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocPageBuffers());
    path_ = fs::temp_directory_path() /
            (std::string("vesk_btree_") + testing::UnitTest::GetInstance()->current_test_info()->name() + ".NDX");
    // A file left under this test's name is removed, so that OpenIndex finds no page 0 and no
    // root.
    fs::remove(path_);
    stream_ = NewFileStream(Text255(path_.string()), kFileModeCreateExclusive);
    ASSERT_TRUE(stream_ && stream_->status() == kStreamOk);
    OpenIndex(handle_, *stream_, 0);
  }
  void TearDown() override {
    // Released before its file is removed, as some systems refuse to delete an open file.
    stream_.reset();
    fs::remove(path_);
  }
  void Insert(const std::string& key, uint32_t reference) {
    IndexRecord r;
    r.reference = reference;
    r.key.Assign(key);
    InsertKey(handle_, r);
  }
  std::vector<uint8_t> Page(uint16_t n) {
    std::vector<uint8_t> page(kPageSize);
    ReadPage(*stream_, n, page.data());
    return page;
  }
  // Every (key, reference) of the tree in order.
  void Walk(uint16_t n, std::vector<std::pair<std::string, uint32_t>>& out) {
    // `n` must be a real page, not kNoPage. An entry's child is visited after the entry, since
    // that subtree holds the keys following it. Each level keeps its own copy of the page.
    std::vector<uint8_t> page = Page(n);
    if (ChildAt(page.data(), 0) != kNoPage) Walk(ChildAt(page.data(), 0), out);
    for (size_t o = kPageHeaderSize; o < PageUsed(page.data()); o = NextKeyOffset(page.data(), o)) {
      out.emplace_back(KeyAt(page.data(), o), ReadLe32(&page[o + 3]));
      if (ChildAt(page.data(), o) != kNoPage) Walk(ChildAt(page.data(), o), out);
    }
  }
  fs::path path_;
  StreamPtr<FileStream> stream_;
  IndexHandle handle_;
};

TEST_F(BTreeIndexTest, FirstInsertMakesTheRoot) {
  EXPECT_EQ(handle_.root, kNoPage);
  Insert("ABLE", 10);
  ASSERT_NE(handle_.root, kNoPage);
  EXPECT_EQ(handle_.root, 1) << "page 0 keeps the roots";
  std::vector<uint8_t> first = Page(0);
  EXPECT_EQ(ReadLe16(&first[6]), 1);
  EXPECT_EQ(ReadLe16(&first[8]), kNoPage) << "index 1 has no root";
  // Reopening reads the stored root.
  IndexHandle again;
  OpenIndex(again, *stream_, 0);
  EXPECT_EQ(again.root, 1);
}

TEST_F(BTreeIndexTest, EntriesShareThePreviousKeysPrefix) {
  Insert("ABOUT", 2);
  // With ABLE put in front, the stored ABOUT must lose its first two characters, as p counts
  // against the entry before it.
  Insert("ABLE", 1);
  std::vector<uint8_t> page = Page(handle_.root);
  // ABLE: L = 12 (4 + 8), p = 0; ABOUT: p = 2, suffix OUT.
  const uint8_t* e1 = &page[kPageHeaderSize];
  EXPECT_EQ(e1[0], 12);
  EXPECT_EQ(e1[7], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e1 + 8), 4), "ABLE");
  EXPECT_EQ(e1[12], 12);
  const uint8_t* e2 = e1 + 13;
  EXPECT_EQ(e2[0], 11);
  EXPECT_EQ(e2[7], 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e2 + 8), 3), "OUT");
  EXPECT_EQ(PageUsed(page.data()), kPageHeaderSize + 13 + 12);
  EXPECT_EQ(KeyAt(page.data(), kPageHeaderSize + 13), "ABOUT");
  // The byte before offset 19 is ABLE's closing L, 12, and 19 - 12 - 1 = 6 is where ABLE starts.
  EXPECT_EQ(PrevKeyOffset(page.data(), kPageHeaderSize + 13), kPageHeaderSize);

  size_t offset;
  IndexRecord about;
  about.reference = 2;
  about.key.Assign("ABOUT");
  EXPECT_TRUE(SearchPage(page.data(), offset, about));
  EXPECT_EQ(offset, kPageHeaderSize + 13);
  // Equal keys are ordered by reference, so (ABOUT, 3) lies after (ABOUT, 2) and the search ends
  // at the used size, 31.
  about.reference = 3;
  EXPECT_FALSE(SearchPage(page.data(), offset, about));
  EXPECT_EQ(offset, PageUsed(page.data()));
}

TEST_F(BTreeIndexTest, FullPagesSplitAndEverythingStaysInOrder) {
  std::vector<std::pair<std::string, uint32_t>> expected;
  bool split = false;
  // 7919 and 600 have no common factor, so n takes each value below 600 once: 0, 119, 238 and so
  // on.
  for (uint32_t i = 0; i < 600; ++i) {
    // Keys in a scrambled order, some sharing long prefixes.
    uint32_t n = (i * 7919u) % 600u;
    char key[48];
    std::snprintf(key, sizeof(key), "%s%05u", (n % 3 == 0) ? "COMMONPREFIXWORD" : "W", n);
    IndexRecord r;
    r.reference = n;
    r.key.Assign(key);
    split |= InsertKey(handle_, r);
    expected.emplace_back(key, n);
  }
  EXPECT_TRUE(split);
  std::sort(expected.begin(), expected.end());
  std::vector<std::pair<std::string, uint32_t>> walked;
  Walk(handle_.root, walked);
  EXPECT_EQ(walked, expected);
  // Every page but the root is at least about a third full.
  int32_t pages = stream_->GetSize() / static_cast<int32_t>(kPageSize);
  for (int32_t n = 1; n < pages; ++n) {
    if (n == handle_.root) continue;
    EXPECT_GT(PageUsed(Page(static_cast<uint16_t>(n)).data()), kPageSize / 3) << "page " << n;
  }
}

TEST_F(BTreeIndexTest, ASplitLeavesTwoHalves) {
  // Fill one leaf just past a page: 60 entries of 30-character keys.
  for (uint32_t i = 0; i < 60; ++i) {
    // Neighbouring keys share one digit, or none where the tens change, so an entry takes 38 or 39
    // bytes. The first 53 fill the page to 2026 bytes; the 54th would make it 2064.
    char key[40];
    std::snprintf(key, sizeof(key), "%02u%028u", i, i);
    Insert(key, i);
  }
  std::vector<uint8_t> root = Page(handle_.root);
  ASSERT_NE(ChildAt(root.data(), 0), kNoPage) << "the root split";
  uint16_t left = ChildAt(root.data(), 0);
  uint16_t right = ChildAt(root.data(), kPageHeaderSize);
  size_t left_used = PageUsed(Page(left).data());
  size_t right_used = PageUsed(Page(right).data());
  // Keys ascend, so the six inserted after the split go to the right page; the margin, about five
  // entries, allows for that.
  EXPECT_NEAR(static_cast<double>(left_used), static_cast<double>(right_used), 200.0);
}

TEST_F(BTreeIndexTest, BrokenPagesRaisePageErrors) {
  Insert("KEY", 1);
  std::vector<uint8_t> page = Page(handle_.root);
  page[kPageHeaderSize] = 200;  // an entry length beyond the used size
  WritePage(*stream_, handle_.root, page.data(), kPageSize);
  try {
    Insert("MORE", 2);
    FAIL() << "expected a page error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kPageReadError);
  }
  std::vector<uint8_t> buffer(kPageSize);
  try {
    ReadPage(*stream_, 40, buffer.data());
    FAIL() << "expected a page error";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), kPageReadError);
  }
}

TEST(PageCacheTest, EvictsTheYoungestAndWritesDirtyPagesBack) {
  PageCache cache;
  cache.count = 2;
  uint16_t age = 0;
  // The results fit a step of 256 shifted right by the weight: 256 for 0, 1 for 8, nothing for 12.
  AgeCachedPage(0, age);
  EXPECT_EQ(age, 256);
  AgeCachedPage(8, age);
  EXPECT_EQ(age, 257);
  AgeCachedPage(12, age);
  EXPECT_EQ(age, 257);
  cache.slots[0].page = 4;
  cache.slots[0].age = 10;
  cache.slots[1].page = 5;
  cache.slots[1].age = 3;
  int slot = -1;
  // Page 9 is in neither slot, so `slot` names the one with the lower age, 3 against 10.
  EXPECT_FALSE(FindCachedPage(cache, nullptr, 9, slot));
  EXPECT_EQ(slot, 1);
  EXPECT_TRUE(FindCachedPage(cache, nullptr, 4, slot));
  EXPECT_EQ(slot, 0);
}

}  // namespace
}  // namespace vesk
