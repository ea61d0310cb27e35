/*
 * Tests the alternatives in three layers: the parser on marked strings built by hand, the record
 * on XML it reads and writes, and the whole query against a fake core. For the query, a test
 * scripts the core's output, describes the host's earlier translation in a record and compares the
 * "A" elements that come back.
 */
#include "server/engine/alternative_words.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "server/engine/engine_lock.h"
#include "server/engine/testdata/test_host.h"

namespace maravel {
namespace {

using fake_core::MakeBlock;
using fake_core::Utf16Bytes;
using test_host::CoreFolderTest;

// A group: the word, U+0003, its length, the alternatives, U+0004.
std::u16string Group(const std::u16string& word, const std::u16string& alternatives) {
  // The length is one unit with that numeric value, not a digit. For "dog" it is U+0003, equal to
  // the start mark, so the parser must step over it.
  return word + u'\u0003' + static_cast<char16_t>(word.size()) + alternatives + u'\u0004';
}

TEST(CollectAlternativesTest, PicksTheGroupAtTheWordsPosition) {
  // Ordinary text: "the dog barks" with groups after "dog" (position 4) and
  // "barks" (position 8).
  std::u16string marked = u"the " + Group(u"dog", u"hound|dog|cur") + u" " +
                          Group(u"barks", u"yelps|barks");
  // The core may list the word among its own alternatives: "hound|dog|cur" after "dog" gives dog,
  // hound, cur. Position 5 finds nothing because the groups' words start at 7 - 3 = 4 and 13 - 5 =
  // 8.
  const struct {
    const char* name;
    int32_t start;
    std::vector<std::u16string> expected;
  } kCases[] = {
      {"first group", 4, {u"dog", u"hound", u"cur"}},
      {"second group", 8, {u"barks", u"yelps"}},
      {"no group starts there", 0, {}},
      {"inside a word", 5, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<std::u16string> list;
    CollectAlternatives(marked, c.start, &list);
    EXPECT_EQ(list, c.expected);
  }
}

TEST(CollectAlternativesTest, MalformedMarksStayInsideTheText) {
  const struct {
    const char* name;
    std::u16string marked;
  } kCases[] = {
      {"mark at the end", u"dog\u0003"},
      {"length beyond the text", std::u16string(u"dog\u0003") + u'\u0100' + u"x|y\u0004"},
      {"length 0", std::u16string(u"dog\u0003") + u'\0' + u"x|y\u0004"},
      {"end mark without start", u"dog\u0004|x"},
      {"group never closed", std::u16string(u"dog\u0003") + u'\u0003' + u"x|y"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The starts run from before the text to beyond its three ordinary units, so groups are met
    // both as matching and as not matching. The lists are not compared.
    for (int32_t start = -2; start < 8; ++start) {
      std::vector<std::u16string> list;
      CollectAlternatives(c.marked, start, &list);  // must stay in bounds
    }
  }
  // A zero length names an empty word right at the mark.
  std::vector<std::u16string> list;
  // Three units precede the mark and the length is 0, so the word starts at 3 - 0 = 3 and its
  // empty text comes first in the list.
  CollectAlternatives(std::u16string(u"dog\u0003") + u'\0' + u"x|y\u0004", 3, &list);
  EXPECT_EQ(list, (std::vector<std::u16string>{u"", u"x", u"y"}));
}

TEST(IntermediateTranslationRecordTest, ReadsElementsWhereverTheyStand) {
  IntermediateTranslationRecord record;
  record.ReadXml(
      u"<Doc><t:sourceText>Tom &amp; dogs</t:sourceText><Wrap><Translation>T &lt;b&gt;</Translation>"
      u"</Wrap><index>2</index><Correspondance><Shared><E></E>\n<E></E>\n<E></E>\n</Shared>"
      u"<Source><W>6 4 2 0</W></Source><Trans><W>2 3 2 0</W></Trans></Correspondance>"
      u"<IntermediateTranslation>&amp;x</IntermediateTranslation></Doc>");
  EXPECT_EQ(record.sourceText, u"Tom & dogs");
  EXPECT_EQ(record.translationText, u"T <b>");
  EXPECT_EQ(record.wordIndex, 2);
  // Empty entries are kept; three empty E elements still give three shared words.
  EXPECT_EQ(record.correspondence.sharedWords.size(), 3u);
  // The numbers in W fill the span in their order, beginning with position 2 and length 3.
  EXPECT_EQ(record.correspondence.translationWords, (std::vector<WordSpan>{{2, 3, 2, 0}}));
  // Still escaped, unlike the two texts above.
  EXPECT_EQ(record.intermediateTranslation, u"&amp;x");
  IntermediateTranslationRecord empty;
  empty.ReadXml(u"<nothing/>");
  EXPECT_EQ(empty.wordIndex, 0);
  EXPECT_TRUE(empty.sourceText.empty());
}

TEST(IntermediateTranslationRecordTest, WritesWhatItReadsBack) {
  IntermediateTranslationRecord record;
  record.sourceText = u"Tom & <dogs>";
  record.translationText = u"\u0422\u043E\u043C";
  record.wordIndex = 3;
  record.correspondence.sharedWords = {{u"Tom", u""}};
  record.correspondence.sourceWords = {{0, 3, 1, 0}};
  record.correspondence.translationWords = {{0, 3, 1, 0}};
  const std::u16string xml = record.WriteXml();
  // Searching backwards from position 0 can only match at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(xml.rfind(u"<AlternativesInfo><t:sourceText>Tom &amp; &lt;dogs&gt;</t:sourceText>\n"
                      u"<Translation>\u0422\u043E\u043C</Translation>\n<Correspondance>",
                      0),
            0u);
  EXPECT_NE(xml.find(u"</Correspondance>\n<index>3</index>\n</AlternativesInfo>\n"),
            std::u16string::npos);
  // An empty text leaves out the whole element, not just its content.
  EXPECT_EQ(xml.find(u"IntermediateTranslation"), std::u16string::npos);
  IntermediateTranslationRecord back;
  back.ReadXml(xml);
  EXPECT_EQ(back.sourceText, record.sourceText);
  EXPECT_EQ(back.translationText, record.translationText);
  EXPECT_EQ(back.wordIndex, 3);
  EXPECT_EQ(back.correspondence.sourceWords, record.correspondence.sourceWords);

  // With no shared words the correspondence writes nothing, so the index follows the translation
  // directly in the complete text below.
  record.correspondence = WordCorrespondence();
  record.intermediateTranslation = u"mid";
  EXPECT_EQ(record.WriteXml(),
            u"<AlternativesInfo><t:sourceText>Tom &amp; &lt;dogs&gt;</t:sourceText>\n"
            u"<Translation>\u0422\u043E\u043C</Translation>\n<index>3</index>\n"
            u"<IntermediateTranslation>mid</IntermediateTranslation>\n</AlternativesInfo>\n");
}

// Fixture for the whole query. The output has to be scripted before Ask is called, since the fake
// core consults the script while it translates.
class AlternateWordsTest : public CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    LoadFakeCore();
  }

