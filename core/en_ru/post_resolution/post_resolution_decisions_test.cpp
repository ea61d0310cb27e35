#include "core/en_ru/post_resolution/post_resolution_decisions.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

struct DecisionCase {
  const char* name;
  const char* sentence;  // model notation, one slot a line
  int word;              // the word the rules decide
  const char* expected;  // the dump of that word afterwards
};

class NounVerbDecisionsTest : public ModelTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(NounVerbDecisionsTest, DecidesTheWord) {
  const DecisionCase& c = GetParam();
  Build(c.sentence);
  ApplyNounVerbDecisions(c.word);
  EXPECT_EQ(DumpWord(c.word), c.expected) << Dump();
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, NounVerbDecisionsTest,
    ::testing::Values(
        // "do" before a noun group is the full verb.
        DecisionCase{"DoBeforeNounGroup",
                     "we = мы/33/6\ndo = дела/4а/0 | do = */48\nthe = */77\nwork = работ/33/3\n. = ./!!", 2,
                     "do = дела/4а/0"},
        // A verb with an object keeps the reading that carries the object's
        // preposition; without an object the other one.
        DecisionCase{"VerbWithObject",
                     "he = он/33/1\nturns = включа/4а/0 + */11/4 | turns = поворачива/4а/0\nthe = */77\n"
                     "light = свет/33/1\n. = ./!!",
                     2, "turns = включа/4а/0 + */11/4"},
        DecisionCase{"VerbWithoutObject",
                     "he = он/33/1\nturns = включа/4а/0 + */11/4 | turns = поворачива/4а/0\n. = ./!!", 2,
                     "turns = поворачива/4а/0"},
        // A noun/adjective word after a preposition and before the end is the
        // noun.
        DecisionCase{"PrepositionNounBoundary", "in = в/11/6\nwhite = бел/22 | white = белизн/33/3\n. = ./!!", 2,
                     "white = белизн/33/3"},
        // "this" + a noun/verb word at the end: "это" and the verb.
        DecisionCase{"ThisThenVerb", "this = этот/22 | this = это/33/4\nworks = работ/33/2 | works = работа/4а/\\ \n. = ./!!",
                     1, "this = это/33/4"},
        // At the start, before an agreeing adjective: the adjective.
        DecisionCase{"AdjectiveBeforeAdjective",
                     "light = свет/33/1 | light = светл/22\ngreen = зелен/22\nwalls = стен/33/2\n. = ./!!", 1,
                     "light = светл/22"},
        // A noun/adjective word that opens a noun group: at a boundary the
        // noun; before a noun/verb word that ends the clause the adjective,
        // and that word the noun.
        DecisionCase{"NounGroupAtABoundary", "white = бел/22 | white = белизн/33/3\n. = ./!!", 1,
                     "white = белизн/33/3"},
        DecisionCase{"NounGroupBeforeANounOrVerb",
                     "white = бел/22 | white = белизн/33/3\nwork = работ/33/3 | work = работа/4а/0\n. = ./!!", 1,
                     "white = бел/22"},
        // A two-word sentence loses the verb readings.
        DecisionCase{"TwoWordSentence", "run = бег/33/1 | run = бега/4а/0\n. = ./!!", 1, "run = бег/33/1"},
        // After an animate singular subject the "-s" word is the verb.
        DecisionCase{"VerbAfterSubject",
                     "the = */77\ndog class:o = собак/33/3\nruns = бег/33/2 | runs = бега/4а/0\nfast = быстро/66\n"
                     ". = ./!!",
                     3, "runs = бега/4а/0"},
        // "they" + "-s" word: not a verb form of "they", so the noun.
        DecisionCase{"NounAfterPluralSubject",
                     "they = они/33/2\nruns = бег/33/2 | runs = бега/4а/0\nfast = быстро/66\n. = ./!!", 2,
                     "runs = бег/33/2"},
        // Function words.
        DecisionCase{"SomeBeforeANumber",
                     "some = некоторы/22 | some = несколько/66\n20 = 20/01\npeople = люд/33/2\n. = ./!!", 1,
                     "some = приблизительно/66"},
        DecisionCase{"SomeOpeningTheSentence",
                     "@1 some = некоторы/22 | some = несколько/66\n20 = 20/01\npeople = люд/33/2\n. = ./!!", 1,
                     "@1 some = Приблизительно/66"},
        DecisionCase{"SinceBeforeANumber", "since = с/11/2 | since = поскольку/52\n1990 = 1990/01\n. = ./!!", 1,
                     "since = начиная\\ с/11/2"},
        DecisionCase{"AboutAnAmount",
                     "about = о/11/6 | about = около/66\nfive = пять/01\ndollars = доллар/33/2\n. = ./!!", 1,
                     "about = около/66"},
        DecisionCase{"AboutAnAmountNoun",
                     "about = о/11/6 | about = около/66\n$5 class:d = доллар/33/2\n. = ./!!", 1,
                     "about = около/66"},
        DecisionCase{"AboutTheBook",
                     "about = о/11/6 | about = около/66\nthe = */77\nbook = книг/33/3\n. = ./!!", 1,
                     "about = о/11/6"},
        DecisionCase{"BeforeAnAnimateNoun",
                     "before = перед/11/5 | before = прежде\\ чем/52\nthe = */77\nman class:o = человек/33/1\n"
                     "came = приш/4а/4\n. = ./!!",
                     1, "before = прежде\\ чем/52"},
        DecisionCase{"BeforeANounAndItsVerb",
                     "before = перед/11/5 | before = прежде\\ чем/52\nthe = */77\nrain = дожд/33/1\n"
                     "stopped = прекрати/4а/4\n. = ./!!",
                     1, "before = прежде\\ чем/52"},
        DecisionCase{"BeforeAThing",
                     "before = перед/11/5 | before = прежде\\ чем/52\nthe = */77\nmeeting = встреч/33/3\n"
                     "he = он/33/1\n. = ./!!",
                     1, "before = перед/11/5"},
        DecisionCase{"ByAThing",
                     "by = у/11/2 | by = посредством/11/5\nthe = */77\ntrain = поезд/33/1\n. = ./!!", 1,
                     "by = посредством/11/5"},
        DecisionCase{"ByAPerson",
                     "by = у/11/2 | by = посредством/11/5\nthe = */77\nman class:o = человек/33/1\n. = ./!!", 1,
                     "by = у/11/2"}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

using NounVerbDecisionsEdgeTest = ModelTest;

TEST_F(NounVerbDecisionsEdgeTest, OneReadingIsNeverTouched) {
  Build("run = бега/4а/0\n. = ./!!");
  const std::string before = Dump();
  ApplyNounVerbDecisions(1);
  EXPECT_EQ(Dump(), before);
}

TEST_F(NounVerbDecisionsEdgeTest, FunctionWordsNeedAWordAfterThem) {
  // "some" right before the final mark has nothing to look at.
  Build("some = некоторы/22 | some = несколько/66\n. = ./!!");
  const std::string before = Dump();
  ApplyFunctionWordRules(1);
  EXPECT_EQ(Dump(), before);
}

}  // namespace
}  // namespace vesk
