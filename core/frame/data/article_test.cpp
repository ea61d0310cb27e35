/*
 * Pins the packed article format down from three sides: exact bytes for small blocks, packing
 * followed by unpacking over the accepted characters, and input that either direction must refuse.
 * Texts are given as cp1251 bytes, while packed bytes hold letter nibbles or cp866. The
 * hand-written bytes matter because a change made alike to packing and unpacking would still pass
 * the round trip. The last test joins blocks into a whole record and reads back the start of its
 * section.
 */
#include "core/frame/data/article.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

using Bytes = std::vector<uint8_t>;

// Everything but the text stays zero, so such a block packs to a flag byte, the letter nibbles and
// a single zero attribute byte.
ArticleBlock OneWordBlock(std::string_view text) {
  ArticleBlock block;
  block.word_count = 1;
  block.words[0].text.Assign(text);
  return block;
}

Bytes Pack(bool english, uint8_t kind, const ArticleBlock& block) {
  Bytes out;
  // This cannot be ASSERT_TRUE: a fatal gtest assertion returns without a value, which a function
  // returning Bytes does not allow. After a refusal the empty result also fails the caller's
  // comparison.
  EXPECT_TRUE(PackTranslation(english, kind, block, out));
  return out;
}

TEST(ArticlePackingTest, GoldenBytesOfWordTexts) {
  struct Case {
    const char* name;
    bool english;
    std::string text;
    Bytes bytes;  // flag byte, letter nibbles, attribute flag byte
  };
  // Flag 0x10 means one word of kind 2: bits 0-2 hold the word count minus 1, bits 3-4 the kind.
  // Nibbles run from the high half to the low half, and an odd number of them is padded with 0, as
  // in 0x70.
  const Case cases[] = {
      // s t o n e end: 8 D 9 A F 7
      {"stone", true, "stone", {0x10, 0x8D, 0x9A, 0xF7, 0x00}},
      // Capital A has no letter code: 0, 0, 4, 1, then the end mark and padding.
      {"escaped capital", true, "A", {0x10, 0x00, 0x41, 0x70, 0x00}},
      // Second-level English letters: k = 0 8, y = 0 B.
      {"second level", true, "ky", {0x10, 0x08, 0x0B, 0x70, 0x00}},
      // к а м е н ь: 3 C 1 E D, ь = 0 7, end 7.
      {"russian", false, "\xEA\xE0\xEC\xE5\xED\xFC", {0x10, 0x3C, 0x1E, 0xD0, 0x77, 0x00}},
      // й has no letter code: its cp866 byte 0xA9 is escaped.
      {"escaped russian", false, "\xE9", {0x10, 0x00, 0xA9, 0x70, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Pack(c.english, kTranslationBlock, OneWordBlock(c.text)), c.bytes);
  }
}

TEST(ArticlePackingTest, AttributesHeaderAndCodesArePacked) {
  ArticleBlock block = OneWordBlock("a");
  block.attributes[1] = 'n';
  block.words[0].attributes[0] = 'n';
  block.words[0].attributes[2] = 'a';
  // The digit 1 is written as \x31 because "\xE01" would be read as one overlong hex escape.
  block.words[0].code1 = "\xE0\x31";  // "а1"
  Bytes packed = Pack(true, kAlternativeBlock, block);
  // Flag: 1 word, kind 3, header byte 2 present (bit 6). Word "a" = E 7.
  // Attribute flags: bytes 1 and 3 (bits 0, 2) and code 1 (bit 6); code in cp866.
  EXPECT_EQ(packed, (Bytes{0x58, 'n', 0xE7, 0x45, 'n', 'a', 0xA0, 0x31}));
}

TEST(ArticlePackingTest, PackAndUnpackAreExactInverses) {
  // Every character the packing accepts, in each letter table and block kind.
  std::string all;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int ch = 0; ch < 256; ++ch) {
    if (IsPackableTextChar(static_cast<uint8_t>(ch))) all.push_back(static_cast<char>(ch));
  }
  for (uint8_t kind : {kGroupBlock, kTranslationBlock, kAlternativeBlock}) {
    // The source and target sides get opposite alphabets, and the pair is then swapped, so each
    // kind runs through both the English and the Russian letter table.
    for (const DictionaryAlphabets alphabets : {DictionaryAlphabets{true, false}, DictionaryAlphabets{false, true}}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " latin source " << alphabets.latin_source);
      // Each block takes the next 29 characters, the longest text a word holds. With 94 ASCII
      // characters and 64 Cyrillic letters that makes five full blocks and a last one of 13.
      for (size_t start = 0; start < all.size(); start += kMaxWordText) {
        ArticleBlock block;
        block.word_count = 2;
        block.words[0].text.Assign(std::string_view(all).substr(start, kMaxWordText));
        // Only the second word has attributes. As the attribute parts follow all the word texts, a
        // part credited to the wrong word would show up here.
        block.words[1].text.Assign("x");
        block.words[1].attributes[4] = 'm';
        block.words[1].code2 = "4\xE1";
        Bytes packed;
        ASSERT_TRUE(PackTranslation(UsesEnglishLetters(alphabets, kind), kind, block, packed));
        ArticleWalk walk;
        walk.alphabets = alphabets;
        UnpackedBlock out;
        out.block.words[0].text.Assign("head");
        size_t end = UnpackBlock(walk, packed, 0, packed.size(), out,
                                 kind == kGroupBlock ? kUnpackGroup : kUnpackTranslation);
        // The returned offset must be the packed size: a walk over an article finds the next block
        // by it.
        ASSERT_EQ(end, packed.size());
        size_t first = kind == kGroupBlock ? 1 : 0;
        // A group's own words start at index 1, behind the headword. The count of 3 comes from the
        // block alone, since word_count was still 0 before the call.
        ASSERT_EQ(out.block.word_count, first + 2);
        EXPECT_EQ(out.block.words[first].text, block.words[0].text);
        EXPECT_EQ(out.block.words[first + 1].text.view(), "x");
        EXPECT_EQ(out.block.words[first + 1].attributes[4], 'm');
        EXPECT_EQ(out.block.words[first + 1].code2.view(), "4\xE1");
        if (kind == kGroupBlock) {
          EXPECT_EQ(out.block.words[0].text.view(), "head");
        }
      }
    }
  }
}

