/*
 * Checks that encoded messages and packed values read back unchanged, and that malformed bytes are
 * refused. The round trips run the writing side against the reading side, so they show that the
 * two agree; the refusal tests feed in byte lists built by hand. Tables of inputs run in loops
 * under SCOPED_TRACE, so a failure tells which input caused it. BSTRs handed out by the reader are
 * freed by the test that asked for them.
 */
#include "platform/com_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ComWireTest, MessageRoundTrip) {
  Message message;
  message.kind = MessageKind::kQuery;
  // The bytes within each number all differ, so a swapped or lost byte changes the value read
  // back.
  message.call_id = 0x01020304;
  message.object_id = 0x1122334455667788ull;
  message.slot = 0xABCD;
  message.logical_thread = 0x0102030405060708ull;
  message.body = {9, 8, 7};
  const std::vector<uint8_t> bytes = EncodeMessage(message);
  ASSERT_EQ(bytes.size(), kMessageHeaderSize + 3);
  const std::optional<Message> parsed = ParseMessage(bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->kind, message.kind);
  EXPECT_EQ(parsed->call_id, message.call_id);
  EXPECT_EQ(parsed->object_id, message.object_id);
  EXPECT_EQ(parsed->slot, message.slot);
  EXPECT_EQ(parsed->logical_thread, message.logical_thread);
  EXPECT_EQ(parsed->body, message.body);

  // The header alone, as a sender writes it before a body it does not copy.
  uint8_t header[kMessageHeaderSize];
  EncodeMessageHeader(message, header);
  EXPECT_TRUE(std::equal(header, header + kMessageHeaderSize, bytes.begin()));
  Message read;
  // A body set beforehand shows that parsing a header leaves it alone.
  read.body = {1};
  ASSERT_TRUE(ParseMessageHeader(header, &read));
  EXPECT_EQ(read.kind, message.kind);
  EXPECT_EQ(read.call_id, message.call_id);
  EXPECT_EQ(read.object_id, message.object_id);
  EXPECT_EQ(read.slot, message.slot);
  EXPECT_EQ(read.logical_thread, message.logical_thread);
  EXPECT_EQ(read.body, MessageBytes{1});
  // One past kQuery, the last valid kind. The kind read earlier must survive the refusal.
  header[0] = 6;
  EXPECT_FALSE(ParseMessageHeader(header, &read));
  EXPECT_EQ(read.kind, message.kind);
}

