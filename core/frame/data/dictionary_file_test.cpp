/*
 * Builds small dictionaries byte by byte and checks that opening, looking up, walking, updating
 * and caching give the expected answers, damaged files included. MakeRecord packs an article,
 * MakeIndex places its offset in a hash table, and WriteFile puts both into a TempFolder, from
 * which the code under test opens them by prefix. Found records land in the shared article buffer,
 * so a test that looks words up allocates it first and frees it last. The probe tests skip the
 * files and run on an index filled in memory.
 */
#include "core/frame/data/dictionary_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/hash_key.h"
#include "core/frame/io/char_conversion.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Replaces whatever the path held. The stream closes when the function returns, so the complete
// file is there for the next open.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Owns a folder for one test and removes it with its contents on destruction. It asks gtest for
// the running test's name, so it can be created only while a test is running, as a local or as a
// fixture member.
class TempFolder {
 public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("vesk_dictionary_file_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The seed and test name can repeat from one run to the next, so files left by an interrupted
    // run are cleared before the folder is made.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  // The dictionary prefix "<folder>/<name>".
  Text255 Prefix(const std::string& name) const { return Text255((path_ / name).string()); }

 private:
  fs::path path_;
};

// A record for `key` with one section: translations `words` (Russian, one
// word each), then optionally one group "on" with one translation.
Bytes MakeRecord(const std::string& key, const std::vector<std::string>& words, bool group) {
  Bytes record;
  InitPackedArticle(record, Text255(key));
  std::vector<PackedBlockEntry> blocks;
  for (const std::string& w : words) {
    PackedBlockEntry e;
    e.block.word_count = 1;
    e.block.words[0].text.Assign(w);
    blocks.push_back(e);
  }
  // Blocks are kept in order: translations before the first group block are direct ones, and those
  // after it belong to the group. Two words with the group therefore give three translations in a
  // full walk.
  if (group) {
    PackedBlockEntry g;
    g.kind = kGroupBlock;
    g.block.word_count = 1;
    g.block.words[0].text.Assign("on");
    blocks.push_back(g);
    PackedBlockEntry t;
    t.block.word_count = 1;
    t.block.words[0].text.Assign("\xED\xE0");
    blocks.push_back(t);
  }
  // The function returns a value, so it cannot use an ASSERT macro; a packing failure is recorded
  // and the record is still returned.
  EXPECT_TRUE(PackArticle(record, ArticleWord(), blocks, DictionaryAlphabets{}));
  return record;
}

// An index of `size` slots holding each (key, offset) at its probe place.
Bytes MakeIndex(const std::vector<std::pair<std::string, uint32_t>>& entries, int32_t size) {
  // Zero marks a free slot, so an entry must not encode to zero: a key at offset 0 needs a length
  // of at least 1. There must also be no more entries than slots, or the search for a free one
  // would not end.
  std::vector<int32_t> slots(static_cast<size_t>(size), 0);
  for (const auto& [key, offset] : entries) {
    // The table is hashed by the cp866 form of the key, while the tests pass cp1251.
    Text255 stored = Cp1251To866(Text255(key));
    int32_t s = StartSlotFor(HashKey(stored.view()), size);
    while (slots[static_cast<size_t>(s)] != 0) s = (s + 1) % size;
    // The top byte holds the key length and the lower 24 bits the record's offset: "key" at offset
    // 0 is stored as 0x03000000, at offset 0x100000 as 0x03100000. Offsets must stay below 2^24 or
    // they would spill into the length.
    slots[static_cast<size_t>(s)] = static_cast<int32_t>((stored.size() << 24) | offset);
  }
  Bytes bytes(slots.size() * 4);
  for (size_t i = 0; i < slots.size(); ++i) WriteLe32(&bytes[i * 4], static_cast<uint32_t>(slots[i]));
  return bytes;
}

// Direction 0 gives the ER names and 1 the RE names. A grammar prefix changes the extension of the
// data file, while the index is named .NDH either way.
TEST(DictionaryFileTest, FileNames) {
  struct Case {
    const char* prefix;
    uint8_t direction;
    const char* data;
    const char* index;
  };
  const Case cases[] = {
      {"C:\\DIC\\gen_", 0, "C:\\DIC\\gen_ER.dic", "C:\\DIC\\gen_ER.NDH"},
      {"C:\\DIC\\gen_", 1, "C:\\DIC\\gen_RE.dic", "C:\\DIC\\gen_RE.NDH"},
      {"x\\GRAM_", 0, "x\\GRAM_ER.grd", "x\\GRAM_ER.NDH"},
      {"gram_", 0, "gram_ER.dic", "gram_ER.NDH"},   // five characters: not a grammar prefix
      {"x\\Program_", 0, "x\\Program_ER.grd", "x\\Program_ER.NDH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    Text255 prefix(c.prefix);
    EXPECT_EQ(DictionaryDataName(prefix, c.direction, IsGrammarPrefix(prefix)).view(), c.data);
    EXPECT_EQ(DictionaryIndexName(prefix, c.direction).view(), c.index);
  }
  // The prefix is cut to 255 characters on entry, and appending the suffix must not grow the
  // string past that limit.
  std::string long_prefix(300, 'p');
  EXPECT_EQ(DictionaryIndexName(Text255(long_prefix), 0).size(), 255u);
}

// A prefix that looks like a grammar one prefers the .grd file but must still open when only the
// .dic file is there.
TEST(DictionaryFileTest, GrammarPrefixFallsBackToTheDicFile) {
  TempFolder folder;
  // "Program_" looks like a grammar prefix, but only its .dic file exists.
  Bytes user = MakeRecord("word", {"\xF1\xEB\xEE\xE2\xEE"}, false);
  WriteFile(folder.path() / "Program_ER.dic", user);
  WriteFile(folder.path() / "Program_ER.NDH", MakeIndex({{"word", 0}}, 7));
  // "gram_" with both files: the .grd one is taken.
  WriteFile(folder.path() / "x_gram_ER.grd", MakeRecord("grd", {"\xE0"}, false));
  // The two data files hold different keys at offset 0. The index leads to that offset, so finding
  // "grd" proves that the record came from the .grd file.
  WriteFile(folder.path() / "x_gram_ER.dic", MakeRecord("dic", {"\xE0"}, false));
  WriteFile(folder.path() / "x_gram_ER.NDH", MakeIndex({{"grd", 0}}, 7));
  ASSERT_TRUE(AllocArticleBuffer());
  struct Case {
    std::string name;
    std::string key;
  };
  for (const Case& c : {Case{"Program_", "word"}, Case{"x_gram_", "grd"}}) {
    SCOPED_TRACE(c.name);
    DictionaryFile dictionary;
    ASSERT_EQ(OpenDictionary(dictionary, folder.Prefix(c.name), 0), kOpenOk);
    size_t size = 0;
    EXPECT_EQ(FindWord(dictionary, Text255(c.key), ArticleBuffer(), size), kWordFound);
    CloseDictionary(dictionary);
  }
  FreeArticleBuffer();
}

// Collects the slots a probe visits.
std::vector<int32_t> ProbeOrder(int32_t table_size, uint16_t hash) {
  // Slot i holds i + 1: no slot looks free, so the probe cannot stop early, and value - 1 tells
  // which slot was read.
  HashIndex index;
  index.table_size = table_size;
  // With the copy marked as present the probe needs no index file.
  index.in_memory = true;
  index.copy.resize(static_cast<size_t>(table_size) * 4);
  for (int32_t i = 0; i < table_size; ++i) {
    WriteLe32(&index.copy[static_cast<size_t>(i) * 4], static_cast<uint32_t>(i + 1));
  }
  StartSlot(index, hash);
  std::vector<int32_t> order;
  int32_t value;
  while (ProbeSlots(index, value)) {
    order.push_back(value - 1);
    // Turns a probe that fails to stop into a failed expectation instead of a hanging test.
    if (order.size() > 10u * static_cast<size_t>(table_size)) break;
  }
  return order;
}

// A start at 990 in a table of 1000 gives 10 visits up to the end and then 1000 from slot 0, 1010
// in all. Slots 990 to 999 are read twice because the probe checks for its end by blocks, not by
// slots.
TEST(HashIndexProbeTest, VisitsTheTableInBlocksAndStops) {
  // Start 990 of 1000: 990..999, then blocks of 128 from 0; the last block
  // (896..999) sees 990..999 again; then the probe reports absence.
  std::vector<int32_t> order = ProbeOrder(1000, 990);
  std::vector<int32_t> expected;
  for (int32_t s = 990; s < 1000; ++s) expected.push_back(s);
  for (int32_t s = 0; s < 1000; ++s) expected.push_back(s);
  EXPECT_EQ(order, expected);
}

TEST(HashIndexProbeTest, EveryStartEndsAfterOneCycle) {
  // The sizes lie on both sides of the 128-slot block and include a single-slot table; the starts
  // take in both ends of each table.
  for (int32_t size : {1, 127, 128, 129, 1000}) {
    for (int32_t start : {0, 1, size / 2, size - 1}) {
      SCOPED_TRACE(testing::Message() << "size " << size << " start " << start);
      std::vector<int32_t> order = ProbeOrder(size, static_cast<uint16_t>(start));
      ASSERT_GE(order.size(), static_cast<size_t>(size));
      // Whole blocks are read, so the last one may repeat slots already seen, but by no more than
      // one buffer's worth.
      EXPECT_LE(order.size(), static_cast<size_t>(size) + kProbeBufferSlots);
      std::vector<bool> seen(static_cast<size_t>(size));
      for (int32_t s : order) seen[static_cast<size_t>(s)] = true;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), true), size);
    }
  }
  // An empty table must yield nothing at once, with no remainder taken by a size of zero.
  EXPECT_TRUE(ProbeOrder(0, 5).empty());
}

