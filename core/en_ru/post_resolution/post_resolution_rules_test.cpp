#include "core/en_ru/post_resolution/post_resolution_rules.h"

#include <string>

#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/word_table.h"

namespace vesk {
namespace {

struct SweepCase {
  const char* name;
  const char* sentence;  // model notation
  const char* expected;  // the whole dump afterwards
};

class PostResolutionRulesTest : public ModelTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(PostResolutionRulesTest, Sweep) {
  const SweepCase& c = GetParam();
  Build(c.sentence);
  ApplyPostResolutionRules();
  EXPECT_EQ(Dump(), c.expected);
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PostResolutionRulesTest,
    ::testing::Values(
        // The imperative passes "please" and the comma.
        SweepCase{"PleaseCommaImperative",
                  "please = пожалуйста/66\n, = ,/**\nclose = закрыва/4а/0 | close = закр/4а/3\nthe = */77\n"
                  "window = окн/33/4\n. = ./!!",
                  "please = пожалуйста/66\n, = ,/**\nclose = закр/40/3\nthe = */77\nwindow = окн/33/4\n. = ./!!\n"},
        // A verb joined to the imperative is an imperative too; one after "to"
        // is not.
        SweepCase{"JoinedImperatives",
                  "open = открыва/4а/0\nthe = */77\ndoor = двер/33/3\nand = и/55\nclose = закрыва/4а/0\n. = ./!!",
                  "open = открыва/40/0\nthe = */77\ndoor = двер/33/3\nand = и/55\nclose = закрыва/40/0\n"
                  ". = ./!!\n"},
        // A joined verb that is still both aspects takes the perfective, as
        // the first verb does; a joined verb of one aspect keeps it.
        SweepCase{"JoinedImperativeTakesThePerfective",
                  "close = закрыва/4а/0 | close = закр/4а/3\nthe = */77\ndoor = двер/33/3\nand = и/55\n"
                  "open = открыва/4а/0 | open = откр/4а/3\nthe = */77\nwindow = окн/33/4\n. = ./!!",
                  "close = закр/40/3\nthe = */77\ndoor = двер/33/3\nand = и/55\nopen = откр/40/3\n"
                  "the = */77\nwindow = окн/33/4\n. = ./!!\n"},
        SweepCase{"JoinedImperativeOfOneAspect",
                  "close = закрыва/4а/0 | close = закр/4а/3\nthe = */77\ndoor = двер/33/3\nand = и/55\n"
                  "read = чита/4а/0\nthe = */77\nbook = книг/33/3\n. = ./!!",
                  "close = закр/40/3\nthe = */77\ndoor = двер/33/3\nand = и/55\nread = чита/40/0\n"
                  "the = */77\nbook = книг/33/3\n. = ./!!\n"},
        SweepCase{"NoImperativeAfterTo",
                  "try = пытайся/4а/0\nto = */11/3\nsleep = спа/4а/0\n. = ./!!",
                  "try = пытайся/40/0\nto = */11/3\nsleep = спа/4а/0\n. = ./!!\n"},
        // A question never gets imperative codes.
        SweepCase{"QuestionIsNoImperative", "close = закрыва/4а/0\nthe = */77\nwindow = окн/33/4\n? = ?/!!",
                  "close = закрыва/4а/0\nthe = */77\nwindow = окн/33/4\n? = ?/!!\n"},
        // One word and the final mark: the noun stays.
        SweepCase{"OneWordSentence", "work = работ/33/3 | work = работа/4а/0\n. = ./!!",
                  "work = работ/33/3\n. = ./!!\n"},
        // A base-form verb with no subject before it is not the verb; with a
        // plural subject both readings stay for the later passes.
        SweepCase{"NoSubjectNoVerb", "the = */77\nlight = свет/33/1 | light = зажига/4а/0\n. = ./!!",
                  "the = */77\nlight = свет/33/1\n. = ./!!\n"},
        SweepCase{"SubjectKeepsTheVerb",
                  "they = они/33/2\nlight = свет/33/1 | light = зажига/4а/0\nfires = костр/33/2\n. = ./!!",
                  "they = они/33/2\nlight = свет/33/1 | light = зажига/4а/0\nfires = костр/33/2\n. = ./!!\n"},
        // "would be" with no verb after it: "be" is the past of быть.
        SweepCase{"WouldBe",
                  "it = оно/33/4\nwould = бы/47\nbe = бы/4а/0 | be = */45\nhappy = счастлив/25\n. = ./!!",
                  "it = оно/33/4\nwould = бы/47\nbe = бы/4а/2\nhappy = счастлив/25\n. = ./!!\n"},
        // "so" before a reflexive verb is not the conjunction.
        SweepCase{"SoBeforeReflexive", "so = так/66 | so = поэтому/52\nbegan = начался/4б/4\n. = ./!!",
                  "so = так/66\nbegan = начался/4б/4\n. = ./!!\n"},
        // Adjective, noun, noun: the first is the adjective, the second the noun.
        SweepCase{"AdjectiveNounNoun",
                  "the = */77\nlight = свет/33/1 | light = светл/22\nrunning = бег/33/1 | running = бегущ/20 | "
                  "running = бега/88\nshoes = туфл/33/2\n. = ./!!",
                  "the = */77\nlight = светл/22\nrunning = бег/33/1\nshoes = туфл/33/2\n. = ./!!\n"},
        // A participle/"-ing" word before its noun is the participle; at the
        // start of the sentence it is the verb-derived form.
        SweepCase{"ParticipleBeforeItsNoun",
                  "the = */77\nrunning = бегущ/20 | running = бега/88\nwater = вод/33/3\nis = */45\n"
                  "cold = холодн/25\n. = ./!!",
                  "the = */77\nrunning = бегущ/20\nwater = вод/33/3\nis = */45\ncold = холодн/25\n. = ./!!\n"},
        SweepCase{"VerbDerivedAtTheStart", "running = бегущ/20 | running = бега/88\nis = */45\nfun = весел/25\n. = ./!!",
                  "running = бега/88\nis = */45\nfun = весел/25\n. = ./!!\n"},
        // After "who" the word is the verb.
        SweepCase{"VerbAfterWho",
                  "the = */77\nman = человек/33/1\nwho = кто/33/1\nclosed = закрыл/4а/4 | closed = закрыт/20/e\n"
                  "the = */77\ndoor = двер/33/3\nleft = ушел/4а/4\n. = ./!!",
                  "the = */77\nman = человек/33/1\nwho = кто/33/1\nclosed = закрыл/4а/4\nthe = */77\n"
                  "door = двер/33/3\nleft = ушел/4а/4\n. = ./!!\n"},
        // A participle before an article governs its object through a
        // preposition.
        SweepCase{"ParticipleBeforeAnArticle",
                  "she = она/33/3\nis = */45\nmarried = замужем/20 + за/99/4\na = */77\ndoctor = врач/33/1\n"
                  ". = ./!!",
                  "she = она/33/3\nis = */45\nmarried = замужем/20 + за/11/4\na = */77\ndoctor = врач/33/1\n"
                  ". = ./!!\n"},
        // A noun and its participle change places; the noun that opened the
        // sentence loses its capital, the participle takes its old pattern.
        SweepCase{"NounThenParticiple",
                  "@1 Books = Книг/33/2\nread = прочитанн/20\nwell = хорошо/66\nsell = продаю/4а/0\n. = ./!!",
                  "read = прочитанн/20\nBooks = книг/33/2\nwell = хорошо/66\nsell = продаю/4а/0\n. = ./!!\n"},
        // A personal pronoun keeps its place before the participle.
        SweepCase{"PronounThenParticiple", "@1 she = она/33/3\nblorked span:-1 = blorked/20/e\n. = ./!!",
                  "@1 she = она/33/3\nblorked span:-1 = blorked/20/e\n. = ./!!\n"}),
    [](const ::testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

using PostResolutionEdgeTest = ModelTest;

// A sentence cut at the clause break: "please" and the comma are the last
// words before the clause word; the skip stops at the last word.
TEST_F(PostResolutionEdgeTest, PleaseAndCommaAtTheClauseBreak) {
  for (int words : {99, 100}) {
    SCOPED_TRACE(words);
    std::string sentence;
    const int fillers = 97;
    for (int k = 0; k < fillers; ++k) sentence += "very = очень/66\n";
    sentence += "please = пожалуйста/66\n, = ,/**\n";
    if (words == 100) sentence += "* = */!!\n";
    Build(sentence);
    ASSERT_EQ(Words().word_count(), words);
    const std::string before = Dump();
    ApplyPostResolutionRules();
    EXPECT_EQ(Dump(), before);
    ExpectInvariants();
  }
}

TEST_F(PostResolutionEdgeTest, PleaseAsTheNextToLastWord) {
  Build("please = пожалуйста/66\n. = ./!!");
  ApplyPostResolutionRules();
  EXPECT_EQ(Dump(), "please = пожалуйста/66\n. = ./!!\n");
}

TEST_F(PostResolutionEdgeTest, Predicates) {
  Build("in = в/11/6\nthe = */77\nhouses = дом/33/2\nand = и/55\nold = стар/22\ncars = машин/33/2\n"
        "take = бер/4а/0 + */11/4 | take = ид/4а/0\n. = ./!!");
  EXPECT_TRUE(GovernedByPreposition(3));
  EXPECT_FALSE(GovernedByPreposition(1));
  EXPECT_TRUE(FollowsConjunction(6));
  EXPECT_FALSE(FollowsConjunction(3));
  EXPECT_FALSE(AllVerbsTakeObject(7));
  EXPECT_TRUE(AllVerbsTakeObject(3));  // no verb readings at all
}

using PostResolutionAfterPhraseRulesTest = ModelTest;

TEST_F(PostResolutionAfterPhraseRulesTest, ANeighbourOfAnInsertedPlaceholderStillResolves) {
  // "for" + a noun gerund takes a genitive slot after the gerund; the
  // noun-or-verb word after that slot is still decided by the later rules.
  Build(
      "he = он/33/1\npaid = пла/4а/2/д9 + */11/4 | paid = запла/4а/4/д9 + */11/4\nfor = для/11/2\n"
      "evening span:-1 = evening/33/1\nclasses = класс/33/2/г1 | classes = класс/4а/0/а1\n. = ./!!");
  ApplyPreResolutionRules();
  ASSERT_EQ(Words().word_count(), 7);
  EXPECT_EQ(DumpWord(5), "\"\" = */11/2");
  ApplyPostResolutionRules();
  EXPECT_EQ(DumpWord(6), "classes = класс/33/2/г1");
  ExpectInvariants();
}

}  // namespace
}  // namespace vesk
