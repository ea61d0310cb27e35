// Sentences through the core's exports that exercise the phrase rules run
// before the homonym elimination: "thank" and its reason, multiword
// readings, gerunds with the placeholder words they insert, and the month
// tests of "may" and "march". The library is loaded from the program folder
// and a context is opened on the starter dictionary, as the engine server
// does.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class PreResolutionSentencesTest : public vesk::harness::StarterCoreTest {};

using vesk::harness::SentenceCase;

TEST_F(PreResolutionSentencesTest, ThankMultiwordAndDates) {
  // The starter data writes ё as е.
  const SentenceCase cases[] = {
      {"Thanks!", "Спасибо!"},
      {"Thank you for your help.", "Спасибо за вашу помощь."},
      {"We thank you.", "Мы благодарим вас."},
      {"He looked after the child.", "Он присматривал за ребёнком."},
      {"He came on 5 March.", "Он пришёл 5 марта."},
      {"He came on March 5.", "Он пришёл 5 марта."},
  };
  ExpectTranslations(cases);
}

TEST_F(PreResolutionSentencesTest, SentencesThatOnceFailedTranslate) {
  // A month test that looked before the first word, and neighbours of the
  // placeholder words that the gerund rules insert.
  const char* sentences[] = {"May I come in?", "He paid for evening classes.",
                             "He asked for something new.", "Thank you for coming."};
  for (const char* english : sentences) {
    SCOPED_TRACE(english);
    std::string russian = Translate(english);
    EXPECT_NE(russian.substr(0, 1), "<") << russian;
    EXPECT_EQ(russian.find("  "), std::string::npos) << russian;
  }
  EXPECT_EQ(Translate("May I come in?").rfind("Я ", 0), 0u);
  // "ask for" and "pay for" are phrases of the dictionary; "evening" is a
  // noun of its own, no gerund.
  EXPECT_EQ(Translate("He asked for something new."), "Он просил что-то новое.");
  EXPECT_EQ(Translate("He paid for evening classes."), "Он заплатил за классы вечера.");
}

TEST_F(PreResolutionSentencesTest, ThankYouForComingNamesThePerson) {
  std::string russian = Translate("Thank you for coming.");
  EXPECT_EQ(russian.rfind("Спасибо за то, что вы ", 0), 0u) << russian;
}

TEST_F(PreResolutionSentencesTest, ThankAfterASubjectIsTheVerb) {
  // "I" before "thank you" is the pronoun, not the letter; "thanks you"
  // thanks "вы" as "thank you" does.
  EXPECT_EQ(Translate("I thank you."), "Я благодарю вас.");
  EXPECT_EQ(Translate("I thank you for your help."), "Я благодарю вас за вашу помощь.");
  std::string russian = Translate("She thanks you for coming.");
  EXPECT_EQ(russian.rfind("Она благодарит вас за то, что вы ", 0), 0u) << russian;
}

// "I" before a verb is the pronoun whatever reading of the verb comes first:
// a noun first and a reflexive verb after it (need: нуждаться, care:
// заботиться) or a verb whose other reading holds an adverb (plan:
// составлять план). As a letter it stays "I".
TEST_F(PreResolutionSentencesTest, IBeforeAVerbWhoseNounComesFirstIsThePronoun) {
  const SentenceCase cases[] = {
      {"I care about you.", "Я забочусь о вас."},
      {"I test it.", "Я тестирую его."},
      {"I care.", "Я забочусь."},
      {"Vitamin I.", "Витамин I."},
  };
  ExpectTranslations(cases);
  // The pronoun of "need" is the dative of the one who needs (Мне нужна
  // помощь).
  for (const char* english : {"I need help.", "I doubt it.", "I plan to go."}) {
    SCOPED_TRACE(english);
    const std::string got = Translate(english);
    EXPECT_TRUE(got.rfind("Я ", 0) == 0 || got.rfind("Мне ", 0) == 0) << got;
  }
}