TEST(ComWireTest, RefusesWhatIsNotAMessage) {
  // Each input breaks one rule. The short header is 22 bytes of 1, a valid kind, so only its size
  // can refuse it; the two bad kinds come in a full 23 bytes, so only the kind can.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"short header", std::vector<uint8_t>(kMessageHeaderSize - 1, 1)},
      {"kind 0", std::vector<uint8_t>(kMessageHeaderSize, 0)},
      {"kind 6", [] {
         std::vector<uint8_t> bytes(kMessageHeaderSize, 0);
         bytes[0] = 6;
         return bytes;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(ParseMessage(c.bytes));
  }
}

TEST(ComWireTest, ValuesRoundTrip) {
  WireWriter writer;
  // Cyrillic letters need both bytes of a character: U+043A travels as 3A 04.
  const std::u16string text = u"кот\u0000cat";
  const GUID guid = MakeGuid("{8E41D0B7-2C5A-4F93-B6E8-1D7F3C9A5B42}");
  writer.PutByte(0xFE);
  writer.PutUint32(0xDEADBEEF);
  writer.PutUint64(42);
  writer.PutGuid(guid);
  writer.PutText(text.data(), static_cast<uint32_t>(text.size()), true);
  writer.PutText(nullptr, 0, false);
  const std::vector<uint8_t> block = {0, 1, 0xFF, 0};
  writer.PutBlock(block.data(), static_cast<uint32_t>(block.size()));
  // The reader keeps a span over the writer's vector, so the writer must outlive it and take no
  // more Puts while it reads.
  WireReader reader(writer.bytes());
  uint8_t byte = 0;
  uint32_t word = 0;
  uint64_t wide = 0;
  GUID read_guid{};
  std::u16string read_text;
  bool present = false;
  EXPECT_TRUE(reader.GetByte(&byte));
  EXPECT_TRUE(reader.GetUint32(&word));
  EXPECT_TRUE(reader.GetUint64(&wide));
  EXPECT_TRUE(reader.GetGuid(&read_guid));
  EXPECT_TRUE(reader.GetText(&read_text, &present));
  EXPECT_TRUE(present);
  EXPECT_EQ(read_text, text);
  EXPECT_TRUE(reader.GetText(&read_text, &present));
  EXPECT_FALSE(present);
  std::vector<uint8_t> read_block;
  EXPECT_TRUE(reader.GetBlock(&read_block));
  EXPECT_EQ(read_block, block);
  // Nothing is left over, so the Gets together took exactly the bytes that the Puts wrote.
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(byte, 0xFE);
  EXPECT_EQ(word, 0xDEADBEEFu);
  EXPECT_EQ(wide, 42u);
  EXPECT_EQ(read_guid, guid);
}

// A text read straight into a BSTR, wherever it starts in the bytes.
TEST(ComWireTest, TextsReadIntoBstrs) {
  const std::u16string text = u"кот\u0000cat";
  // The characters follow a presence byte and a four-byte length, so they start at offset 5 in the
  // first pass and at 6 in the second, covering odd and even starts.
  for (int before = 0; before < 2; ++before) {
    SCOPED_TRACE(before);
    WireWriter writer;
    if (before == 1) writer.PutByte(7);
    writer.PutText(text.data(), static_cast<uint32_t>(text.size()), true);
    writer.PutText(nullptr, 0, false);
    // Present but empty: it must come back as a BSTR of length 0, unlike the null one before it.
    writer.PutText(u"", 0, true);
    WireReader reader(writer.bytes());
    uint8_t byte = 0;
    if (before == 1) {
      EXPECT_TRUE(reader.GetByte(&byte));
    }
    BSTR read = nullptr;
    ASSERT_TRUE(reader.GetBstr(&read));
    EXPECT_EQ(BstrView(read), text);
    SysFreeString(read);
    // Starting from a live string shows that an absent text really sets the pointer to null.
    // GetBstr does not free the old string, so `kept` holds it for that.
    read = SysAllocString(u"left");
    BSTR kept = read;
    EXPECT_TRUE(reader.GetBstr(&read));
    EXPECT_EQ(read, nullptr);
    SysFreeString(kept);
    ASSERT_TRUE(reader.GetBstr(&read));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(SysStringLen(read), 0u);
    SysFreeString(read);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(ComWireTest, TextLengthsAreCheckedAgainstTheBytes) {
  // The last three inputs fail at different reads: two of the four length bytes are there;
  // 0xFFFFFFFF characters are announced but one follows; one character needs two bytes but one is
  // left.
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no presence byte", {}},
      {"presence byte out of range", {2}},
      {"length cut short", {1, 5, 0}},
      {"length past the end", {1, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}},
      {"odd character bytes", {1, 1, 0, 0, 0, 'a'}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WireReader reader(c.bytes);
    std::u16string text;
    bool present = false;
    EXPECT_FALSE(reader.GetText(&text, &present));
    EXPECT_FALSE(reader.ok());
    // A failed reader stays failed.
    uint8_t byte = 0;
    EXPECT_FALSE(reader.GetByte(&byte));
    // Read into a BSTR: refused the same way, with nothing made.
    WireReader bstr_reader(c.bytes);
    // Not null beforehand, so the null seen after the refusal must come from GetBstr; `given`
    // still frees the string.
    BSTR made = SysAllocString(u"x");
    BSTR given = made;
    EXPECT_FALSE(bstr_reader.GetBstr(&made));
    EXPECT_EQ(made, nullptr);
    EXPECT_FALSE(bstr_reader.ok());
    SysFreeString(given);
  }
}

TEST(ComWireTest, BlockLengthsAreCheckedAgainstTheBytes) {
  // In turn: no length at all, half a length, five bytes announced with four there, and the
  // largest length with one byte there.
  const std::vector<std::vector<uint8_t>> cases = {
      {}, {4, 0}, {5, 0, 0, 0, 1, 2, 3, 4}, {0xFF, 0xFF, 0xFF, 0xFF, 1}};
  for (const std::vector<uint8_t>& bytes : cases) {
    SCOPED_TRACE(bytes.size());
    WireReader reader(bytes);
    // A marker value: a refused block must leave the caller's vector as it was.
    std::vector<uint8_t> block = {9};
    EXPECT_FALSE(reader.GetBlock(&block));
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(block, std::vector<uint8_t>{9});
  }
}

}  // namespace
}  // namespace platform
