/*
 * Checks the coders between grammar names and code bytes, and the storing of inflection pattern
 * codes inside the 12 code bytes. The first two tests walk tables of cases: one runs each row in
 * both directions, the other only decodes, because several bytes can read as one name. The
 * remaining tests cover names without a code and the three bytes of each pattern slot, including
 * empty, overlong and foreign lengths. Each test builds its own data, so they share no state and
 * can run in any order.
 */
#include "server/userdict/entry_codes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace maravel {
namespace {

// One row of the round-trip table. The function members let coders for different grammar fields
// sit in one list, since all of them share the same two signatures; `coder` is only a label for
// failure messages.
struct CoderCase {
  const char* coder;
  std::function<uint8_t(std::u16string_view)> encode;
  std::function<std::u16string(uint8_t)> decode;
  std::u16string name;
  uint8_t code;
};

// Every name of every coder goes to its byte and comes back.
TEST(EntryCodesTest, EveryNameRoundTrips) {
  // A byte has a meaning only together with its coder: 't' is Article, transitive or Time, and 'd'
  // is Adverb, AuxiliaryDo or Quantity. So each row carries its own pair of functions. In the rows
  // with code 0 (Masculine as an index, Simple, AttributeType_Adjective) the encode check alone
  // could not tell the name from an unknown one; the decode check is what pins them down.
  const std::vector<CoderCase> cases = {
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Adjective", 'a'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Adverb", 'd'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Noun", 'n'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Verb", 'v'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Preposition", 'p'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Article", 't'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Conjunction", '2'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Interjection", '6'},
      {"pos", PartOfSpeechCode, PartOfSpeechName, u"Participle", 'r'},
      {"gender", GenderCode, GenderName, u"Masculine", '1'},
      {"gender", GenderCode, GenderName, u"Plural", '2'},
      {"gender", GenderCode, GenderName, u"Feminine", '3'},
      {"gender", GenderCode, GenderName, u"Neuter", '4'},
      {"index", GenderIndex, GenderIndexName, u"Masculine", 0},
      {"index", GenderIndex, GenderIndexName, u"Plural", 1},
      {"index", GenderIndex, GenderIndexName, u"Feminine", 2},
      {"index", GenderIndex, GenderIndexName, u"Neuter", 3},
      {"requires", RequiresCode, RequiresName, u"RequiresNominative", '1'},
      {"requires", RequiresCode, RequiresName, u"RequiresGenitive", '2'},
      {"requires", RequiresCode, RequiresName, u"RequiresDative", '3'},
      {"requires", RequiresCode, RequiresName, u"RequiresAccusative", '4'},
      {"requires", RequiresCode, RequiresName, u"RequiresInstrumental", '5'},
      {"requires", RequiresCode, RequiresName, u"RequiresPrepositional", '6'},
      {"requires", RequiresCode, RequiresName,
       u"RequiresDativeAnimateAccusativeInanimate", '7'},
      {"aspect", VerbAspectCode, VerbAspectName, u"imperfect infinitive/present", '0'},
      {"aspect", VerbAspectCode, VerbAspectName, u"imperfect past", '2'},
      {"aspect", VerbAspectCode, VerbAspectName, u"perfect infinitive/present", '3'},
      {"aspect", VerbAspectCode, VerbAspectName, u"perfect past", '4'},
      {"aspect", VerbAspectCode, VerbAspectName, u"transitive", 't'},
      {"aspect", VerbAspectCode, VerbAspectName, u"reflexive", 's'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"Simple", 0},
      {"verbtype", VerbTypeCode, VerbTypeName, u"Modal", 'm'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"AuxiliaryHave", 'h'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"AuxiliaryIs", 'i'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"AuxiliaryDo", 'd'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"AuxiliaryBeen", 'b'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_AuxiliaryZijn", 's'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_AuxiliaryWorden", 'w'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_AuxiliaryOther", 'a'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_RequiresHebben", 'H'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_RequiresZijn", 'S'},
      {"verbtype", VerbTypeCode, VerbTypeName, u"VerbType_RequiresHebbenAndZijn", '&'},
      {"attribute", AttributeTypeCode, AttributeTypeName, u"AttributeType_Adjective", 0},
      {"attribute", AttributeTypeCode, AttributeTypeName, u"AttributeType_Possesive", 1},
      {"attribute", AttributeTypeCode, AttributeTypeName, u"AttributeType_Numeral", 2},
      {"nountype", NounTypeCode, NounTypeName, u"Geography", 0xA3},
      {"nountype", NounTypeCode, NounTypeName, u"Time", 't'},
      {"nountype", NounTypeCode, NounTypeName, u"Quantity", 'd'},
      {"nountype", NounTypeCode, NounTypeName, u"Nationality", 'l'},
      {"nountype", NounTypeCode, NounTypeName, u"Name", 'n'},
      {"nountype", NounTypeCode, NounTypeName, u"Profession", 'p'},
  };
  for (const CoderCase& c : cases) {
    // All rows share the two expectations below, so the trace names the failing one. The code is
    // promoted to int and printed in decimal: the row for Adjective shows as "pos 97", not "pos
    // a".
    SCOPED_TRACE(std::string(c.coder) + " " + std::to_string(c.code));
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every row that fails.
    EXPECT_EQ(c.encode(c.name), c.code);
    EXPECT_EQ(c.decode(c.code), c.name);
  }
}

// A row without an encoder, because these readings do not reverse: 'a', 'g' and 'l' all read as
// RequiresGenitive, while RequiresCode writes '2' for that name.
struct ReadBackCase {
  const char* coder;
  std::function<std::u16string(uint8_t)> decode;
  uint8_t code;
  std::u16string name;
};

// Bytes other writers use, and bytes outside every vocabulary.
TEST(EntryCodesTest, ReadersMapAliasesAndUnknownBytes) {
  // The rows also mark the edges of each vocabulary. GenderName still answers "Special" for '8'
  // but gives the empty text for '9', and AttributeTypeName accepts 2, 5 and 6 but not 3. Byte 0
  // differs by coder: "Special" as a part of speech, empty as a gender, government, aspect or noun
  // type.
  const std::vector<ReadBackCase> cases = {
      {"pos", PartOfSpeechName, 's', u"Adjective"},
      {"pos", PartOfSpeechName, 'c', u"Conjunction"},
      {"pos", PartOfSpeechName, 0, u"Special"},
      {"pos", PartOfSpeechName, 'x', u"Special"},
      {"gender", GenderName, '5', u"Special"},
      {"gender", GenderName, '8', u"Special"},
      {"gender", GenderName, '9', u""},
      {"gender", GenderName, 0, u""},
      {"index", GenderIndexName, 4, u""},
      {"requires", RequiresName, 'a', u"RequiresGenitive"},
      {"requires", RequiresName, 'g', u"RequiresGenitive"},
      {"requires", RequiresName, 'l', u"RequiresGenitive"},
      {"requires", RequiresName, 'i', u"RequiresDative"},
      {"requires", RequiresName, 'b', u"RequiresAccusative"},
      {"requires", RequiresName, 'e', u"RequiresAccusative"},
      {"requires", RequiresName, 'j', u"RequiresAccusative"},
      {"requires", RequiresName, 'n', u"RequiresAccusative"},
      {"requires", RequiresName, 'd', u"RequiresInstrumental"},
      {"requires", RequiresName, 'm', u"RequiresInstrumental"},
      {"requires", RequiresName, 'o', u"RequiresInstrumental"},
      {"requires", RequiresName, '8', u""},
      {"requires", RequiresName, 0, u""},
      {"aspect", VerbAspectName, '1', u""},
      {"aspect", VerbAspectName, 0, u""},
      {"verbtype", VerbTypeName, 'x', u""},
      {"attribute", AttributeTypeName, 5, u"AttributeType_Numeral"},
      {"attribute", AttributeTypeName, 6, u"AttributeType_Numeral"},
      {"attribute", AttributeTypeName, 3, u""},
      {"nountype", NounTypeName, 0, u""},
      {"nountype", NounTypeName, 'q', u""},
  };
  for (const ReadBackCase& c : cases) {
    SCOPED_TRACE(std::string(c.coder) + " " + std::to_string(c.code));
    EXPECT_EQ(c.decode(c.code), c.name);
  }
}

TEST(EntryCodesTest, UnknownNamesCodeAsZero) {
  EXPECT_EQ(PartOfSpeechCode(u"noun"), 0);  // case matters
  // "Special" is a name that only the readers produce. As a part of speech it survives being
  // written as 0, since 0 reads back as "Special"; as a gender it does not, since 0 reads back as
  // the empty text.
  EXPECT_EQ(PartOfSpeechCode(u"Special"), 0);
  EXPECT_EQ(GenderCode(u"Special"), 0);
  // For this coder and for AttributeTypeCode, 0 is also a real code, so an unknown name becomes
  // indistinguishable from "Masculine" or "AttributeType_Adjective" once it is stored.
  EXPECT_EQ(GenderIndex(u""), 0);
  EXPECT_EQ(RequiresCode(u"RequiresLocative"), 0);
  EXPECT_EQ(VerbAspectCode(u""), 0);
  EXPECT_EQ(AttributeTypeCode(u"x"), 0);
  EXPECT_EQ(NounTypeCode(u""), 0);
  // The Dutch "hebben" auxiliary shares the code of "have" and reads back
  // as it.
  EXPECT_EQ(VerbTypeCode(u"VerbType_AuxiliaryHebben"), 'h');
  EXPECT_EQ(VerbTypeName('h'), u"AuxiliaryHave");
}

TEST(EntryCodesTest, PatternCodesAreStoredInCodePage1251) {
  EntryCodes codes;
  // The Cyrillic letter shows which encoding is in use: it takes one byte, 0xE0, in code page 1251
  // but two in UTF-8. The stored length is therefore 2, and the code just fits its slot.
  WritePatternCode(codes, 0, u"4\u0430");  // "4а"
  WritePatternCode(codes, 1, u"7");
  const auto& bytes = codes.bytes();
  EXPECT_EQ(bytes[6], 2);
  EXPECT_EQ(bytes[7], 0x34);
  EXPECT_EQ(bytes[8], 0xE0);
  EXPECT_EQ(bytes[9], 1);
  EXPECT_EQ(bytes[10], '7');
  // A one-character code leaves its second character byte at zero. Reading it back gives "7"
  // without a trailing zero character because the length byte, not the content, decides how much
  // is read.
  EXPECT_EQ(bytes[11], 0);
  EXPECT_EQ(PatternCodeText(codes, 0), u"4\u0430");
  EXPECT_EQ(PatternCodeText(codes, 1), u"7");
}

TEST(EntryCodesTest, PatternCodeEdgeCases) {
  EntryCodes codes;
  WritePatternCode(codes, 0, u"");
  // Equality compares all 12 bytes, so this shows that an empty code leaves the block exactly as a
  // new one.
  EXPECT_EQ(codes, EntryCodes());
  EXPECT_EQ(PatternCodeText(codes, 0), u"");

  // A code of three bytes would read back as another pattern: not stored.
  WritePatternCode(codes, 1, u"abc");
  // The same object is still all zero, so the refused code changed neither its own slot nor slot
  // 0. Cut to two bytes, "abc" would have read back as "ab".
  EXPECT_EQ(codes, EntryCodes());

  // A length byte above 2 from another writer reads two bytes only.
  const uint8_t raw[kEntryCodeBytes] = {'n', 0, 0, 0, 0, 0, 9, 'x', 'y', 0, 0, 0};
  const EntryCodes from_server = EntryCodes::FromBytes(raw);
  EXPECT_EQ(PatternCodeText(from_server, 0), u"xy");
  EXPECT_EQ(PatternCodeText(from_server, 1), u"");
}

}  // namespace
}  // namespace maravel
