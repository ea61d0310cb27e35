#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "core/en_ru/auxiliary_verbs/aux_verb_patterns.h"
#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

// Enters words one by one as the word entry does: each word's readings
// become the pending list, the auxiliary-verb patterns may fold it, and
// otherwise it is appended. The slots are compared after the last entry.
class AuxVerbRenderersTest : public ModelTest {
 protected:
  void TearDown() override {
    ResetPendingWords();
    ModelTest::TearDown();
  }

  // `word` is one slot line of the model notation; options "@p" and "[1:k]"
  // give the entry's case pattern and markup. Returns the pattern that took
  // the word (0 when it was appended).
  int Enter(std::string_view word) {
    CasePattern pattern = 0;
    MarkupItem* items = nullptr;
    while (!word.empty() && (word[0] == '@' || word[0] == '[')) {
      size_t end = word.find(' ');
      std::string_view option = word.substr(0, end);
      if (option[0] == '@') {
        pattern = static_cast<CasePattern>(option[1] - '0');
      } else {
        AppendItem(items, NewItem(static_cast<uint8_t>(std::stoi(std::string(option.substr(3)))), 0));
      }
      word = end == std::string_view::npos ? std::string_view() : word.substr(end + 1);
    }
    std::string error;
    FreeReadingList(sentence_model.pending_readings);
    sentence_model.pending_readings = ParseReadings(word, &error);
    EXPECT_EQ(error, "") << word;
    pending.Case(1) = pattern;
    FreeItems(pending.Items(1));
    pending.Items(1) = items;
    int counter = 1;
    for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) ++counter;
    int rule = MatchAuxiliaryVerbPattern();
    if (!FoldAuxiliaryVerbPattern(counter, 1)) AppendWord(counter, 1);
    EXPECT_EQ(sentence_model.pending_readings, nullptr);
    return rule;
  }

  // Enters every word; returns the pattern that took the last one.
  int EnterAll(const std::vector<std::string_view>& words) {
    int rule = 0;
    for (std::string_view w : words) rule = Enter(w);
    return rule;
  }
};

struct FoldCase {
  const char* name;
  std::vector<std::string_view> words;
  int rule;
  const char* slots;
};

[[maybe_unused]] void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.name; }

class AuxVerbFoldTest : public AuxVerbRenderersTest,
                        public ::testing::WithParamInterface<FoldCase> {};

TEST_P(AuxVerbFoldTest, SlotsAfterEntry) {
  const FoldCase& c = GetParam();
  EXPECT_EQ(EnterAll(c.words), c.rule);
  EXPECT_EQ(DumpWordTable(), c.slots);
  ExpectInvariants();
}