TEST(ArticlePackingTest, RefusesWhatCouldNotComeBackUnchanged) {
  struct Case {
    const char* name;
    std::string text;
    std::string code;
  };
  // The code row with 0xF0 is about storage: that letter is 0xE0 in cp866, and high code bytes
  // such as 0xE1 are read back unchanged, so it would return as a different letter. The
  // one-character code fails because a code is either empty or two characters long.
  const Case cases[] = {
      {"blank inside a word", "a b", ""},
      {"control character", "a\x01", ""},
      {"yo (cp866 cannot hold it)", "\xB8", ""},
      {"cp1251 symbol", "\x97", ""},
      {"empty word", "", ""},
      {"code with a letter beyond п", "a", "\xF0\x31"},
      {"one-character code", "a", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArticleBlock block = OneWordBlock(c.text);
    block.words[0].code1.Assign(c.code);
    Bytes out;
    EXPECT_FALSE(PackTranslation(false, kTranslationBlock, block, out));
    EXPECT_TRUE(out.empty());
  }
  ArticleBlock group;
  // Unpacking puts a group's words behind the headword, so 8 of them would need 9 places. The same
  // block passes as a translation, which has no headword in front.
  group.word_count = 8;
  for (auto& w : group.words) w.text.Assign("a");
  Bytes out;
  EXPECT_FALSE(PackTranslation(true, kGroupBlock, group, out)) << "8 words leave no room for the headword";
  EXPECT_TRUE(PackTranslation(true, kTranslationBlock, group, out));
}

TEST(ArticleUnpackingTest, GroupBlockKeepsTheHeadword) {
  // Flag 0x09: 2 own words (bits 0-2 = 1), kind 1, no header bytes; words
  // "a" and "s".
  Bytes bytes = {0x09, 0xE7, 0x87, 0x00, 0x00};
  ArticleWalk walk;
  UnpackedBlock out;
  // The headword is in place before the call, as it would be after a section's start was read. The
  // two words of the group go to indices 1 and 2, giving a count of 3.
  out.block.word_count = 1;
  out.block.words[0].text.Assign("stone");
  ASSERT_EQ(UnpackBlock(walk, bytes, 0, bytes.size(), out, kUnpackGroup), bytes.size());
  EXPECT_EQ(out.block.word_count, 3);
  EXPECT_EQ(out.block.words[0].text.view(), "stone");
  EXPECT_EQ(out.block.words[1].text.view(), "a");
  EXPECT_EQ(out.block.words[2].text.view(), "s");
}

TEST(ArticleUnpackingTest, StoredCodeBytesGetTheirCyrillicBit) {
  // One word "a" whose first code is stored as 0xA0 0xE1.
  Bytes bytes = {0x10, 0xE7, 0x40, 0xA0, 0xE1};
  ArticleWalk walk;
  UnpackedBlock out;
  // 0xA0 comes out as 0xE0 and 0xE1 as itself, which is what setting bit 0x40 does to each of
  // them.
  ASSERT_EQ(UnpackBlock(walk, bytes, 0, bytes.size(), out, kUnpackTranslation), bytes.size());
  EXPECT_EQ(out.block.words[0].code1.view(), "\xE0\xE1");
}

TEST(ArticleUnpackingTest, TranslationNumbersSkipAlternatives) {
  Bytes bytes;
  for (uint8_t kind : {kTranslationBlock, kAlternativeBlock, kTranslationBlock}) {
    ASSERT_TRUE(PackTranslation(false, kind, OneWordBlock("\xE0"), bytes));
  }
  // One walk serves all three calls while the destination is new each time, so the numbers can
  // only come from the walk's counter. The alternative repeats number 1 and the next translation
  // gets 2.
  ArticleWalk walk;
  std::vector<int> numbers;
  size_t pos = 0;
  while (pos < bytes.size()) {
    UnpackedBlock out;
    pos = UnpackBlock(walk, bytes, pos, bytes.size(), out, kUnpackTranslation);
    ASSERT_NE(pos, kBadArticle);
    numbers.push_back(out.translation_number);
  }
  EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2}));
}