// Corrupt or unusual files: each look-up gives a clean result.
class CorruptDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocArticleBuffer()); }
  // The dictionaries are closed here, before the fixture's members are destroyed and the folder is
  // removed.
  void TearDown() override {
    CloseDictionarySet(set_);
    FreeArticleBuffer();
  }
  // Opens a set of one dictionary, since the second name is empty and ends the list. Opening
  // resets the set's count without closing anything, so a caller that reuses the set must close it
  // first.
  int Open(const Bytes& data, const Bytes& index) {
    WriteFile(folder_.path() / "d_ER.dic", data);
    WriteFile(folder_.path() / "d_ER.NDH", index);
    Text255 names[kMaxDictionaries];
    names[0] = folder_.Prefix("d_");
    int status = 0;
    OpenDictionarySet(set_, names, 0, status, 0);
    return status;
  }
  // Walks every section and translation of the found article; the number
  // of translations delivered.
  int WalkAll() {
    int n = 0;
    UnpackedBlock source, translation;
    // The section count is one byte, at most 255, so 300 rounds are enough for a stored count and
    // still bound a walk that would not end. The look-up has already entered the first section, so
    // translations are read before the first NextArticle.
    for (int section = 0; section < 300; ++section) {
      while (NextTranslation(set_, source, translation)) ++n;
      if (!NextArticle(set_)) break;
    }
    return n;
  }
  TempFolder folder_;
  DictionarySet set_;
};