const FoldCase kFolds[] = {
    // would + have + a perfective past: "бы" (code 66) and the past, the
    // "have" slot absorbed with its markup going to "бы".
    {"WouldHaveDone",
     {"he = он/33/1", "would = буд/47/0/е4", "[1:7] have = им/46/0/а8",
      "done = сдела/4а/4/а1 | done = дела/4а/2/а1"},
     1,
     "he = он/33/1\n"
     "[8:7] would = бы/66/0/е4\n"
     "done = сдела/4а/4/а1\n"},
    // will + have + a perfective past: the perfective future; "will" writes
    // nothing and every reading of the verb carries "w".
    {"WillHaveDone",
     {"he = он/33/1", "will = буд/47/0/е4", "have = им/46/0/а8",
      "done = сдела/4а/4/а1 | done = дела/4а/2/а1"},
     1,
     "he = он/33/1\n"
     "will = */66/0/е4\n"
     "done extra:w = сдела/4а/3/а1\n"},
    // should not (one slot) + have + a perfective past.
    {"ShouldNotHaveDone",
     {"you = в/33/8", "should\\ not = долж/47/0/е1 + не/99", "have = им/46/0/а8",
      "done = сдела/4а/4/а1"},
     2,
     "you = в/33/8\n"
     "should\\ not used:1 extra:# = не\\ долж/47/0/е1 + /\n"
     "done = сдела/4а/3/а1\n"},
    // i + shall + a base form with no perfective reading: the future "буд-".
    {"IShallGo",
     {"i = я/33/5", "shall = долж/47/0/е1 + */99", "go = хо/4а/0/а5"},
     14,
     "i = я/33/5\n"
     "will = буд/47/0/е4 + /99\n"
     "go = хо/4а/0/а5\n"},
    // ... with a perfective reading, "shall" is absorbed and its markup goes
    // to "i".
    {"IShallComePerfective",
     {"i = я/33/5", "[1:9] shall = долж/47/0/е1", "go = хо/4а/0/а5 | go = по/4а/3/и8"},
     14,
     "[8:9] i = я/33/5\n"
     "go = по/4а/3/и8\n"},
    // will + a perfective: "will" is absorbed, the verb keeps its perfective.
    {"IWillGo",
     {"i = я/33/5", "will = буд/47/0/е4", "go = по/4а/3/и8 | go = хо/4а/0/а5"},
     15,
     "i = я/33/5\n"
     "go extra:w = по/4а/3/и8\n"},
    {"HeWillNotGo",
     {"he = он/33/1", "will\\ not = буд/47/0/е4 + не/99", "go = по/4а/3/и8"},
     15,
     "he = он/33/1\n"
     "will\\ not = не/66/0/е4 + /\n"
     "go extra:w = по/4а/3/и8\n"},
    // would + a base form: "бы" and the past.
    {"HeWouldGo",
     {"he = он/33/1", "would = буд/47/0/е4", "go = по/4а/3/и8 | go = хо/4а/0/а5"},
     16,
     "he = он/33/1\n"
     "would = бы/66/0/е4\n"
     "go = по/4а/4/и8\n"},
    {"HeWouldNeverGoTheAdverbGoesFirst",
     {"he = он/33/1", "would = буд/47/0/е4", "never = никогда/66", "go = хо/4а/0/а5"},
     16,
     "he = он/33/1\n"
     "never = никогда/66\n"
     "would = бы/66/0/е4\n"
     "go = хо/4а/2/а5\n"},
    // would be (one slot) + a perfective past: "would be" writes nothing and
    // the verb keeps its short form.
    {"WouldBeDone",
     {"it = оно/33/4", "would\\ be = буд/47/0/е4 + б/45",
      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"},
     12,
     "it = оно/33/4\n"
     "would\\ be extra:% = /47/4 + /\n"
     "done = сдела/25/*/а1\n"},
    // A form of "be" and a past form with a short form: the passive.
    {"WasBuilt",
     {"house = дом/33/1/а1", "was = б/45/3/дб", "built = стро/4а/2/а2 | built = постро/25/*/а2"},
     13,
     "house = дом/33/1/а1\n"
     "was = б/45/3/дб\n"
     "built = постро/25/*/а2\n"},
    // is being + a past form with a reflexive reading: the reflexive verb
    // takes the place of "being".
    {"IsBeingBuilt",
     {"house = дом/33/1/а1", "is = */45/1/дб", "being = being/20/i",
      "built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     8,
     "house = дом/33/1/а1\n"
     "is = */45/1/дб\n"
     "built = стро/4б/2/а2\n"},
    // A modal + "have been" + a perfective past, "would": the conditional
    // past passive ("была бы сделана").
    {"WouldHaveBeenDone",
     {"work = работ/33/3/б1", "would = буд/47/0/е4", "have\\ been = б/45/4/дб",
      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"},
     3,
     "work = работ/33/3/б1\n"
     "would extra:% = /47/4\n"
     "have\\ been = /45/4\n"
     "done = сдела/25/*/а1\n"},
    // must + have been + a past: "долж-" with the past auxiliary.
    {"MustHaveBeenBuilt",
     {"it = оно/33/4", "must = долж/47/0/е1", "have\\ been = б/45/4/дб",
      "built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     3,
     "it = оно/33/4\n"
     "must extra:# = долж/47/0/е1\n"
     "have\\ been = б/45/0/дб\n"
     "built = стро/4б/2/а2\n"},
    // A modal and "be" + a perfective past: the modal takes "быть" (@).
    {"MustBeDone",
     {"it = оно/33/4", "must = долж/47/0/е1", "be = б/45/0/дб",
      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"},
     7,
     "it = оно/33/4\n"
     "must extra:@ = долж/47/0/е1\n"
     "done = сдела/25/*/а1\n"},
    // "shall be" after another word than i/we: "долж-".
    {"HeShallBeTold",
     {"he = он/33/1", "shall\\ be = буд/47/0/е4 + б/45", "told = сказа/4а/4/в7 | told = сказа/25/*/в7"},
     10,
     "he = он/33/1\n"
     "shall\\ be used:1 extra:$ = долж/47/0/е1 + /\n"
     "told = сказа/25/*/в7\n"},
    // would be + being + a past: "бы" with the reflexive verb.
    {"WouldBeBeingBuilt",
     {"it = оно/33/4", "would\\ be = буд/47/0/е4 + б/45", "being = being/20",
      "built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     5,
     "it = оно/33/4\n"
     "would\\ be used:1 = бы/45/3/е4 + /\n"
     "built = стро/4б/2/а2\n"},
    // shall + have been + being + a past: "долж-" with the future (#).
    {"ShallHaveBeenBeingBuilt",
     {"it = оно/33/4", "shall = буд/47/0/е4", "have\\ been = б/45/4/дб", "being = being/20",
      "built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     6,
     "it = оно/33/4\n"
     "shall extra:# = долж/47/0/е1\n"
     "have\\ been = */45/0/дб\n"
     "built = стро/4б/2/а2\n"},
    // shall be + being + a perfective past: "being" writes nothing and
    // the modal takes "быть" ($).
    {"ShallBeBeingDone",
     {"it = оно/33/4", "shall\\ be = буд/47/0/е4 + б/45", "being = being/20",
      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"},
     9,
     "it = оно/33/4\n"
     "shall\\ be used:1 extra:$ = долж/47/0/е1 + /\n"
     "being = */45/0\n"
     "done = сдела/25/*/а1\n"},
    // i + shall + have been + an -ing form: the first-person future.
    {"IShallHaveBeenGoing",
     {"i = я/33/5", "shall = долж/47/0/е1", "have\\ been = б/45/4/дб", "going = ид/4а/1"},
     3,
     "i = я/33/5\n"
     "will = буд/47/0/е4\n"
     "going = ид/4а/0\n"},
    // would + not + be + an -ing form: "бы не" and the past.
    {"WouldNotBeGoing",
     {"he = он/33/1", "would = буд/47/0/е4 + */66", "not = не/99", "be = б/45/0/дб",
      "going = ид/4а/1"},
     11,
     "he = он/33/1\n"
     "would = бы/66/4 + */66\n"
     "not = не/99\n"
     "going = ид/4а/2\n"},
    // will + be + being + a past: "be" writes nothing, the verb takes the
    // slot of "being".
    {"WillBeBeingBuilt",
     {"it = оно/33/4", "will = буд/47/0/е4", "be = б/45/0/дб", "being = being/20",
      "built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     17,
     "it = оно/33/4\n"
     "will = буд/47/0/е4\n"
     "be = */45/0\n"
     "built = стро/4б/2/а2\n"},
    // "being" + a past form at the start: the verb takes the slot of
    // "being", its markup joining the slot's own.
    {"BeingBuiltTakesTheSlotOfBeing",
     {"[1:4] being = being/20/i", "[1:5] built = стро/4а/2/а2 | built = стро/4б/2/а2"},
     17,
     "[1:4,5] built = стро/4б/2/а2\n"},
};

INSTANTIATE_TEST_SUITE_P(Groups, AuxVerbFoldTest, ::testing::ValuesIn(kFolds),
                         [](const ::testing::TestParamInfo<FoldCase>& info) { return info.param.name; });

TEST_F(AuxVerbRenderersTest, AQuestionThatOpensWithWouldMovesItBeforeBe) {
  EXPECT_EQ(EnterAll({"@1 would = буд/47/0/е4 + */99", "it = оно/33/4", "be = б/45/0/дб",
                      "done = сдела/4а/2/а1"}),
            11);
  // "would" goes in lower case; the new first word keeps its own case, so
  // that the output capitalises it.
  EXPECT_EQ(DumpWordTable(),
            "it = оно/33/4\n"
            "would = бы/45/3 + */99\n"
            "done = сдела/4а/2/а1\n");
}

TEST_F(AuxVerbRenderersTest, AWouldThatAlreadyStandsWithItsBeStaysWhereItIs) {
  // "Would it ... would be ...": the first "would" keeps its place; only
  // the second one folds.
  EXPECT_EQ(EnterAll({"@1 would = буд/47/0/е4 + */99", "it = оно/33/4", "would = буд/47/0/е4 + */99",
                      "be = б/45/0/дб", "done = сдела/4а/2/а1"}),
            11);
  EXPECT_EQ(DumpWordTable(),
            "@1 would = буд/47/0/е4 + */99\n"
            "it = оно/33/4\n"
            "would = бы/45/3 + */99\n"
            "done = сдела/4а/2/а1\n");
}

TEST_F(AuxVerbRenderersTest, AMoveBeforeTheFirstSlotIsSkipped) {
  // "would not" "have been" "being" read as an adverb: the adverb's move
  // would go before slot 1; the words stay as entered and the group still
  // folds.
  EXPECT_EQ(EnterAll({"would\\ not = буд/47/0/е4", "have\\ been = б/45/4/дб", "being = being/66",
                      "done = сдела/4а/2/а1 | done = сдела/4б/2/а1"}),
            4);
  EXPECT_EQ(DumpWordTable(),
            "would\\ not = бы\\ не/66/0/е4\n"
            "have\\ been = */45/3/дб\n"
            "done = сдела/4б/2/а1\n");
}

TEST_F(AuxVerbRenderersTest, TheModalOfAWillGroupIsFoundByItsLastVariant) {
  // "will" reads "буд" + "бы": its last variant is no modal, so the group is
  // not a modal + "be" group; a one-variant "will" before it is.
  EXPECT_EQ(EnterAll({"it = оно/33/4", "will = буд/47 + бы/66", "be = б/45/0/дб",
                      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"}),
            13);
  ResetSentenceModel();
  EXPECT_EQ(EnterAll({"it = оно/33/4", "will = буд/47/0/е4", "be = б/45/0/дб", "never = никогда/66",
                      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"}),
            7);
  EXPECT_EQ(DumpWordTable(),
            "it = оно/33/4\n"
            "never = никогда/66\n"
            "will = буд/47/0/е4\n"
            "done = сдела/25/*/а1\n");
}

TEST_F(AuxVerbRenderersTest, AnAdverbBetweenTheModalAndBeGoesBeforeTheModal) {
  EXPECT_EQ(EnterAll({"work = работ/33/3/б1", "will = буд/47/0/е4", "never = никогда/66", "be = б/45/0/дб",
                      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"}),
            7);
  EXPECT_EQ(DumpWordTable(),
            "work = работ/33/3/б1\n"
            "never = никогда/66\n"
            "will = буд/47/0/е4\n"
            "done = сдела/25/*/а1\n");
}

TEST_F(AuxVerbRenderersTest, TheAdverbOfAWillGroupGoesBeforeTheModalFoundByItsLastVariant) {
  // The first slot's first variant is "47" but its last is not: the modal
  // is "will", and the adverb goes just before it.
  EXPECT_EQ(EnterAll({"x = мо/47 + */66", "will = буд/47/0/е4", "be = б/45/0/дб", "never = никогда/66",
                      "done = сдела/4а/4/а1 | done = сдела/25/*/а1"}),
            7);
  EXPECT_EQ(DumpWordTable(),
            "x = мо/47 + */66\n"
            "never = никогда/66\n"
            "will = буд/47/0/е4\n"
            "done = сдела/25/*/а1\n");
}

TEST_F(AuxVerbRenderersTest, AFilterThatWouldEmptyTheVerbKeepsItsLastReading) {
  EXPECT_EQ(EnterAll({"house = дом/33/1/а1", "was = б/45/3/дб", "built = стро/4а/2/а2"}), 13);
  EXPECT_EQ(DumpWord(3), "built = стро/4а/2/а2");
}

TEST_F(AuxVerbRenderersTest, ALeadingPartInThePlaceOfWillTakesNoMarkup) {
  Enter("i = я/33/5");
  Enter("[1:6] will = буд/47/0/е4");
  // The leading part "re" of "re-read", perfective: it takes the place of
  // "will", whose markup goes to "i".
  std::string error;
  sentence_model.pending_readings = ParseReadings("re = по/4а/3/и8", &error);
  pending.Items(1) = NewItem(3, 0);
  EXPECT_TRUE(FoldAuxiliaryVerbPattern(2, 0));
  EXPECT_EQ(DumpWordTable(), "[8:6] i = я/33/5\nre extra:w = по/4а/3/и8\n");
  ASSERT_NE(pending.Items(1), nullptr);  // stays for the word's last part
}

}  // namespace
}  // namespace vesk
