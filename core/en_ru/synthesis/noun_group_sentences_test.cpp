// Whole English sentences through the core's exports that check how a
// Russian noun group is built: the counted forms of a few nouns, words of
// quantity after a preposition, and the names of days and months with the
// years written after them. Each case names a piece of the translation.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

struct FragmentCase {
  const char* english;
  const char* russian;  // a piece of the translation
};

class NounGroupSentencesTest : public vesk::harness::StarterCoreTest {
 protected:
  template <size_t N>
  void ExpectFragments(const FragmentCase (&cases)[N]) {
    for (const FragmentCase& c : cases) {
      SCOPED_TRACE(c.english);
      std::string russian = Translate(c.english);
      EXPECT_NE(russian.find(c.russian), std::string::npos) << russian;
    }
  }
};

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
      {"On 2 April the rain stopped.", "2 апреля"},
      {"He left in June 2019.", "в июне 2019 года"},
      {"The school opened in 1998.", "в 1998 году"},
      {"In 2020 we moved.", "В 2020 году мы"},
      {"Monday was cold.", "Понедельник"},
  };
  ExpectFragments(cases);
}

}  // namespace