// Each case damages one field of a good record or index and states both the look-up result and how
// many translations a walk still delivers. The good record has two direct translations and one in
// a group, hence 3.
TEST_F(CorruptDictionaryTest, Table) {
  Bytes good = MakeRecord("key", {"\xE0", "\xE1"}, true);
  // Returns a changed copy, so the cases do not affect one another. The offset plus the number of
  // bytes must stay inside the record.
  auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
    Bytes r = good;
    size_t i = at;
    for (uint8_t b : bytes) r[i++] = b;
    return r;
  };
  // The first section follows the four header bytes and the three letters of "key", so its length
  // field is at offset 7. Byte 2 of the header is the section count.
  const size_t section = 4 + 3;
  // Claims three sections where one is stored. The walk delivers the first, then finds fewer than
  // two bytes left for the next length field and ends.
  Bytes three_sections = with(2, {3});
  Bytes no_section = with(2, {0});
  Bytes no_end_mark = good;
  // From the first translation's text on, every nibble is a letter.
  for (size_t i = section + 6 + 1 + 1; i < no_end_mark.size(); ++i) no_end_mark[i] = 0xEE;
  Bytes many_in_group = good;
  // The group's count byte: before its block (flag, "on", attributes) and its
  // translation (flag, "на", attributes), 4 bytes each.
  many_in_group[many_in_group.size() - 9] = 9;
  Bytes negative = good;
  // Stores the body length with its sign reversed. The length does not count its own two bytes,
  // hence the size minus 2.
  WriteLe16(negative.data(), static_cast<uint16_t>(-static_cast<int>(good.size() - 2)));
  // Offset 11 holds the count of direct translations. With 200 claimed, the walk runs on into
  // bytes meant for other fields, so the exact number delivered is left open and only the upper
  // bound is checked.
  Bytes many_direct = with(section + 4, {200});
  Bytes index = MakeIndex({{"key", 0}}, 11);
  Bytes full_index(11 * 4);
  // Every slot claims a key of length 3 at offset 0, so each one passes the length test and leads
  // to the record of "kez". With no free slot to stop at, the look-up must end after one cycle.
  for (size_t i = 0; i < 11; ++i) WriteLe32(&full_index[i * 4], (3u << 24) | 0);
  Bytes other_key = MakeRecord("kez", {"\xE0"}, false);
  // One byte more than 11 slots: the incomplete slot at the end is ignored and the key is still
  // found.
  Bytes odd_size_index = index;
  odd_size_index.push_back(0x55);

  struct Case {
    const char* name;
    Bytes data;
    Bytes index;
    int look_up;
    int translations;  // delivered by a full walk after a found look-up; -1: any
  };
  const Case cases[] = {
      {"good", good, index, kLookUpFound, 3},
      {"zero-size index", good, {}, kLookUpNotFound, 0},
      {"freshly created: both files empty", {}, {}, kLookUpNotFound, 0},
      {"index of 3 bytes", good, {0, 0, 0}, kLookUpNotFound, 0},
      {"index size not a multiple of 4", good, odd_size_index, kLookUpFound, 3},
      {"full index of other keys", other_key, full_index, kLookUpNotFound, 0},
      {"truncated data file", Bytes(good.begin(), good.begin() + 12), index, kLookUpReadFailure, 0},
      {"empty data file", {}, index, kLookUpNotFound, 0},
      {"length beyond the buffer", with(0, {0x30, 0x75}), index, kLookUpReadFailure, 0},
      {"length below the header", with(0, {0x01, 0x00}), index, kLookUpReadFailure, 0},
      {"negative length is read as its absolute value", negative, index, kLookUpFound, 3},
      {"no homonym section", no_section, index, kLookUpReadFailure, 0},
      {"more sections than stored", three_sections, index, kLookUpFound, 3},
      {"section length beyond the record", with(section, {0xF0, 0x00}), index, kLookUpReadFailure, 0},
      {"letter stream without end mark", no_end_mark, index, kLookUpFound, 0},
      {"group count above its translations", many_in_group, index, kLookUpFound, 3},
      {"direct count above its translations", many_direct, index, kLookUpFound, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closes the previous case's dictionary before its files are rewritten and before the set's
    // count is reset.
    CloseDictionarySet(set_);
    ASSERT_EQ(Open(c.data, c.index), kOpenOk);
    ASSERT_EQ(set_.count, 1);
    EXPECT_EQ(LookUpWord(set_, Text255("key"), 1), c.look_up);
    if (c.look_up != kLookUpFound) continue;
    int walked = WalkAll();
    if (c.translations >= 0) {
      EXPECT_EQ(walked, c.translations);
    }
    // No case claims more than 200 translations, the count set in the direct-count case, so a
    // longer walk would mean that the counter is not respected.
    EXPECT_LE(walked, 200);
  }
}

