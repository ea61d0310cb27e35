// Whole sentences through the core's exports: the commas that set off a
// Russian subordinate clause, the place "to" leads to, and the genitive
// after a word of quantity.
#include "core/en_ru/synthesis/clause_commas.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/en_ru/synthesis/destinations.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class ClauseSentencesTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(ClauseSentencesTest, SubordinateClausesAreSetOffByACommaOnce) {
  const SentenceCase cases[] = {
      {"I know that he lives here.", "Я знаю, что он живёт здесь."},
      {"He said that he knows.", "Он сказал, что он знает."},
      {"The woman who came here is my sister.", "Женщина, которая пришла здесь моя сестра."},
      {"I know when he comes.", "Я знаю, когда он приходит."},
      {"I know where she lives.", "Я знаю, где она живёт."},
      {"I don't know why he left.", "Я не знаю, почему он ушёл."},
      {"Call me if you want.", "Позвоните мне, если вы хотите."},
      {"He is older than his brother.", "Он более старый, чем его брат."},
      {"I came home when she left.", "Я пришёл домой, когда она ушла."},
      // A preposition before the relative word goes after the comma.
      {"He lives in the house in which I lived.", "Он живёт в доме, в который я жил."},
      // A conjunction of two words takes its comma before the first.
      {"He came because he was sad.", "Он пришёл, потому что он был печальным."},
      {"He works so that his children can read.", "Он работает, так что его дети могут прочитать."},
      {"She left before he came.", "Она ушла, прежде чем он пришёл."},
      // "whether": the verb before "ли" opens the clause.
      {"I know whether he knows.", "Я знаю, знает ли он."},
      // No comma at the start, after a comma or after "и".
      {"If he comes, I will help.", "Если он приходит, я помогу."},
      {"When will he come?", "Когда он будет приходить?"},
      // "that" as a pronoun opens no clause; "чем" before a number compares.
      {"He understands that.", "Он понимает что."},
      {"He spoke about that a little.", "Он говорил о том немного."},
      {"It took less than two days.", "Оно взяло меньше чем два дня."},
      {"What do you know?", "Что вы знаете?"},
  };
  ExpectTranslations(cases);
}

TEST_F(ClauseSentencesTest, ToBeforeAPlaceIsVOrNaAndToAPersonStaysK) {
  const SentenceCase cases[] = {
      {"We went to the school.", "Мы пошли в школу."},
      {"They went to the city.", "Они пошли в город."},
      {"She went to the concert.", "Она пошла на концерт."},
      {"He drove to the school.", "Он поехал в школу."},
      // "come" and "return" reach a named place; before a thing they
      // approach it.
      {"He came to Moscow.", "Он пришёл в Москву."},
      {"He returned to the house.", "Он вернулся к дому."},
      {"He came to the house.", "Он пришёл к дому."},
      // A name no dictionary knows is a place.
      {"They went to Moscow.", "Они пошли в Москву."},
      // A person: к and the dative.
      {"He went to the doctor.", "Он пошёл к врачу."},
      // Not a verb of motion: "to" keeps its dative.
      {"He gave the book to the woman.", "Он дал книгу женщине."},
      // After a verb of speaking: с and the instrumental.
      {"He talked to his friends.", "Он разговаривал со своими друзьями."},
      {"We will speak to the director.", "Мы будем говорить с директором."},
  };
  ExpectTranslations(cases);
}

// Every verb of motion leads to a place with в or на and the accusative,
// the place a name of several words among them; "in" a place stays the
// prepositional.
TEST_F(ClauseSentencesTest, VerbsOfMotionLeadToANamedPlace) {
  const SentenceCase cases[] = {
      {"They flew to New Zealand.", "в Новую Зеландию."},
      {"We returned to the United States.", "в Соединенные Штаты."},
      {"She sailed to Spain.", "в Испанию."},
      {"They moved to Canada.", "в Канаду."},
      {"He sent the parcel to New York.", "в Нью-Йорк."},
      {"They fled to France.", "во Францию."},
      {"He travelled to the United Kingdom.", "в Соединенное Королевство."},
      {"They emigrated to Australia.", "в Австралию."},
      {"They hurried to the station.", "на станцию."},
      {"My sister lives in New Zealand.", "Моя сестра живёт в Новой Зеландии."},
      {"He gave the book to Mary.", "Он дал книгу Мэри."},
  };
  ExpectTranslations(cases, harness::Expect::kEnd);
}

