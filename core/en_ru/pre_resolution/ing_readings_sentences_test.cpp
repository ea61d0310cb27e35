// Sentences through the core's exports with -ing forms that are nouns of
// their own (meeting, testing) or verb forms, chosen by their neighbours;
// the act's noun with its object in the genitive; the present participle
// after its noun, set off by commas. The library is loaded from the program
// folder and a context is opened on the built dictionary, as the engine
// server does.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class IngReadingsSentencesTest : public vesk::harness::StarterCoreTest {};

using vesk::harness::SentenceCase;

TEST_F(IngReadingsSentencesTest, TheNounAfterADeterminerBeforeOfOrTheClausesVerb) {
  const SentenceCase whole[] = {
      {"His feeling of pride grew.", "Его чувство гордости росло."},
      {"We discussed the training of doctors.", "Мы обсуждали обучение врачей."},
      {"Smoking damages the heart.", "Курение повреждает сердце."},
      {"The price of housing is high.", "Цена жилья высокая."},
      {"A warning sign stood near the road.", "Знак предупреждения стоял около дороги."},
      {"This room is used for teaching.", "Эта комната используется для обучения."},
  };
  ExpectTranslations(whole);
  const SentenceCase parts[] = {
      {"The setting of the film was a village.", "Обстановка фильма"},
      {"Testing of the engine took a week.", "Тестирование двигателя"},
      {"She is good at drawing.", " в рисовании"},
  };
  ExpectTranslations(parts, vesk::harness::Expect::kHolds);
}

TEST_F(IngReadingsSentencesTest, CompoundsPrepositionsAndTheInfinitiveAfterAVerb) {
  // A singular noun before the -ing noun is its modifier, itself perhaps a
  // verb (blood, hand); "including" is the preposition включая; after
  // avoid, recommend and suggest, and after an adjective and its "of", the
  // -ing form is the infinitive.
  const SentenceCase parts[] = {
      {"Blood testing is common.", "Тестирование крови "},
      {"Hand washing protects children.", "Мытье руки защищает детей."},
      {"The shops sold fruit, including apples.", ", включая яблоки."},
      {"We recommend wearing a mask.", "Мы рекомендуем носить "},
      {"The drug is capable of blocking the receptor.", " блокировать рецептор."},
  };
  ExpectTranslations(parts, vesk::harness::Expect::kHolds);
}

TEST_F(IngReadingsSentencesTest, TheVerbAfterBeInAQuestionAndAfterAnObjectPronoun) {
  const SentenceCase whole[] = {
      {"They were painting the fence.", "Они красили забор."},
      {"She's reading a letter.", "Она читает письмо."},
      {"I heard him singing.", "Я слышал, что он поёт."},
  };
  ExpectTranslations(whole);
  const SentenceCase part[] = {{"Is he reading the paper?", "Он читает "}};
  ExpectTranslations(part, vesk::harness::Expect::kHolds);
}

TEST_F(IngReadingsSentencesTest, TheNounOfTheActTakesItsObjectInTheGenitive) {
  const SentenceCase whole[] = {
      {"They spoke about the importance of washing your hands.",
       "Они говорили о важности мытья ваших рук."},
      {"The lab is used for testing the samples.",
       "Лаборатория используется для тестирования образцов."},
  };
  ExpectTranslations(whole);
  const SentenceCase part[] = {{"After reading the report, he called me.", "После чтения отч"}};
  ExpectTranslations(part, vesk::harness::Expect::kHolds);
}

TEST_F(IngReadingsSentencesTest, AHeadingThatOpensOnTheActNamesIt) {
  // No finite verb follows: a status message or a heading, where Russian
  // writes the act's noun and its object in the genitive, a bare noun or
  // one after "for" too. With a verb of its own the sentence stays a clause.
  const SentenceCase whole[] = {
      {"Reading archive file", "Чтение архивного файла"},
      {"Testing for errors", "Тестирование ошибок"},
      {"Reading the file is slow.", "Чтение файла медленное."},
  };
  ExpectTranslations(whole);
}

TEST_F(IngReadingsSentencesTest, AParticipleAfterItsNounIsSetOffWithItsObject) {
  // No present tense of its own after a noun: the participle agrees with
  // that noun and its phrase stands between commas.
  const SentenceCase whole[] = {
      {"Soldiers guarding the bridge saw the car.", "Солдаты, охраняющие мост, увидели машину."},
      {"Workers repairing the road wore helmets.", "Рабочие, ремонтирующие дорогу, носили шлемы."},
      {"The girl holding the cat is my sister.", "Девочка, держащая кота, моя сестра."},
      {"Viruses and circulating strains were found.", "Вирусы и циркулирующие штаммы были найдены."},
      // A person's -ing form with a phrase of its own is what the person
      // does, even where the form has a noun of its own (standing,
      // sitting).
      {"The man standing at the door is my uncle.", "Человек, стоящий в двери, моя дядя."},
      {"The woman sitting near the window smiled.", "Женщина, сидящая около окна, улыбнулась."},
  };
  ExpectTranslations(whole);
}

}  // namespace