// A slot whose offset lies beyond the data is treated as a mismatch, not as a read failure, so the
// probe goes on to the good slot behind it.
TEST_F(CorruptDictionaryTest, SlotPointingPastTheFileIsSkipped) {
  Bytes good = MakeRecord("key", {"\xE0"}, false);
  // Two slots for keys of length 3: the first points far past the file.
  Bytes index = MakeIndex({{"key", 0x100000}, {"key", 0}}, 11);
  ASSERT_EQ(Open(good, index), kOpenOk);
  EXPECT_EQ(LookUpWord(set_, Text255("key"), 1), kLookUpFound);
  EXPECT_EQ(WalkAll(), 1);
}

// Fills a seven-slot table with seven keys through the update functions, then reopens the files
// for reading to prove that both the records and the slots reached the disk.
TEST(DictionaryUpdateTest, AppendInsertAndWriteBack) {
  TempFolder folder;
  WriteFile(folder.path() / "u_ER.dic", {});
  WriteFile(folder.path() / "u_ER.NDH", Bytes(7 * 4, 0));
  ASSERT_TRUE(AllocArticleBuffer());
  {
    DictionaryFile file;
    ASSERT_EQ(OpenDictionaryFile(file, folder.Prefix("u_"), 0, kFileModeUpdateDenyWrite), kOpenOk);
    ASSERT_EQ(OpenHashIndexForUpdate(file.index, folder.Prefix("u_"), 0, file.data.get()), kOpenOk);
    for (const char* key : {"one", "two", "six", "ten", "new", "old", "big"}) {
      SCOPED_TRACE(key);
      Bytes record = MakeRecord(key, {"\xE0"}, false);
      int32_t offset = AppendArticle(*file.data, record);
      ASSERT_GE(offset, 0);
      // The slot stores the offset returned by the append, so the record has to be written before
      // its key is inserted.
      EXPECT_TRUE(InsertArticle(file.index, Text255(key), offset));
    }
    // The table is full now.
    EXPECT_FALSE(InsertArticle(file.index, Text255("more"), 0));
    // The index was opened with a pointer to the data stream, so it is closed while that stream
    // still exists.
    CloseHashIndexForUpdate(file.index);
    CloseDictionaryFile(file);
  }
  DictionaryFile reopened;
  ASSERT_EQ(OpenDictionary(reopened, folder.Prefix("u_"), 0), kOpenOk);
  for (const char* key : {"one", "big", "ten"}) {
    SCOPED_TRACE(key);
    size_t size = 0;
    EXPECT_EQ(FindWord(reopened, Text255(key), ArticleBuffer(), size), kWordFound);
    // The key's letters start at byte 4 of the record, after the length, the section count and the
    // key length.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ArticleBuffer()) + 4, 3), key);
  }
  size_t size = 0;
  // The table has no free slot, so absence can be reported only after the probe has gone all the
  // way round.
  EXPECT_EQ(FindWord(reopened, Text255("zzz"), ArticleBuffer(), size), kWordNotFound);
  CloseDictionary(reopened);
  FreeArticleBuffer();
}

