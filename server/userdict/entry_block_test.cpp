#include "server/userdict/entry_block.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace maravel {
namespace {

TEST(EntryBlockTest, WordsLandInTheirSlots) {
  EntryBlock block;
  block.SetWords({"red", "", std::string(29, 'x')});
  const uint8_t* bytes = block.data();
  EXPECT_EQ(bytes[3], 3);
  EXPECT_EQ(std::memcmp(bytes + 4, "red\0", 4), 0);
  EXPECT_EQ(bytes[4 + 46], 0);  // the empty word
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 4 + 92), 29),
            std::string(29, 'x'));
  EXPECT_EQ(bytes[4 + 92 + 29], 0);  // the zero that ends a 29-byte word
  EXPECT_EQ(block.Word(0), "red");
  EXPECT_EQ(block.Word(1), "");
  EXPECT_EQ(block.Word(2), std::string(29, 'x'));
  // Nothing else was touched.
  for (size_t i = 4 + 92 + 30; i < kEntryBlockSize; ++i) {
    ASSERT_EQ(bytes[i], 0) << "offset " << i;
  }
}

TEST(EntryBlockTest, CodesAndNounTypeSitInTheFirstSlot) {
  EntryBlock block;
  EntryCodes codes;
  codes.SetGrammar(0, 'n');
  codes.SetGrammar(4, 1);
  codes.SetPattern(1, 2, 0x34, 0xE0);
  block.SetCodes(codes);
  block.SetNounType(0xA3);
  const uint8_t* bytes = block.data();
  EXPECT_EQ(bytes[1], 0xA3);
  EXPECT_EQ(bytes[34], 'n');
  EXPECT_EQ(bytes[38], 1);
  EXPECT_EQ(bytes[43], 2);
  EXPECT_EQ(bytes[44], 0x34);
  EXPECT_EQ(bytes[45], 0xE0);
  EXPECT_EQ(block.Codes(), codes);
}

// A block from the server may break the rules this side keeps; reading it
// never leaves the block.
TEST(EntryBlockTest, ReadsStayInsideABadBlock) {
  uint8_t raw[kEntryBlockSize];
  std::memset(raw, 'z', sizeof raw);
  raw[3] = 200;
  const EntryBlock block = EntryBlock::FromBytes(raw);
  EXPECT_EQ(block.WordCount(), 200);
  EXPECT_EQ(block.SlotsInUse(), 8);
  EXPECT_EQ(block.Word(7), std::string(30, 'z'));
}

}  // namespace
}  // namespace maravel
