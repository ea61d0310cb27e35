// Whole sentences through the core's exports: "have" of a person is у +
// genitive and есть, the thing in the nominative.
#include "core/en_ru/synthesis/possession.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class PossessionSentencesTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(PossessionSentencesTest, APersonsHaveIsUAndEst) {
  const SentenceCase cases[] = {
      {"I have a book.", "У меня есть книга."},
      {"My sister has a red car.", "У моей сестры есть красная машина."},
      {"The boy had two dogs.", "У мальчика было две собаки."},
      {"She had a house.", "У неё был дом."},
      {"The boy had one dog.", "У мальчика была одна собака."},
      {"They had many friends.", "У них было много друзей."},
      {"He has a sister and she has a brother.", "У него есть сестра и у неё есть брат."},
      {"Do you have a pen?", "У вас есть ручка?"},
      // A name keeps its capital after the "у" that opens the sentence.
      {"Anna has a brother.", "У Анны есть брат."},
      {"Gorrister had a dog.", "У Горристера была собака."},
      // "have no": нет and the genitive.
      {"We have no money.", "У нас нет денег."},
      {"She had no house.", "У неё не было дома."},
      // A thing as owner, "have to", a negation and an adverb before the
      // object keep their own translation.
      {"The house has three rooms.", "Дом имеет три комнаты."},
      {"I have to go.", "Я должен пойти."},
      {"He has always a book.", "Он имеет всегда книгу."},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