// When neither the index nor the data file could be copied into memory,
// the probe reads the index file and the records come from the data file.
TEST(HashIndexOnFileTest, LooksUpWithoutCopies) {
  const std::string prefix = std::string(VESK_BIN_DIR) + "/testdata/frame_data/first_";
  ASSERT_TRUE(AllocArticleBuffer());
  DictionaryFile dictionary;
  ASSERT_EQ(OpenDictionary(dictionary, Text255(prefix), 0), kOpenOk);
  HashIndex& index = dictionary.index;
  ASSERT_TRUE(index.in_memory);
  // Swapping with an empty temporary releases the copy's memory, so a probe that still used the
  // copy could not succeed by accident.
  FileContents().swap(index.copy);
  index.in_memory = false;
  index.file = NewFileStream(DictionaryIndexName(Text255(prefix), 0), kFileModeReadDenyNone);
  ASSERT_TRUE(index.file && index.file->status() == kStreamOk);
  FileContents().swap(index.data_copy);
  index.data_in_memory = false;

  struct Case {
    const char* key;
    int result;
  };
  // "stone" is asked again after a miss, to show that the position left in the streams by earlier
  // look-ups does not affect the next one.
  for (const Case& c : {Case{"stone", kWordFound}, Case{"shared", kWordFound},
                        Case{"absent", kWordNotFound}, Case{"stone", kWordFound}}) {
    SCOPED_TRACE(c.key);
    size_t size = 0;
    ASSERT_EQ(FindWord(dictionary, Text255(c.key), ArticleBuffer(), size), c.result);
    if (c.result != kWordFound) continue;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ArticleBuffer()) + 4, ArticleBuffer()[3]), c.key);
    // The reported size covers the whole record, including the two length bytes that the stored
    // length leaves out.
    EXPECT_EQ(ReadLe16(ArticleBuffer()) + 2u, size);
  }
  CloseDictionary(dictionary);
  FreeArticleBuffer();
}

