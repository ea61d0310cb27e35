/*
 * Runs the there-is rule alone on small hand-built sentences and compares the dump of the whole
 * word table with the expected text. Because every word is in the dump, a change to a word the
 * rule should leave alone fails the case too. The cases cover the forms of "be", the skipped
 * opening and the sentences that must stay as they are.
 */
#include "core/en_ru/post_resolution/there_is_questions.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

struct ThereIsCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and hold only
  // letters, digits or underscores.
  const char* name;
  const char* sentence;
  const char* expected;  // the whole dump afterwards
};

class ThereIsQuestionsTest : public ModelTest, public ::testing::WithParamInterface<ThereIsCase> {};

// The sentence must be built before the rule runs, since the rule takes no argument and works on
// the shared word table.
TEST_P(ThereIsQuestionsTest, RendersTheQuestion) {
  const ThereIsCase& c = GetParam();
  Build(c.sentence);
  RenderThereIsPhrases();
  EXPECT_EQ(Dump(), c.expected);
  ExpectInvariants();
}

// In the first case "letter" has mark "4", which selects "было". The second reading of "was" and
// the ending class "а1" disappear, while the mark "2" stays because the rule does not write it.
// "Man" with mark "1" takes the fallback "был"; "is" and "were" get their form without a look at
// the noun. In WellWithoutAMatch the comma moves the expected place of "be" to word 3, where "yes"
// stops the rule.
INSTANTIATE_TEST_SUITE_P(
    Rules, ThereIsQuestionsTest,
    ::testing::Values(
        ThereIsCase{"WasThereALetter",
                    "@1 was base:be = бы/45/2/а1 | was base:be = бы/4а/2\nthere = там/66 | there = туда/66\n"
                    "a = */77\nletter = письм/33/4\n? = ?/!!",
                    "@1 was base:be = Было/99/2\nthere = ли/99\na = */77\nletter = письм/33/4\n? = ?/!!\n"},
        ThereIsCase{"WasThereAMan",
                    "was base:be = бы/45/2\nthere = там/66\na = */77\nman = человек/33/1\n? = ?/!!",
                    "was base:be = был/99/2\nthere = ли/99\na = */77\nman = человек/33/1\n? = ?/!!\n"},
        ThereIsCase{"IsThereABookOnTheTable",
                    "is base:be = есть/45/0\nthere = там/66\na = */77\nbook = книг/33/3\non = на/11/6\n"
                    "the = */77\ntable = стол/33/1\n? = ?/!!",
                    "is base:be = есть/99/0\nthere = ли/99\na = */77\nbook = книг/33/3\non = на/11/6\n"
                    "the = */77\ntable = стол/33/1\n? = ?/!!\n"},
        ThereIsCase{"WereThereBooks", "were base:be = бы/45/2\nthere = там/66\nbooks = книг/33/2\n? = ?/!!",
                    "were base:be = были/99/2\nthere = ли/99\nbooks = книг/33/2\n? = ?/!!\n"},
        // "Well," is passed, and loses its noun readings even without a match.
        ThereIsCase{"WellWasThereALetter",
                    "well = ну/66 | well = колодец/33/1\n, = ,/**\nwas base:be = бы/45/2\nthere = там/66\n"
                    "a = */77\nletter = письм/33/4\n? = ?/!!",
                    "well = ну/66\n, = ,/**\nwas base:be = было/99/2\nthere = ли/99\na = */77\n"
                    "letter = письм/33/4\n? = ?/!!\n"},
        ThereIsCase{"WellWithoutAMatch", "well = ну/66 | well = колодец/33/1\n, = ,/**\nyes = да/66\n? = ?/!!",
                    "well = ну/66\n, = ,/**\nyes = да/66\n? = ?/!!\n"},
        // A verb after the noun: no there-is question.
        ThereIsCase{"VerbAfterTheNoun",
                    "is base:be = есть/45/0\nthere = там/66\nanybody = кто-нибуд/33/1\nwho = кто/20\n"
                    "knows = зна/4а/0\n? = ?/!!",
                    "is base:be = есть/45/0\nthere = там/66\nanybody = кто-нибуд/33/1\nwho = кто/20\n"
                    "knows = зна/4а/0\n? = ?/!!\n"},
        // A statement is never changed.
        ThereIsCase{"Statement", "was base:be = бы/45/2\nthere = там/66\na = */77\nletter = письм/33/4\n. = ./!!",
                    "was base:be = бы/45/2\nthere = там/66\na = */77\nletter = письм/33/4\n. = ./!!\n"}),
    [](const ::testing::TestParamInfo<ThereIsCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vesk
