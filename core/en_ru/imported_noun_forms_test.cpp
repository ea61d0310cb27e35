// The forms of imported nouns whose stem changes between their forms (a
// fleeting vowel: кошелёк, кошелька; узел, узлов; a changing stem: ухо,
// уши; курица, куры), of nouns in -ий with -ии (гений, о гении) and of nouns
// declined like adjectives (полицейский, будущее), each through the exports
// in a sentence of its own: the import gave each its paradigm rows, checked
// against hunspell-ru, and the synthesis writes the case the sentence asks.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class ImportedNounFormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VESK_DICTIONARY_IMPORTED) GTEST_SKIP() << "the import did not run";
    ASSERT_TRUE(core_.loaded());
    ASSERT_EQ(core_.Open(), 0);
  }
  vesk::harness::LoadedCore core_;
};

TEST_F(ImportedNounFormsTest, StemChangesAndAdjectiveDeclensions) {
  struct Case {
    const char* english;
    const char* form;  // expected in the translation (UTF-8)
  };
  const Case cases[] = {
      // Fleeting vowels: -ёк, -ел, -ей, -оть; -ёнок with its plural -ята.
      {"There is money in my purse.", "в моём кошельке"},
      {"The rope has many knots.", "много узлов"},
      {"The boilers are old.", "Котлы"},
      {"We saw many ants.", "много муравьев"},
      {"She wrote about her elbows.", "о своих локтях"},
      {"I saw two kittens.", "двух котят"},
      {"The ice is thin.", "Лёд"},
      // Changing stems: уши, колец, куры; ложь keeps its singular.
      {"He covered his ears.", "уши"},
      {"He has many rings.", "много колец"},
      {"The hens are in the yard.", "Куры"},
      {"He told many lies.", "много лжи"},
      // -ий with -ии in the prepositional.
      {"We talked about the genius.", "о гении"},
      // Declined like adjectives.
      {"I spoke to the policeman.", "с полицейским"},
      {"Think about the future.", "о будущем"},
      {"The workers went home.", "Рабочие"},
      // -ий with ь before the ending (третий, третьего).
      {"The third house is red.", "Третий дом"},
      {"We spoke about the third letter.", "о третьем письме"},
      // A fleeting е before ль, no plural (кашель, кашля).
      {"The nurse asked about his cough.", "кашле"},
      {"The cough was dry.", "Кашель"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = core_.TranslateText(c.english);
    EXPECT_NE(got.find(c.form), std::string::npos) << got;
  }
}

// The perfectives of imported verbs whose stem changes between their forms
// (обогнать, обгонят; послать, пошлют; свергнуть, сверг), chosen for a
// completed past act.
TEST_F(ImportedNounFormsTest, PerfectivesOfAChangingStem) {
  struct Case {
    const char* english;
    const char* form;  // expected in the translation (UTF-8)
  };
  const Case cases[] = {
      {"The runners overtook him.", "обогнали"},
      {"They dispatched two parcels.", "послали"},
      {"The army overthrew the old king.", "свергла"},
      {"The climbers attained the summit.", "достигли"},
      {"Suddenly the cat disappeared.", "кот исчез"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::string got = core_.TranslateText(c.english);
    EXPECT_NE(got.find(c.form), std::string::npos) << got;
  }
}

}  // namespace
