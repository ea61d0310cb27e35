// The dictionary server keeps what it is given: every entry comes
// back from its dictionary files with the very blocks it was written with.
#include "tools/dictionary_server/dictionary_server.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/userdict/testdata/dictionary_environment.h"

namespace maravel {
namespace {

using Server = DictionaryServer;

// A new environment is built for each test, so files written by one are not counted on by another.
class StandInServerTest : public ::testing::Test {
 protected:
  DictionaryEnvironment environment_;
};

// Compares encoded blocks with encoded blocks, not texts. Names that share a code therefore cannot
// cause a mismatch, while a single changed byte in the translation block does.
TEST_F(StandInServerTest, EveryPartOfSpeechRoundTripsThroughTheDictionaryFiles) {
  using F = EntryField;
  // The sources must all differ, since the check below finds an entry by its source alone.
  // "Whatever" is no known part of speech, so its code is 0; the entry shows that such a block is
  // stored like the others.
  const std::vector<std::u16string> entries = {
      EntryText({{F::kSource, u"lamp"}, {F::kTranslation, u"ламп"}, {F::kPos, u"Noun"},
                 {F::kGender, u"Feminine"}, {F::kNounAnimateObject, u"1"},
                 {F::kRequires, u"RequiresGenitive"}, {F::kVerbal, u"1"},
                 {F::kSemanticFeatures, u"Geography"}, {F::kInflectionPattern, u"лампа"},
                 {F::kSpecialInflections, u"лампы"}}),
      EntryText({{F::kSource, u"scissors"}, {F::kTranslation, u"ножниц"}, {F::kPos, u"Noun"},
                 {F::kGender, u"Plural"}, {F::kSemanticFeatures, u"Quantity"},
                 {F::kInflectionPattern, u"ножницы"}}),
      EntryText({{F::kSource, u"read out"}, {F::kTranslation, u"зачитать вслух"},
                 {F::kPos, u"Verb"}, {F::kVerbAspect, u"perfect infinitive/present"},
                 {F::kRequires, u"RequiresAccusative"}, {F::kVerbRequiresThat, u"1"},
                 {F::kVerbType, u"Modal"}, {F::kInflectionPattern, u"делать"},
                 {F::kSpecialInflections, u"делай"}}),
      EntryText({{F::kSource, u"tenth"}, {F::kTranslation, u"десят"}, {F::kPos, u"Adjective"},
                 {F::kAttributeType, u"AttributeType_Numeral"}, {F::kFixedGender, u"Neuter"},
                 {F::kVerbal, u"1"}, {F::kInflectionPattern, u"красный"}}),
      EntryText({{F::kSource, u"ready"}, {F::kTranslation, u"готов"}, {F::kPos, u"Adjective"},
                 {F::kAdjectiveShort, u"1"}, {F::kInflectionPattern, u"готов"}}),
      EntryText({{F::kSource, u"fast"}, {F::kTranslation, u"быстро"}, {F::kPos, u"Adverb"},
                 {F::kVerbal, u"1"}}),
      EntryText({{F::kSource, u"towards"}, {F::kTranslation, u"к"}, {F::kPos, u"Preposition"},
                 {F::kRequires, u"RequiresDative"}}),
      EntryText({{F::kSource, u"the"}, {F::kTranslation, u"*"}, {F::kPos, u"Article"}}),
      EntryText({{F::kSource, u"whereas"}, {F::kTranslation, u"тогда как"},
                 {F::kPos, u"Conjunction"}}),
      EntryText({{F::kSource, u"oops"}, {F::kTranslation, u"ой"}, {F::kPos, u"Interjection"}}),
      EntryText({{F::kSource, u"broken"}, {F::kTranslation, u"сломанн"}, {F::kPos, u"Participle"},
                 {F::kSemanticFeatures, u"Nationality"}}),
      EntryText({{F::kSource, u"Smith"}, {F::kTranslation, u"Смит"}, {F::kPos, u"Whatever"},
                 {F::kSemanticFeatures, u"Name"}}),
  };
  const std::vector<DictionaryServerEntry> written = EncodedEntries(entries);
  const std::string path = "C:\\Eng\\User Dictionaries\\All_er.dic";
  Server::WriteEntries(path, written);
  std::vector<DictionaryServerEntry> read = Server::ReadEntries(path);
  // Equal sizes together with a match for each written entry rule out extra entries, as the
  // sources are distinct.
  ASSERT_EQ(read.size(), written.size());
  // The server keeps its entries in key order; match them up by source.
  for (const DictionaryServerEntry& entry : written) {
    SCOPED_TRACE(WideToNarrow(JoinBlockWords(entry.source, 1252), 1252));
    bool found = false;
    for (const DictionaryServerEntry& back : read) {
      // The comparison covers all 372 bytes of the block, including the zero bytes between the
      // fields.
      if (back.source == entry.source) {
        EXPECT_EQ(back.translation, entry.translation);
        found = true;
      }
    }
    EXPECT_TRUE(found);
  }
}

// Reads a dictionary that was not written by the test, so the reader is not only checked against
// its own writer.
TEST_F(StandInServerTest, ReadsTheGeneralDictionary) {
  const std::vector<DictionaryServerEntry> entries =
      Server::ReadEntries(std::string(VESK_BIN_DIR) + "/DIC/gen_ER.dic");
  ASSERT_GT(entries.size(), 100u);
  // Several entries may have "table" as their source, with different translations. The flag stays
  // true once one of them gives "стол", whichever order they come in.
  bool table = false;
  for (const DictionaryServerEntry& entry : entries) {
    // The word count keeps out phrases that merely begin with "table".
    if (entry.source.Word(0) == "table" && entry.source.WordCount() == 1) {
      table = table || JoinBlockWords(entry.translation, 1251) == u"стол";
    }
  }
  EXPECT_TRUE(table);
}

// Tries a source with an accented letter, one with two spaces in a row and one with no text at
// all; the refusal must be an exception, not a silently altered entry.
TEST_F(StandInServerTest, EntriesTheFilesCannotHoldAreRefused) {
  const std::string path = "C:\\Eng\\User Dictionaries\\Bad_er.dic";
  // Starts from an existing empty dictionary, so the last check can read the file and see that no
  // refused entry was left in it.
  Server::WriteEntries(path, {});
  for (const char16_t* source : {u"caf\u00e9", u"a  b", u""}) {
    SCOPED_TRACE(WideToNarrow(source, 65001));
    EntryRecord record;
    record.Set(EntryField::kSource, source);
    record.Set(EntryField::kTranslation, u"слово");
    DictionaryServerEntry entry;
    // Encoding stands outside the expected throw: it must accept these sources, and the refusal
    // has to come from WriteEntries.
    record.Encode(entry.source, entry.translation);
    EXPECT_THROW(Server::WriteEntries(path, {entry}), std::runtime_error);
  }
  EXPECT_TRUE(Server::ReadEntries(path).empty());
}

}  // namespace
}  // namespace maravel
