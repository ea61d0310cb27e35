#include "core/en_ru/post_resolution/object_rules.h"

#include <string>

#include "core/frame/model/model_test_support.h"
#include "core/frame/model/word_table.h"

namespace vesk {
namespace {

struct ObjectCase {
  const char* name;
  const char* sentence;
  const char* expected;  // the whole dump afterwards
};

class ObjectRulesTest : public ModelTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(ObjectRulesTest, Sweep) {
  const ObjectCase& c = GetParam();
  Build(c.sentence);
  ApplyObjectRules();
  EXPECT_EQ(Dump(), c.expected);
  ExpectInvariants();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ObjectRulesTest,
    ::testing::Values(
        // An animate object takes the dative; the inanimate second object
        // gets an accusative slot of its own before it.
        ObjectCase{"AnimateThenInanimateObject",
                   "she = она/33/3\ngave = да/4а/4 + */11/7\nthe = */77\ngirl class:o = девочк/33/3\na = */77\n"
                   "pen = ручк/33/3\n. = ./!!",
                   "she = она/33/3\ngave = да/4а/4 + */11/3\nthe = */77\ngirl class:o = девочк/33/3\n"
                   "\"\" = */11/4\na = */77\npen = ручк/33/3\n. = ./!!\n"},
        ObjectCase{"InanimateObject",
                   "she = она/33/3\ngave = да/4а/4 + */11/7\nthe = */77\npen = ручк/33/3\n. = ./!!",
                   "she = она/33/3\ngave = да/4а/4 + */11/4\nthe = */77\npen = ручк/33/3\n. = ./!!\n"},
        ObjectCase{"NoObject", "she = она/33/3\ngave = да/4а/4 + */11/7\n. = ./!!",
                   "she = она/33/3\ngave = да/4а/4 + */11/4\n. = ./!!\n"},
        // A possessive animate word is no animate object.
        ObjectCase{"PossessiveIsNoAnimateObject",
                   "she = она/33/3\ngave = да/4а/4 + */11/7\nmother's class:o extra:s = мам/33/3\n"
                   "pen = ручк/33/3\n. = ./!!",
                   "she = она/33/3\ngave = да/4а/4 + */11/4\nmother's class:o extra:s = мам/33/3\n"
                   "pen = ручк/33/3\n. = ./!!\n"},
        // A noun/verb word before a noun group, when the verb takes an object.
        ObjectCase{"VerbBeforeItsObject",
                   "answer = ответ/33/1 | answer = отвечай/4а/0 + на/11/4\nthe = */77\nquestion = вопрос/33/1\n"
                   ". = ./!!",
                   "answer = отвечай/4а/0 + на/11/4\nthe = */77\nquestion = вопрос/33/1\n. = ./!!\n"},
        ObjectCase{"CapitalisedNounBeforeLowerCase",
                   "@1 Answer = Ответ/33/1 | Answer = Отвечай/4а/0 + на/11/4\nthe = */77\n"
                   "question = вопрос/33/1\n. = ./!!",
                   "@1 Answer = Ответ/33/1\nthe = */77\nquestion = вопрос/33/1\n. = ./!!\n"},
        // "that" after a preposition is no conjunction.
        ObjectCase{"ThatAfterPreposition",
                   "of = */11/2\nthat = что/56 | that = тот/22\nkind = род/33/1\nis = */45\nrare = редк/25\n"
                   ". = ./!!",
                   "of = */11/2\nthat = тот/22\nkind = род/33/1\nis = */45\nrare = редк/25\n. = ./!!\n"},
        // A verb's invisible object slot before "that" is no preposition: the
        // conjunction stays.
        ObjectCase{"ThatAfterAVerbsObjectSlot",
                   "he = он/33/1\nsaid = сказа/4а/4 + */11/4\nthat = что/56 | that = тот/22\nhe = он/33/1\n"
                   "came = приш/4а/4\n. = ./!!",
                   "he = он/33/1\nsaid = сказа/4а/4 + */11/4\nthat = что/56 | that = тот/22\nhe = он/33/1\n"
                   "came = приш/4а/4\n. = ./!!\n"},
        // "that" before the last noun is the determiner.
        ObjectCase{"ThatBeforeTheLastNoun", "take = возьми/4а/3\nthat = что/56 | that = тот/22\nbook = книг/33/3\n"
                   ". = ./!!",
                   "take = возьми/4а/3\nthat = тот/22\nbook = книг/33/3\n. = ./!!\n"},
        // After a noun and before an agreeing verb: the relative pronoun.
        ObjectCase{"RelativeThat",
                   "i = я/33/5\nknow = зна/4а/0\nthe = */77\nman = человек/33/1\nthat = что/56 | that = котор/20\n"
                   "sings = пе/4а/0\nwell = хорошо/66\n. = ./!!",
                   "i = я/33/5\nknow = зна/4а/0\nthe = */77\nman = человек/33/1\nthat = котор/20\n"
                   "sings = пе/4а/0\nwell = хорошо/66\n. = ./!!\n"}),
    [](const ::testing::TestParamInfo<ObjectCase>& info) { return std::string(info.param.name); });

using ObjectRulesEdgeTest = ModelTest;

// A full sentence has no room for the second object's slot: the sweep goes on
// without it.
TEST_F(ObjectRulesEdgeTest, FullSentenceInsertsNothing) {
  std::string sentence =
      "she = она/33/3\ngave = да/4а/4 + */11/7\nthe = */77\ngirl class:o = девочк/33/3\na = */77\n"
      "pen = ручк/33/3\n";
  for (int k = 0; k < 93; ++k) sentence += "very = очень/66\n";
  sentence += ". = ./!!\n";
  Build(sentence);
  ASSERT_EQ(Words().word_count(), 100);
  ApplyObjectRules();
  EXPECT_EQ(Words().word_count(), 100);
  EXPECT_EQ(DumpWord(2), "gave = да/4а/4 + */11/3");
  EXPECT_EQ(DumpWord(5), "a = */77");
}

TEST_F(ObjectRulesEdgeTest, SomeVerbTakesObject) {
  Build("x = a/4а/0 + */11/7 | x = b/33/1\ny = a/4а/0 + */11/8\nz = a/4а/0 + */11/2 + */99\n. = ./!!");
  EXPECT_TRUE(SomeVerbTakesObject(1));
  EXPECT_FALSE(SomeVerbTakesObject(2));  // mark outside 2..7
  EXPECT_FALSE(SomeVerbTakesObject(3));  // three variants
}

}  // namespace
}  // namespace vesk
