// Whole sentences through the core's exports: a verb whose translation has
// a reflexive form takes it when a thing is its subject and no object
// follows; a person as subject, an object or a clause after the verb keep
// the verb as it is.
#include "core/en_ru/synthesis/intransitive_use.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class IntransitiveUseTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(IntransitiveUseTest, AThingWithoutAnObjectTakesTheReflexive) {
  const SentenceCase cases[] = {
      {"The door opens slowly.", "Дверь открывается медленно."},
      {"The shop closes at six.", "Магазин закрывается в шесть."},
      {"The lesson starts at nine.", "Урок начинается в девять."},
      // The past takes its aspect first, then the reflexive.
      {"The new store opened in May.", "Новый магазин открылся в мае."},
      {"Everything changed after the war.", "Всё изменилось после войны."},
      // The subject is the noun no preposition governs.
      {"The number of students increased.", "Число студентов увеличилось."},
      // The future of "will".
      {"The film will start soon.", "Фильм начнётся скоро."},
  };
  ExpectTranslations(cases);
}

// The verb's word in the sentence, the rest of which other rules settle.
TEST_F(IntransitiveUseTest, AnObjectAPersonOrAClauseKeepsTheVerb) {
  // The verb stands in the translation as written.
  const SentenceCase cases[] = {
      {"He opens the door.", "открывает"},
      {"She reads slowly.", "читает"},
      // A verb with no reflexive form stays.
      {"The machine works well.", "работает"},
      // A clause after the verb is its object.
      {"The report states that the road is long.", "указывает,"},
      // Two clauses joined by "and": the first verb has no object.
      {"The window opened and the cat jumped out.", "Окно открылось"},
      // A fronted object with the subject after it.
      {"How many books did you buy?", "купили"},
  };
  ExpectTranslations(cases, harness::Expect::kHolds);
}

}  // namespace
}  // namespace vesk
