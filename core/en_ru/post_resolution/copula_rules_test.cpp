/*
 * Checks, by two tables and one sentence, how "it", "that" and "those" are rebuilt with a form of
 * "be". The parameterised test writes a sentence as text, loads it with Build, runs
 * ApplyCopulaRules on one word and compares a dump of the whole sentence, so an unwanted change to
 * a neighbouring word fails as well as a wrong form. The second test asks CopulaTranslation for
 * its forms directly, with no sentence built. The last one joins the two: a mark the lookup has no
 * form for, met inside a sentence.
 */
#include "core/en_ru/post_resolution/copula_rules.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

struct CopulaCase {
  // Becomes the end of the test's name through the generator below, so it must be unique and hold
  // only letters and digits.
  const char* name;
  // One word a line, as source = translation/code/mark/ending class; " | " parts readings and " +
  // " parts the variants of one reading.
  const char* sentence;
  int word;              // the word the rules run for
  // Ends in a line break after the last word, which `sentence` does without; a new row that lacks
  // it fails.
  const char* expected;  // the whole dump afterwards
};

class CopulaRulesTest : public ModelTest, public ::testing::WithParamInterface<CopulaCase> {};

TEST_P(CopulaRulesTest, RebuildsTheCopula) {
  const CopulaCase& c = GetParam();
  Build(c.sentence);
  ApplyCopulaRules(c.word);
  // A mismatch here does not end the test, so the invariants are still checked.
  EXPECT_EQ(Dump(), c.expected);
  ExpectInvariants();
}

// With a noun, the copula agrees with that noun and not with "it": "book" has mark 3, so "was"
// becomes была although "it" has mark 4. A finished form loses its ending class (а1), which would
// otherwise add a second ending.
INSTANTIATE_TEST_SUITE_P(
    Rules, CopulaRulesTest,
    ::testing::Values(
        CopulaCase{"ItIsABook",
                   "@1 it = оно/33/4\nis base:be = есть/45/0/а1\na = */77\nbook = книг/33/3\n. = ./!!", 1,
                   "@1 it = Это/33/4\nis base:be = -/45/0\na = */77\nbook = книг/33/3\n. = ./!!\n"},
        CopulaCase{"ItWasABook",
                   "@1 it = оно/33/4\nwas base:be = бы/45/2/а1\na = */77\nbook = книг/33/3\n. = ./!!", 1,
                   "@1 it = Это/33/4\nwas base:be = была/45/2\na = */77\nbook = книг/33/3\n. = ./!!\n"},
        CopulaCase{"ThoseWereBooks",
                   "those = те/22 | those = те/33/2\nwere base:be = бы/45/2\nbooks = книг/33/2\n. = ./!!", 1,
                   "those = это/22\nwere base:be = были/45/2\nbooks = книг/33/2\n. = ./!!\n"},
        // "It is easy": nothing for "it" and "is", the adverb in "-о".
        CopulaCase{"ItIsEasy", "it = оно/33/4\nis base:be = есть/45/0\neasy = легк/22/\\ /а3\n. = ./!!", 1,
                   "it = /33/4\nis base:be = /45/0\neasy = легко/66\n. = ./!!\n"},
        CopulaCase{"ThatWasNice",
                   "that = тот/22 | that = что/56\nwas base:be = бы/45/2\nnice = мил/22/\\ /а1\n. = ./!!", 1,
                   "that = это/22\nwas base:be = было/45/2\nnice = мило/66\n. = ./!!\n"},
        // "would be" + noun: "было бы" by the noun's mark; "be" writes nothing.
        CopulaCase{"ItWouldBeAPleasure",
                   "it = оно/33/4\nwould = бы/47\nbe = бы/4а/0 + */11/5\na = */77\npleasure = удовольстви/33/4\n"
                   ". = ./!!",
                   1,
                   "it = это/33/4\nwould = было\\ бы/47\nbe = /66/0 + */11/1\na = */77\n"
                   "pleasure = удовольстви/33/4\n. = ./!!\n"},
        // "It will be easy": the future stem keeps its class (будет легко).
        CopulaCase{"ItWillBeEasy",
                   "it = оно/33/4\nwill base:will = буд/47/0/е4\nbe base:be = б/4а/0/дб\n"
                   "easy = легк/22/\\ /а3\n. = ./!!",
                   1,
                   "it = /33/4\nwill base:will = буд/47/0/е4\nbe base:be = /66/0/дб\neasy = легко/66\n. = ./!!\n"},
        // "would be" with nothing after it: "было бы" takes no ending.
        CopulaCase{"ItWouldBeAtTheEnd",
                   "it = оно/33/4\nwould = буд/47/0/е4 + */66\nbe = б/45/0/дб\n? = ?/!!", 1,
                   "it = оно/33/4\nwould = было\\ бы/47/0 + /99\nbe = /66/0/дб\n? = ?/!!\n"},
        CopulaCase{"ItWillNotBeAProblem",
                   "it = оно/33/4\nwill\\ not base:will\\ not = не\\ буд/47/0/е4 + не/99\nbe = бы/4а/0\na = */77\n"
                   "problem = проблем/33/3\n. = ./!!",
                   1,
                   "it = это/33/4\nwill\\ not base:will\\ not = не\\ будет/47/0 + /99\nbe = /66/0\na = */77\n"
                   "problem = проблем/33/3\n. = ./!!\n"},
        // "Was it easy?": было + the adverb.
        CopulaCase{"WasItEasy", "@1 was base:be = бы/45/2\nit = оно/33/4\neasy = легк/22/\\ /а3\n? = ?/!!", 1,
                   "@1 was base:be = Было/45/2\nit = /33/4\neasy = легко/66\n? = ?/!!\n"},
        // Not a copula: nothing changes.
        CopulaCase{"ItRains", "it = оно/33/4\nrains = ид/4а/0\n. = ./!!", 1,
                   "it = оно/33/4\nrains = ид/4а/0\n. = ./!!\n"},
        // "will" without "be" after it is left to the verb passes.
        CopulaCase{"ItWillRain", "it = оно/33/4\nwill base:will = буд/47\nrain = ид/4а/0\n. = ./!!", 1,
                   "it = оно/33/4\nwill base:will = буд/47\nrain = ид/4а/0\n. = ./!!\n"}),
    [](const ::testing::TestParamInfo<CopulaCase>& info) { return std::string(info.param.name); });