TEST(ArticleUnpackingTest, MalformedBlocksAreReportedNotFollowed) {
  Bytes long_word = {0x10};
  // Each 0xEE byte is two letters, so 15 of them make 30, one more than a word can hold. The end
  // mark and the attribute byte follow correctly, which leaves the length as the only reason to
  // refuse.
  for (int i = 0; i < 15; ++i) long_word.push_back(0xEE);  // 30 letters "a"
  long_word.push_back(0x70);
  long_word.push_back(0x00);
  struct Case {
    const char* name;
    Bytes bytes;
    int mode;
  };
  // The short rows promise more than they hold: 0x3F announces six attribute bytes and two follow,
  // 0x40 announces a two-byte code and one follows, and 0xF0 announces three header bytes with
  // none behind it. The group flag 0x0F stands for 8 own words, which with the headword would be
  // 9.
  const Case cases[] = {
      {"no end mark", {0x10, 0xEE, 0xEE}, kUnpackTranslation},
      {"word of 30 letters", long_word, kUnpackTranslation},
      {"group of 8 own words", {0x0F, 0xE7, 0xE7, 0xE7, 0xE7, 0, 0, 0, 0, 0, 0, 0, 0}, kUnpackGroup},
      {"missing attribute part", {0x10, 0xE7}, kUnpackTranslation},
      {"attribute bytes cut short", {0x10, 0xE7, 0x3F, 'v', '0'}, kUnpackTranslation},
      {"code cut short", {0x10, 0xE7, 0x40, '3'}, kUnpackTranslation},
      {"header byte missing", {0xF0}, kUnpackTranslation},
      {"escape giving a control character", {0x10, 0x00, 0xF0, 0x70, 0x00}, kUnpackTranslation},
      {"headword part too short", {0x05, 0x00, 0x00, 0x00}, kUnpackHeadword},
      {"empty", {}, kUnpackTranslation},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArticleWalk walk;
    UnpackedBlock out;
    out.block.word_count = 1;
    EXPECT_EQ(UnpackBlock(walk, c.bytes, 0, c.bytes.size(), out, c.mode), kBadArticle);
  }
  // The end given is respected even when the buffer goes on.
  Bytes stone = {0x10, 0x8D, 0x9A, 0xF7, 0x00};
  ArticleWalk walk;
  UnpackedBlock out;
  // With the end at 3 the letters s, t, o, n are readable, but the byte 0xF7 with the end mark is
  // not.
  EXPECT_EQ(UnpackBlock(walk, stone, 0, 3, out, kUnpackTranslation), kBadArticle);
}