  // A record: the host shows `translation`, the asked word (index 0) at
  // `position` with `length` units, its source word at 0.
  IntermediateTranslationRecord Record(const std::u16string& translation, int32_t position,
                                       int32_t length, bool with_source = true) {
    IntermediateTranslationRecord record;
    record.sourceText = u"The dog";
    record.translationText = translation;
    record.wordIndex = 0;
    record.correspondence.sharedWords.resize(1);
    // Position 4 and length 3 are "dog" in "The dog". Leaving this span out makes AlternateWords
    // answer without the core.
    if (with_source) record.correspondence.sourceWords.push_back({4, 3, 0, 0});
    record.correspondence.translationWords.push_back({position, length, 0, 0});
    return record;
  }

  void ScriptOutput(const std::u16string& marked) {
    // The text is captured by value because the function runs after ScriptOutput has returned. The
    // added zero terminates it in the block.
    script_.translate = [marked](const std::u16string&, platform::HGLOBAL* output) {
      *output = MakeBlock(Utf16Bytes(marked + u'\0'));
      return 0;
    };
  }

  std::u16string Ask(const IntermediateTranslationRecord& record) {
    RequestOptions options;
    options.Load(u"");
    // The lock object is the request being asked, and it lives until the answer has been built.
    EngineLock lock(options);
    return lock.AlternateWords(record);
  }
};