struct FormCase {
  const char* source;
  const char* mark;
  const char* form;  // UTF-8; "" for no change
};

using CopulaFormsTest = ModelTest;

TEST_F(CopulaFormsTest, FormsBySourceAndMark) {
  // The mark carries person too: with "will", 5 gives буду, 6 будем, 7 будешь and 8 будете. The
  // past tells only gender and number, so "was a" with 5 is был, as with 1.
  const FormCase cases[] = {
      {"was", "1", "был"},        {"was a", "5", "был"},        {"were", "2", "были"},
      {"were a", "8", "были"},    {"was", "3", "была"},         {"was", "4", "было"},
      {"would", "3", "была бы"},  {"would not", "6", "не были бы"}, {"will", "1", "будет"},
      {"shall", "5", "буду"},     {"will", "7", "будешь"},      {"will", "2", "будут"},
      {"will", "6", "будем"},     {"shall", "8", "будете"},     {"will not", "4", "не будет"},
      {"shall not", "5", "не буду"}, {"is", "1", "-"},          {"am a", "5", "-"},
      {"are not", "2", "- не"},   {"is not a", "3", "- не"},    {"was", "9", ""},
      {"was", "0", ""},           {"was", "", ""},              {"seems", "1", ""},
  };
  for (const FormCase& c : cases) {
    // All rows share one assertion, so the trace tells which source and mark failed.
    SCOPED_TRACE(std::string(c.source) + " " + c.mark);
    // The lookup answers in cp1251 and the table is in UTF-8; unconverted, the Cyrillic forms
    // would not match.
    EXPECT_EQ(Utf8(CopulaTranslation(c.source, c.mark)), c.form);
  }
}

// A subject mark outside 1..8 leaves the copula as it was.
TEST_F(CopulaFormsTest, UnknownMarkLeavesTheCopula) {
  // The noun's mark 9 has no form. "it" still becomes это, so only the copula's own rewrite
  // depends on the mark.
  Build("it = оно/33/4\nwas base:be = бы/45/2\na = */77\nthing = вещ/33/9\n. = ./!!");
  ApplyCopulaRules(1);
  EXPECT_EQ(DumpWord(1), "it = это/33/4");
  EXPECT_EQ(DumpWord(2), "was base:be = бы/45/2");
}

}  // namespace
}  // namespace vesk
