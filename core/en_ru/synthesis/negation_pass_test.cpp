/*
 * Checks the negation pass on small hand-written sentences, without loading a dictionary or
 * running the earlier passes. A notation string sets up the sentence's words with their
 * translations and codes, the pass rewrites them in place, and the resulting text is compared with
 * the expected Russian. The pass takes no arguments and works on the shared word table, so a test
 * can look into that table afterwards or run the pass again on what the first run left.
 */
#include "core/en_ru/synthesis/negation_pass.h"

#include <gtest/gtest.h>

#include <string>

#include "core/en_ru/synthesis/paradigm_test_table.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

class NegationPassTest : public ModelTest {
 protected:
  static std::string Negate(const std::string& notation) {
    return SentenceAfter(notation, RenderNegation);
  }
};

struct NegationCase {
  const char* name;
  // One word to a line, as English = translation/code/mark; " | " adds another reading, and a
  // translation of "*" writes nothing.
  const char* notation;  // the sentence after the synthesis pass
  // Words are joined by single spaces, the full stop included, hence "знает ." with a gap.
  const char* russian;
};

TEST_F(NegationPassTest, NegativeWordsWhetherBeforeAndAmounts) {
  // The code, not the English word, decides how "no" is treated: with 22 it negates the verb, with
  // 66 it changes nothing. With 22 after the verb its own translation goes ("не имеет денег"), but
  // before the verb it stays ("никакой человек не знает").
  const NegationCase cases[] = {
      {"a negative subject makes the verb negative",
       "@1 Nobody = никто/33/1\nknows = знает/4а\n. = ./!!", "никто не знает ."},
      {"a negative object moves before the verb",
       "@1 The = */77\nman = человек/33/1\nsaw = видел/4а/2 + */11/4\nnobody = никого/33/1\n"
       ". = ./!!",
       "человек никого не видел ."},
      {"nothing after the verb",
       "He = он/33/1\nsaw = видел/4а/2 + */11/4\nnothing = ничего/33/4\n. = ./!!",
       "он ничего не видел ."},
      {"no before a noun after the verb",
       "He = он/33/1\nhas = имеет/4а/0 + */11/4\nno = никакой/22\nmoney = денег/33/2\n. = ./!!",
       "он не имеет денег ."},
      {"never before the verb",
       "He = он/33/1\nnever = никогда/66 | never = ни\\ разу/66\ncame = пришел/4а/4\n. = ./!!",
       "он никогда не пришел ."},
      {"nothing before the verb",
       "@1 Nothing = ничто/33/4\nhappened = случилось/4а/4\n. = ./!!", "Ничего не случилось ."},
      {"a negative word without a verb changes nothing", "@1 No = нет/66\n. = ./!!", "нет ."},
      // "no" as an answer or as "No 5" is an adverb; it negates nothing.
      {"the answer no before a verb",
       "@1 No = нет/66\n, = ,/**\nI = я/33/5\nwon't = не\\ буду/47/0\n. = ./!!",
       "нет , я не буду ."},
      {"the answer no before a positive verb",
       "@1 No = нет/66\n, = ,/**\nhe = он/33/1\nwill\\ come = придет/4а/3\n. = ./!!",
       "нет , он придет ."},
      {"the answer no after a verb",
       "He = он/33/1\nsaid = сказал/4а/4\nno = нет/66\n. = ./!!", "он сказал нет ."},
      {"no before a noun and its verb",
       "@1 No = никакой/22\nman = человек/33/1\nknows = знает/4а\n. = ./!!",
       "никакой человек не знает ."},
      {"whether: the verb, then ли, then the subject",
       "I = я/33/5\nknow = знаю/4а/0\nwhether = ли/55\nhe = он/33/1\nknows = знает/4а\n. = ./!!",
       "я знаю знает ли он ."},
      {"whether opening the sentence: the verb first",
       "@1 Whether = ли/55\nhe = он/33/1\nknows = знает/4а\n. = ./!!", "знает ли он ."},
      {"whether before a muted be: the adjective first, short",
       "@1 Whether = ли/55\nthe = */77\ndoor = дверь/33/3\nis = */45/1\nopen = открытая/22\n. = ./!!",
       "открыта ли дверь ."},
      {"whether or not: or not goes",
       "@1 Whether = ли/55\nor = или/55\nnot = не/66\nhe = он/33/1\nknows = знает/4а\n. = ./!!",
       "знает ли он ."},
      {"whether with no verb after it stays",
       "@1 Whether = ли/55\nhe = он/33/1\n. = ./!!", "ли он ."},
      {"a final before", "He = он/33/1\ncame = пришел/4а/4\nbefore = до/11/2 | before = раньше/66\n"
                         ". = ./!!",
       "он пришел раньше ."},
      {"an amount compared with more",
       "He = он/33/1\npaid = заплатил/4а/4\n$5 class:d = 5\\ долларов/33/2\nmore = больше/66\n"
       ". = ./!!",
       "он заплатил на 5 долларов больше ."},
      {"an amount alone", "He = он/33/1\npaid = заплатил/4а/4\n$5 class:d = 5\\ долларов/33/2\n"
                          ". = ./!!",
       "он заплатил 5 долларов ."},
  };
  for (const NegationCase& c : cases) {
    // All cases share one expectation line, so the name is what tells a failing case from the
    // others.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Negate(c.notation), c.russian);
  }
}

TEST_F(NegationPassTest, HandledWordsAreMarkedAndNotHandledTwice) {
  Negate("@1 Nobody = никто/33/1\nknows = знает/4а\n. = ./!!");
  EXPECT_EQ(Words().FirstReading(1).extra_code.view(), "+");
  // Called directly, because Negate would build the sentence afresh and lose the "+" just set.
  RenderNegation();
  EXPECT_EQ(SentenceText(), "никто не знает .");

  Negate("I = я/33/5\nknow = знаю/4а/0\nwhether = ли/55\nhe = он/33/1\nknows = знает/4а\n. = ./!!");
  // "whether" began as word 3; "знает" has moved into that place, which leaves "ли" as word 4 and
  // "он" as word 5.
  EXPECT_EQ(Words().FirstReading(4).extra_code.view(), "p");
  RenderNegation();
  EXPECT_EQ(SentenceText(), "я знаю знает ли он .");
}

// The verb's translation is replaced, not prefixed: "есть" disappears and "не" stands alone before
// the full stop.
TEST_F(NegationPassTest, HaveTakesPlainNe) {
  // "have" (46) after a negative word reads "не" on its own.
  EXPECT_EQ(Negate("@1 Nobody = никто/33/1\nhas = есть/46/0\n. = ./!!"), "никто не .");
}

}  // namespace
}  // namespace vesk
