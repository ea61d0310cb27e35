// Whole sentences through the core's exports: "need" of a person, a verb's
// own preposition, phrases of time, the locative in -у and "play".
#include "core/en_ru/synthesis/necessity.h"

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class NecessitySentencesTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(NecessitySentencesTest, APersonWhoNeedsIsInTheDative) {
  const SentenceCase cases[] = {
      // нужен agrees with the thing needed, был after it in the past.
      {"I need a pen.", "Мне нужна ручка."},
      {"He needs a car.", "Ему нужна машина."},
      {"They needed a doctor.", "Им нужен был врач."},
      // Before an infinitive нужно stands alone.
      {"You need to rest.", "Вам нужно отдыхать."},
      {"She needed to leave.", "Ей нужно было уходить."},
      // A negated "need": не before нужен.
      {"I don't need a car.", "Мне не нужна машина."},
      {"She didn't need help.", "Ей не нужна была помощь."},
      // A pronoun object keeps нуждаться and its в + prepositional.
      {"I need it.", "Я нуждаюсь в нём."},
  };
  ExpectTranslations(cases);
}

// The case and preposition a verb governs, as the dictionary notes them.
TEST_F(NecessitySentencesTest, AVerbGovernsItsObjectAsTheDictionaryNotes) {
  const SentenceCase cases[] = {
      {"The boy depends on his parents.", "Мальчик зависит от своих родителей."},
      {"My friend insisted on the truth.", "Мой друг настаивал на правде."},
      {"The patient needed care.", "Пациент нуждался в заботе."},
  };
  ExpectTranslations(cases);
}

TEST_F(NecessitySentencesTest, TimePhrasesKeepTheirOwnCase) {
  const SentenceCase cases[] = {
      // Not the object of a verb of the dative.
      {"She helps her mother every week.", "Она помогает своей матери каждую неделю."},
      {"He answered his teacher every day.", "Он отвечал своему учителю каждый день."},
      // A preposition and a case of their own.
      {"I wrote to him last week.", "Я написал ему на прошлой неделе."},
      {"They will come next year.", "Они придут в следующем году."},
      // "for" and a length of time: the bare accusative.
      {"He worked for three hours.", "Он работал три часа."},
      {"We lived there for two years.", "Мы жили там два года."},
  };
  ExpectTranslations(cases);
}

TEST_F(NecessitySentencesTest, PlacesInUAndPlayingAGameOrAnInstrument) {
  const SentenceCase cases[] = {
      {"The cat sleeps on the floor.", "Кот спит на полу."},
      {"They live in the forest.", "Они живут в лесу."},
      {"The chair stands in the corner.", "Стул стоит в углу."},
      // Other prepositions keep the prepositional in -е.
      {"We talked about the forest.", "Мы говорили о лесе."},
      {"My brother plays tennis.", "Мой брат играет в теннис."},
      {"The girl plays the violin.", "Девочка играет на скрипке."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
