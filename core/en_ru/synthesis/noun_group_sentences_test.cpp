// Whole English sentences through the core's exports that check how a
// Russian noun group is built: the counted forms of a few nouns, words of
// quantity after a preposition, and the names of days and months with the
// years written after them. Each case names a piece of the translation.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

using vesk::harness::FragmentCase;

class NounGroupSentencesTest : public vesk::harness::StarterCoreTest {};

// After a count the genitive plural of год is лет and that of люди is
// человек; after много it stays людей. Two to four take the genitive
// singular.
TEST_F(NounGroupSentencesTest, CountedForms) {
  const FragmentCase cases[] = {
      {"He lived in Oslo for ten years.", "десять лет"},
      {"We waited 20 years.", "20 лет"},
      {"She worked there for three years.", "три года"},
      {"Seven people live in this house.", "Семь человек"},
      {"Several people came.", "Несколько человек"},
      {"Many people came.", "Много людей"},
      {"How many people came?", "Сколько человек"},
      {"Three people left early.", "Три человека"},
      {"We met 23 people.", "23 человека"},
      {"The old tower stood for thousands of years.", "тысяч лет"},
  };
  ExpectFragments(cases);
}

// несколько, много and сколько decline after a preposition, with the
// preposition's о form before мн-.
TEST_F(NounGroupSentencesTest, QuantityWordsAfterPrepositions) {
  const FragmentCase cases[] = {
      {"She went with several friends to several shops.", "с несколькими друзьями к нескольким магазинам"},
      {"They talked about several books.", "о нескольких книгах"},
      {"She spoke with many doctors.", "со многими врачами"},
      {"I paid for several tickets.", "за несколько билетов"},
      // A numeral word after a preposition that ends a phrase declines too.
      {"Along with six friends he left.", "Вместе с шестью друзьями"},
  };
  ExpectFragments(cases);
}

// Weekdays and months lose the English capital inside the sentence; "on"
// before a date writes nothing; a year after a month takes года, after
// "in" alone году.
TEST_F(NounGroupSentencesTest, DaysMonthsAndYears) {
  const FragmentCase cases[] = {
      {"The shop opens on Monday.", "в понедельник"},
      {"The concert is on Saturday, 12 July.", "в субботу, 12 июля"},
      {"They married on 7 May.", "7 мая"},
      {"They left on May 7.", "7 мая"},
      {"On 2 April the snow melted.", "2 апреля"},
      {"He left in June 2019.", "в июне 2019 года"},
      {"The school opened in 1998.", "в 1998 году"},
      {"In 2020 we moved.", "В 2020 году мы"},
      {"Monday was cold.", "Понедельник"},
  };
  ExpectFragments(cases);
}

// о before мне and всех is обо, also after a verb's phrase; "in" and "at"
// before a place that takes на (a kitchen, a station, a street, a page or
// a diagram) are на; other places keep в.
TEST_F(NounGroupSentencesTest, PrepositionForms) {
  const FragmentCase cases[] = {
      {"He asked about me.", "обо мне"},
      {"They thought about all the guests.", "обо всех гостях"},
      {"She cooks in the kitchen.", "на кухне"},
      {"We waited at the station.", "на станции"},
      {"The table is on page 5.", "на странице 5"},
      {"The trend is clear in the diagram.", "на диаграмме"},
      {"I live in the city.", "в городе"},
      {"He sat with his friends.", "со своими друзьями"},
  };
  ExpectFragments(cases);
}

// "at risk" of a group of people is в группе риска, with the degree of the
// risk before риска.
TEST_F(NounGroupSentencesTest, GroupsAtRisk) {
  const FragmentCase cases[] = {
      {"Old dogs are at risk.", "в группе риска"},
      {"Miners are at high risk.", "в группе высокого риска"},
      {"Pilots are at higher risk.", "в группе повышенного риска"},
  };
  ExpectFragments(cases);
}

// "most" before a plural noun group is большинство in the group's case
// with the genitive after it; "the most" stays the superlative. A noun of
// number (million, thousand) puts the noun after it in the genitive, and
// a dictionary adjective after a number is counted with its noun even when
// written with a capital.
TEST_F(NounGroupSentencesTest, MostMillionsAndCapitalisedAdjectives) {
  const FragmentCase cases[] = {
      {"Most cats sleep a lot.", "Большинство котов"},
      {"The rule holds in most schools.", "в большинстве школ"},
      {"The most expensive car is red.", "Самая дорогая машина"},
      {"Ten million tourists came.", "миллионов туристов"},
      {"He bought 12 German cars.", "12 немецких машин"},
  };
  ExpectFragments(cases);
}

// A noun compound's modifiers take the genitive, and only they: a group
// joined after them by "and" or "or" stands beside the compound's head, in
// its case.
TEST_F(NounGroupSentencesTest, GroupAfterACompoundTakesTheHeadsCase) {
  const FragmentCase cases[] = {
      {"Copy the backup files and other images.", "файлы резервной копии и другие изображения"},
      {"He lives with the bank manager and his wife.", "с менеджером банка и его женой"},
      {"She cleaned the kitchen table and two chairs.", "стол кухни и два стула"},
  };
  ExpectFragments(cases);
}

// A noun written in two Russian words (timestamp: метка времени, sunset:
// заход солнца) takes part in a noun compound as any noun, its second word
// fixed.
TEST_F(NounGroupSentencesTest, NounsOfTwoWordsInCompounds) {
  const FragmentCase cases[] = {
      {"The file timestamp is wrong.", "Метка времени файла"},
      {"We read the sunset clauses.", "пункты захода солнца"},
  };
  ExpectFragments(cases);
}

}  // namespace