// A dictionary held in memory answers repeated keys from its cache: the same
// result and the same record bytes as the first look-up, whatever the
// buffer held in between; answers stay right when the cache passes its
// bounds, and a reopened dictionary answers from its new files.
class ArticleCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AllocArticleBuffer()); }
  void TearDown() override {
    CloseDictionary(dictionary_);
    FreeArticleBuffer();
  }
  // Writes a dictionary of `keys` (key i translated by a word of i + 1
  // letters) and opens it.
  void Write(const std::vector<std::string>& keys) {
    Bytes data;
    std::vector<std::pair<std::string, uint32_t>> entries;
    for (size_t i = 0; i < keys.size(); ++i) {
      // The offset is the data size before the record is appended, which is where the record will
      // start.
      entries.emplace_back(keys[i], static_cast<uint32_t>(data.size()));
      // Translation lengths cycle from 1 to 20 and every third key gets a group, so neighbouring
      // records differ in size and a mixed-up cached record shows.
      Bytes record = MakeRecord(keys[i], {std::string(i % 20 + 1, '\xE0')}, i % 3 == 0);
      data.insert(data.end(), record.begin(), record.end());
    }
    CloseDictionary(dictionary_);
    WriteFile(folder_.path() / "c_ER.dic", data);
    WriteFile(folder_.path() / "c_ER.NDH",
              MakeIndex(entries, static_cast<int32_t>(2 * keys.size() + 11)));
    ASSERT_EQ(OpenDictionary(dictionary_, folder_.Prefix("c_"), 0), kOpenOk);
    // Without both copies in memory the tests below would pass without exercising the cache.
    ASSERT_TRUE(dictionary_.index.in_memory && dictionary_.index.data_in_memory);
  }
  // The result of FindWord and the record it left, after spoiling the buffer.
  std::pair<int, Bytes> Find(const std::string& key) {
    // Overwrites the earlier answer, so a cached result passes only if the record is really copied
    // into the buffer again. A miss leaves the size at 0 and gives an empty record.
    std::fill(ArticleBuffer(), ArticleBuffer() + kArticleBufferSize, 0x5A);
    size_t size = 0;
    int result = FindWord(dictionary_, Text255(key), ArticleBuffer(), size);
    return {result, Bytes(ArticleBuffer(), ArticleBuffer() + size)};
  }

  TempFolder folder_;
  DictionaryFile dictionary_;
};

// Covers present keys, a prefix of a present key, the empty key and a key that differs only in
// case.
TEST_F(ArticleCacheTest, RepeatedKeysGiveTheSameAnswer) {
  Write({"stone", "shared", "a", "stones"});
  struct Case {
    const char* key;
    int result;
  };
  const Case cases[] = {{"stone", kWordFound},     {"shared", kWordFound}, {"a", kWordFound},
                        {"stones", kWordFound},    {"ston", kWordNotFound}, {"", kWordNotFound},
                        {"Stone", kWordNotFound}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto first = Find(c.key);
    ASSERT_EQ(first.first, c.result);
    if (c.result == kWordFound) {
      ASSERT_GE(first.second.size(), 4u);
      EXPECT_EQ(std::string(first.second.begin() + 4, first.second.begin() + 4 + first.second[3]),
                c.key);
    } else {
      EXPECT_TRUE(first.second.empty());
    }
    for (int again = 0; again < 2; ++again) EXPECT_EQ(Find(c.key), first);
  }
  // Seven distinct keys leave seven entries: misses are cached as well as hits, and the repeats
  // add none.
  EXPECT_EQ(dictionary_.index.cache.count, std::size(cases));
}

TEST_F(ArticleCacheTest, AnswersStayRightPastTheBounds) {
  std::vector<std::string> keys;
  // 500 keys more than the cache may hold, so one pass over all of them exceeds its entry limit.
  for (size_t i = 0; i < ArticleCache::kMaxEntries + 500; ++i) keys.push_back("w" + std::to_string(i));
  Write(keys);
  // The second round asks for the same keys once the limit has been passed. Each hit is paired
  // with a miss, so both kinds of answer go through the full cache.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < keys.size(); i += 7) {
      auto [result, record] = Find(keys[i]);
      ASSERT_EQ(result, kWordFound) << keys[i];
      ASSERT_EQ(std::string(record.begin() + 4, record.begin() + 4 + record[3]), keys[i]);
      ASSERT_EQ(Find("x" + keys[i]).first, kWordNotFound);
    }
    for (const std::string& key : keys) ASSERT_EQ(Find(key).first, kWordFound) << key;
  }
  EXPECT_LE(dictionary_.index.cache.count, ArticleCache::kMaxEntries);
  EXPECT_LE(dictionary_.index.cache.bytes.size(), ArticleCache::kMaxBytes);
}

// "stone" goes from found to absent and "moss" from absent to found. An answer cached before the
// reopening would be wrong for either key.
TEST_F(ArticleCacheTest, ReopenedDictionaryAnswersFromItsNewFiles) {
  Write({"stone", "shared"});
  EXPECT_EQ(Find("stone").first, kWordFound);
  EXPECT_EQ(Find("moss").first, kWordNotFound);
  Write({"moss", "shared", "rock"});
  EXPECT_EQ(Find("stone").first, kWordNotFound);
  auto moss = Find("moss");
  ASSERT_EQ(moss.first, kWordFound);
  EXPECT_EQ(std::string(moss.second.begin() + 4, moss.second.begin() + 8), "moss");
}

}  // namespace
}  // namespace vesk