// After "do not" a word that may be a verb is the verb; an -ing form with a
// noun article of its own is the progressive after a personal pronoun and
// "be", and after a noun and "be" before its object, the noun elsewhere;
// an -ing subject before "is" and a noun is the
// infinitive, with a dash for the present.
TEST_F(PreResolutionSentencesTest, VerbAfterDoNotProgressivesAndGerundSubjects) {
  const SentenceCase cases[] = {
      {"He is building a house.", "Он строит дом."},
      {"He was warning us.", "Он предупреждал нас."},
      {"He isn't building it.", "Он не строит его."},
      {"The building is tall.", "Здание высокое."},
      {"The workers are building a bridge.", "Рабочие строят мост."},
      {"My sister is meeting her friends.", "Моя сестра встречает своих друзей."},
      {"The meeting is important.", "Встреча важная."},
      {"He doesn't smoke.", "Он не курит."},
      {"I don't care.", "Я не забочусь."},
      {"Reading is fun.", "Читать — веселье."},
      {"Running is a sport.", "Бегать — спорт."},
      {"Swimming is good for you.", "Плавать хорошо для вас."},
  };
  ExpectTranslations(cases);
}

TEST_F(PreResolutionSentencesTest, WordChainAndPhraseEntries) {
  const SentenceCase cases[] = {
      {"Let's go.", "Давайте пойдём."},
      {"Let's read the book.", "Давайте прочитаем книгу."},
      {"He used to live here.", "Он обычно жил здесь."},
      {"We used to work here.", "Мы обычно работали здесь."},
      {"He lives in the most beautiful city.", "Он живёт в самом красивом городе."},
      {"He likes things such as work.", "Он любит вещи например работу."},
      {"He paid about ten dollars.", "Он заплатил примерно десять долларов."},
      {"He thanks you.", "Он благодарит вас."},
      {"She thanks you for your help.", "Она благодарит вас за вашу помощь."},
      {"In May he lives here.", "В мае он живёт здесь."},
      {"In March he lives here.", "В марте он живёт здесь."},
  };
  ExpectTranslations(cases);
}

TEST_F(PreResolutionSentencesTest, MillionAfterANumberStaysBeforeItsNoun) {
  // "million" after a number counts the noun after it: the two are no noun
  // compound and keep their order.
  const SentenceCase cases[] = {{"He built 5 million houses.", " 5 миллионов "},
                                {"He built 5 thousand houses.", " 5 тысяч"}};
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::string russian = Translate(c.sentence);
    size_t counter = russian.find(c.expected);
    size_t houses = russian.find(" дом");
    ASSERT_NE(counter, std::string::npos) << russian;
    ASSERT_NE(houses, std::string::npos) << russian;
    EXPECT_LT(counter, houses) << russian;
  }
}

TEST_F(PreResolutionSentencesTest, AdjectiveAfterSomethingKeepsItsEnding) {
  // "something" is no gerund, so no placeholder stands between it and the
  // adjective.
  std::string russian = Translate("He asked for something new.");
  EXPECT_NE(russian.find("что-то нов"), std::string::npos) << russian;
  EXPECT_EQ(russian.find("нов."), std::string::npos) << russian;
}

// "aged" before a number of years is в возрасте with the genitive, a range
// after it от ... до, "over" старше; "and older" after a number of years
// is и старше. A verb "aged" keeps its own reading.
TEST_F(PreResolutionSentencesTest, AgesAfterAged) {
  const SentenceCase cases[] = {
      {"Dogs aged 3 years and older get the drug.", "Собаки в возрасте 3 лет и старше"},
      {"Pupils aged 7 to 12 years wrote the test.", "в возрасте от 7 до 12 лет"},
      {"Drivers aged over 70 pay more.", "в возрасте старше 70"},
      {"Girls aged between 12 and 15 sang.", "в возрасте от 12 до 15"},
      {"Men 40 years and older came.", "40 лет и старше"},
  };
  ExpectTranslations(cases, vesk::harness::Expect::kHolds);
}

}  // namespace