TEST_F(AlternateWordsTest, TheHostsWordThenTheCoresAlternatives) {
  // At the mark 6 ordinary units have passed, and 6 - 2 = 4 is where the host's word starts. The
  // position decides, so W1 and W2 may differ, and each is listed once although the core repeats
  // both.
  ScriptOutput(u"Eta " + Group(u"W2", u"W1|W2|W3") + u" zdes");
  EXPECT_EQ(Ask(Record(u"Eta W1 zdes", 4, 2)), u"<A>W1</A>\n<A>W2</A>\n<A>W3</A>\n");
  // The context was reopened in the alternatives mode.
  std::lock_guard<std::mutex> guard(script_.mutex);
  EXPECT_EQ(script_.alternatives, 1);
  // Only the bit for the marks is compared; other options may be set beside it.
  EXPECT_EQ(script_.options & kVeskAlternativesMarks, kVeskAlternativesMarks);
}

TEST_F(AlternateWordsTest, AGroupElsewhereContributesNothing) {
  ScriptOutput(Group(u"W1", u"X|Y") + u" W1");
  // The group belongs to the W1 at position 0, while the asked one stands at 3. The same text is
  // not enough for a match.
  EXPECT_EQ(Ask(Record(u"W1 W1", 3, 2)), u"<A>W1</A>\n");
}

TEST_F(AlternateWordsTest, AlternativesAreEscaped) {
  ScriptOutput(Group(u"a", u"b&c|<d>"));
  // The group is split at '|' first and each text escaped afterwards, so "b&c" stays one
  // alternative.
  EXPECT_EQ(Ask(Record(u"a", 0, 1)), u"<A>a</A>\n<A>b&amp;c</A>\n<A>&lt;d&gt;</A>\n");
}

TEST_F(AlternateWordsTest, WhatTheHostsDataLacks) {
  ScriptOutput(Group(u"a", u"b|c"));
  IntermediateTranslationRecord no_index = Record(u"a", 0, 1);
  no_index.wordIndex = 5;
  // No translation span has index 5, so not even the host's own word is known.
  EXPECT_EQ(Ask(no_index), u"");
  EXPECT_EQ(Ask(Record(u"a", 0, 1, /*with_source=*/false)), u"<A>a</A>\n");
  // Neither question above reached the core: one lacked the shown word, the other its source word.
  EXPECT_EQ(script_.translate_calls.load(), 0);
  // Positions outside the host's own translation name no word.
  EXPECT_EQ(Ask(Record(u"a", 0, 2)), u"");
  EXPECT_EQ(Ask(Record(u"a", -1, 1)), u"");
  // Even an empty span is refused when it starts beyond the one-unit translation.
  EXPECT_EQ(Ask(Record(u"a", 2, 0)), u"");
  // The sum of these two does not fit in 32 bits, so the check must not rest on adding them.
  EXPECT_EQ(Ask(Record(u"a", 2147483647, 2147483647)), u"");
}

TEST_F(AlternateWordsTest, ACoreFailureLeavesTheWordAlone) {
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return 0x1005; };
  int loads = script_.loads.load();
  // The host's word was listed before the core was asked, so it survives the error code.
  EXPECT_EQ(Ask(Record(u"a", 0, 1)), u"<A>a</A>\n");
  // No reload here.
  EXPECT_EQ(script_.loads.load(), loads);
}

}  // namespace
}  // namespace maravel