TEST_F(ClauseSentencesTest, WordsOfQuantityTakeTheGenitiveAndANeuterVerb) {
  const SentenceCase cases[] = {
      {"Many people came.", "Много людей пришло."},
      {"Many women work here.", "Много женщин работает здесь."},
      {"I bought many books.", "Я купил много книг."},
      {"I saw a few friends.", "Я увидел несколько друзей."},
      {"There is much water.", "Там много воды."},
  };
  ExpectTranslations(cases);
}

// A participle phrase after its noun and a verbal adverb after the words of
// its clause are set off by commas: one before, and one after their words
// where the clause's verb follows.
TEST_F(ClauseSentencesTest, ParticipleAndVerbalAdverbPhrasesAreSetOff) {
  const SentenceCase cases[] = {
      {"The letter written by my friend is long.", "Письмо, написанное моим другом, длинное."},
      // The possessive in the phrase may name the clause's subject: свой.
      {"He read the letter written by his friend.", "Он прочитал письмо, написанное своим другом."},
      // After a numeral the participle is plural: in the genitive after
      // two to four and after five ("два письма, написанных").
      {"Two letters written by him came.", "Два письма, написанных им, пришли."},
      {"Five letters written by him came.", "Пять писем, написанных им, пришли."},
      // A verbal adverb after its clause; "without" is its "не".
      {"He left without saying a word.", "Он ушёл, не говоря слово."},
      {"We learn by using the words.", "Мы изучаем, используя слова."},
      // Set off already, or opening the sentence: no second comma.
      {"Saying a word, he left.", "Говоря слово, он ушёл."},
  };
  ExpectTranslations(cases);
}

TEST(ClauseOpenersTest, ReadsTheWordsThatOpenAClause) {
  const struct {
    std::string_view word;
    bool opens;
  } cases[] = {
      {"что"_cp1251, true},     {"чтобы"_cp1251, true}, {"которого"_cp1251, true}, {"когда"_cp1251, true},
      {"если"_cp1251, true},    {"чем"_cp1251, true},   {"где"_cp1251, true},      {"что-то"_cp1251, false},
      {"где-нибудь"_cp1251, false}, {"как"_cp1251, false}, {"и"_cp1251, false},     {"дом"_cp1251, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpensRussianClause(c.word), c.opens);
  }
}

TEST(DestinationWordsTest, ReadsVerbFormsAndTheNounsThatTakeNa) {
  for (const char* form : {"go", "went", "goes", "travelled", "traveling", "copies", "copied", "moving",
                           "brought", "sent", "sailed", "fled", "relocated", "shipped", "swam"}) {
    EXPECT_TRUE(IsMotionVerbForm(form)) << form;
  }
  for (const char* form : {"gave", "give", "know", "belongs", "goal", "sending1"}) {
    EXPECT_FALSE(IsMotionVerbForm(form)) << form;
  }
  for (const char* form : {"speak", "spoke", "talked", "talking"}) {
    EXPECT_TRUE(IsSpeakingVerbForm(form)) << form;
  }
  EXPECT_TRUE(TakesNa("станци"_cp1251));
  EXPECT_TRUE(TakesNa("станц"_cp1251));  // the stem of a noun in -ия
  EXPECT_FALSE(TakesNa("стан"_cp1251));
  EXPECT_TRUE(TakesNa("работ"_cp1251));
  EXPECT_TRUE(TakesNa("пол"_cp1251));
  EXPECT_FALSE(TakesNa("полк"_cp1251));  // a short stem matches whole
  EXPECT_FALSE(TakesNa("город"_cp1251));
  EXPECT_FALSE(TakesNa("школ"_cp1251));
}

}  // namespace
}  // namespace vesk