TEST(PackedArticleTest, SectionLayoutAndWalk) {
  Bytes record;
  InitPackedArticle(record, Text255("key"));
  ASSERT_EQ(record, (Bytes{5, 0, 0, 3, 'k', 'e', 'y'}));
  ArticleWord head;
  head.attributes[0] = 'n';
  // An entry's kind is a translation unless set. The entry before the group block therefore counts
  // as a direct translation, and the two after it belong to the group.
  std::vector<PackedBlockEntry> blocks(4);
  blocks[0].block = OneWordBlock("\xE0");           // direct translation
  blocks[1].kind = kGroupBlock;
  blocks[1].block = OneWordBlock("on");
  blocks[2].block = OneWordBlock("\xE1");
  blocks[3].block = OneWordBlock("\xE2");
  ASSERT_TRUE(PackArticle(record, head, blocks, DictionaryAlphabets{}));
  EXPECT_EQ(record[2], 1);
  EXPECT_EQ(ReadLe16(record.data()) + 2u, record.size());
  // The key record is 4 + 3 = 7 bytes long, so the first section starts at offset 7.
  size_t section = 7;
  EXPECT_EQ(ReadLe16(&record[section]) + 2u, record.size() - section);
  EXPECT_EQ(record[section + 4], 1) << "direct translations";
  EXPECT_EQ(record[section + 5], 1) << "groups";

  ArticleWalk walk;
  UnpackedBlock block;
  size_t pos = UnpackBlock(walk, record, section, record.size(), block, kUnpackHeadword);
  ASSERT_NE(pos, kBadArticle);
  // After the headword the walk is set for the direct translations, of which there is one; the
  // group's two are not counted yet.
  EXPECT_EQ(walk.translations_left, 1);
  EXPECT_EQ(walk.group_count, 1);
  EXPECT_EQ(block.block.words[0].attributes[0], 'n');

  // A record that would pass the buffer is refused whole.
  Bytes big;
  InitPackedArticle(big, Text255("k"));
  // There are 12 groups of 99 translations, which keeps the counts below 255. A translation of 8
  // three-letter words takes at least 1 + 8 * 2 + 8 = 25 bytes, so the 1188 of them would need
  // 29700 bytes and the fill limit has to stop the packing.
  std::vector<PackedBlockEntry> many(1200);
  for (size_t i = 0; i < many.size(); ++i) {
    PackedBlockEntry& e = many[i];
    e.kind = i % 100 == 0 ? kGroupBlock : kTranslationBlock;
    e.block.word_count = e.kind == kGroupBlock ? 1 : 8;
    for (auto& w : e.block.words) w.text.Assign(e.kind == kGroupBlock ? "g" : "\xF4\xF4\xF4");
  }
  // The copy is taken while the record holds only its key, so the refusal tested below is due to
  // the one-character code in the headword and not to a full record.
  Bytes before = big;
  EXPECT_TRUE(PackArticle(big, head, many, DictionaryAlphabets{}));
  EXPECT_LE(big.size(), kArticleBufferSize) << "packing stops adding blocks at the fill limit";
  ArticleWord bad_head;
  bad_head.code1.Assign("1");
  EXPECT_FALSE(PackArticle(before, bad_head, blocks, DictionaryAlphabets{}));
}

}  // namespace
}  // namespace vesk
