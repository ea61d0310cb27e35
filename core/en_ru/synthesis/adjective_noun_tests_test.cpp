/*
 * Builds a two-word sentence from the model notation, runs one test or filter on word 1, and
 * compares the answer or the dumped readings. In the notation a bar separates readings, a plus
 * sign joins the variants of one reading, and slashes set off a variant's code and its optional
 * mark.
 */
#include "core/en_ru/synthesis/adjective_noun_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

class AdjectiveNounTestsTest : public ModelTest {};

struct PairCase {
  const char* name;
  const char* word;  // readings of word 1 in the model notation
  bool pair;
};

TEST_F(AdjectiveNounTestsTest, AdjectiveNounPairNeedsBothKindsAndNothingElse) {
  const PairCase cases[] = {
      {"both kinds", "light = светл/22 | light = светл/22 + цвет/33", true},
      {"pair first", "light = светл/22 + цвет/33 | light = светл/22", true},
      {"only sole adjectives", "light = светл/22 | light = легк/22", false},
      {"only pairs", "light = светл/22 + цвет/33", false},
      {"a third kind", "light = светл/22 | light = светл/22 + цвет/33 | light = свет/33", false},
      {"pair with a third variant", "light = светл/22 | light = светл/22 + цвет/33 + а/99", false},
      {"noun then adjective", "light = светл/22 | light = свет/33 + светл/22", false},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The std::string on the right makes this a concatenation, since c.word is a plain pointer.
    // The added line supplies the full stop as word 2.
    Build(c.word + std::string("\n. = ./!!"));
    EXPECT_EQ(AdjectiveNounPair(1), c.pair);
  }
  // Words 0 and 7 lie outside the two-word sentence, so the walk finds no reading and neither flag
  // is set.
  EXPECT_FALSE(AdjectiveNounPair(0));
  EXPECT_FALSE(AdjectiveNounPair(7));
}

TEST_F(AdjectiveNounTestsTest, FiltersDropOneKindAndNeverTheLastReading) {
  Build("light = светл/22 | light = светл/22 + цвет/33 | light = легк/22\n. = ./!!");
  DropAdjectiveNounPairs(1);
  EXPECT_EQ(DumpWord(1), "light = светл/22 | light = легк/22");

  // The sentence is built again because the first filter has already removed the pair.
  Build("light = светл/22 | light = светл/22 + цвет/33 | light = легк/22\n. = ./!!");
  DropSoleAdjectives(1);
  EXPECT_EQ(DumpWord(1), "light = светл/22 + цвет/33");

  // A word of sole adjectives only keeps its last one.
  Build("light = светл/22 | light = легк/22\n. = ./!!");
  // Both readings match the filter. The one with светл goes first, and легк then stays because it
  // is the only one left.
  DropSoleAdjectives(1);
  EXPECT_EQ(DumpWord(1), "light = легк/22");
}

struct TenseCase {
  const char* name;
  const char* word;
  bool both;
};

TEST_F(AdjectiveNounTestsTest, PresentAndPastFormsNeedsBothGroups) {
  // The last case gives the noun mark 3, which would count as present if the code were not checked
  // before the mark. The blank-mark case fails even though marks 0 and 4 are both there.
  const TenseCase cases[] = {
      {"present and past", "put = клад/4а/0 | put = полож/4а/4", true},
      {"infinitive and past", "put = полож/4а/3 | put = клад/4а/2", true},
      {"only past", "put = клал/4а/2 | put = полож/4а/4", false},
      {"only present", "put = клад/4а/0 | put = полож/4а/3", false},
      {"blank mark", "put = клад/4а/0 | put = клад/4а | put = полож/4а/4", false},
      {"reflexive verb", "put = клад/4а/0 | put = клад/4б/2", false},
      {"noun among them", "put = клад/4а/0 | put = полож/4а/4 | put = ставк/33/3", false},
  };
  for (const TenseCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.word + std::string("\n. = ./!!"));
    EXPECT_EQ(PresentAndPastForms(1), c.both);
  }
}

TEST_F(AdjectiveNounTestsTest, KeepPastFormsKeepsMarksTwoAndFour) {
  Build("put = клад/4а/0 | put = полож/4а/4 | put = клад/4а/2 | put = полож/4а/3\n. = ./!!");
  KeepPastForms(1);
  // The two survivors keep the order they had in the list.
  EXPECT_EQ(DumpWord(1), "put = полож/4а/4 | put = клад/4а/2");

  // Without any past reading the word keeps its last reading.
  Build("put = клад/4а/0 | put = полож/4а/3\n. = ./!!");
  KeepPastForms(1);
  EXPECT_EQ(DumpWord(1), "put = полож/4а/3");
}

}  // namespace
}  // namespace vesk
