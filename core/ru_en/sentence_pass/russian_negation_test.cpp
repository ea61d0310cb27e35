/*
 * Checks two of the word-order steps on small hand-written sentences. Each case spells out the
 * word slots in a notation, EnglishAfter applies one step to them, and the resulting English is
 * compared with the expected line. The expected texts are rough English with no articles added,
 * because the step under test writes none.
 */
#include "core/ru_en/sentence_pass/russian_negation.h"

#include <gtest/gtest.h>

#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

class RussianNegationTest : public RussianEnglishTest {};

// Cases that trigger a rewrite stand beside near misses that must not: "said" has the same comma
// and clause as "saw" but is no perception verb, and "ли" stays once a noun follows it.
TEST_F(RussianNegationTest, WordOrder) {
  // One line is one slot: English text, then stem, code and further fields. "+" adds a variant to
  // the reading and "|" adds a reading to the word. In .forms:43 the first pair has form '4' and
  // number '3'; .num takes the byte in decimal, so 50 is '2'.
  const EnglishCase cases[] = {
      {"ничего не before the verb",
       "@1 He = он/33/1 .forms:11\nnothing = ничего/33 + не/99\nsees = ви/4а/0/07 .forms:31\n"
       ". = ./!!",
       "He sees nothing ."},
      {"a perception verb with как and он",
       "@1 I = я/33/5 .forms:11\nsaw base:see = ви/4а/0/07 .forms:01\n, = ,/**\nhow = как/52\n"
       "he = он/33/1 .forms:11\nwent\\ out base:go\\ out = выхо/4а/0/89 .forms:01\n. = ./!!",
       "I saw him going out ."},
      {"with она: her",
       "@1 I = я/33/5 .forms:11\nsaw base:see = ви/4а/0/07 .forms:01\n, = ,/**\nhow = как/52\n"
       "she = она/33/3 .forms:11\nwent\\ out base:go\\ out = выхо/4а/0/89 .forms:01\n. = ./!!",
       "I saw her going out ."},
      {"with они and another verb: them and its -ing form",
       "@1 I = я/33/5 .forms:11\nheard base:hear = слыш/4а/0/17 .forms:01\n, = ,/**\n"
       "what = что/52\nthey = они/33/2 .forms:12\nsang base:sing = пе/4а/0/а1 .forms:02\n"
       ". = ./!!",
       "I heard them singing ."},
      {"a verb that is no perception verb keeps the clause",
       "@1 I = я/33/5 .forms:11\nsaid base:say = говор/4а/0/а2 .forms:01\n, = ,/**\n"
       "what = что/52\nhe = он/33/1 .forms:11\nwent\\ out base:go\\ out = выхо/4а/0/89 .forms:01\n"
       ". = ./!!",
       "I said , what he went out ."},
      {"ли after a verb with no noun after it is hidden",
       "@1 Knows = зна/4а/0 .forms:31\nwhether = ли/99\n. = ./!!", "Knows ."},
      {"ли before a noun stays",
       "@1 Knows = зна/4а/0 .forms:31\nwhether = ли/99\nhe = он/33/1\n. = ./!!",
       "Knows whether he ."},
      {"an object before its verb moves behind it",
       "@1 I = я/33/5 .forms:11\nbook = книг/33/3 .forms:43\nread = чита/4а/0 .forms:11 + */11/4\n"
       ". = ./!!",
       "I read book ."},
  };
  for (const EnglishCase& c : cases) {
    // EXPECT_EQ lets the loop go on after a mismatch, so the trace is what tells which case
    // failed.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, RenderRussianNegation), c.english);
  }
}

TEST_F(RussianNegationTest, PassiveOnesAndNumber) {
  // The cases come in pairs that differ in the deciding detail: an agent after the passive or
  // none, number 1 or 2 on the adjective, a noun after the mixed readings or none. In the last
  // pair the order of the readings is swapped too, so the reading to be kept is the second one
  // both times and a step that simply took the first would fail.
  const EnglishCase cases[] = {
      {"a passive verb after the subject group moves to the end",
       "@1 House = дом/33/1 .forms:11\nis\\ built = стро/4б/0 .forms:31\nquickly = быстро/66\n"
       ". = ./!!",
       "House quickly is built ."},
      {"a passive verb with an agent stays",
       "@1 House = дом/33/1 .forms:11\nis\\ built = стро/4б/0 .forms:31\n"
       "by\\ workers = рабоч/33/2 .forms:52\n. = ./!!",
       "House is built by workers ."},
      {"an adjective for a noun after a preposition: one",
       "@1 I = я/33/5\ntake = бер/4а/0 .forms:11\nfrom = из/11/2\nred = красн/22 .forms:21\n"
       ". = ./!!",
       "I take from red one ."},
      {"plural: ones",
       "@1 I = я/33/5\ntake = бер/4а/0 .forms:11\nfrom = из/11/2\nred = красн/22 .forms:22\n"
       ". = ./!!",
       "I take from red ones ."},
      {"mixed number readings before another noun keep the plural",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\ncar = машин/33/3 .num:0 .forms:41 | "
       "cars = машин/33/2 .num:50 .forms:42\nbrother = брат/33/1 .forms:21\n. = ./!!",
       "I see cars brother ."},
      {"mixed number readings with no noun after them keep the singular",
       "@1 I = я/33/5\nsee = ви/4а/0 .forms:11\ncars = машин/33/2 .num:50 .forms:42 | "
       "car = машин/33/3 .num:0 .forms:41\n. = ./!!",
       "I see car ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, RenderEnglishPassive), c.english);
  }
}

}  // namespace
}  // namespace vesk
