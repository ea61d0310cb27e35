// Word forms of frequent English words that the general dictionary the build
// makes must let the English analysis find: irregular plurals and verb forms
// beyond the irregular-verb table, adjectives in -ed with sections of their
// own, American spellings and the present of a verb written with its
// perfective first. Each form is
// translated through the exports in a sentence of its own; it must come out
// in Russian, not left in Latin letters.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class WordFormCoverageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!VESK_DICTIONARY_IMPORTED) {
      GTEST_SKIP() << "the general dictionary holds the hand-written articles alone";
    }
    ASSERT_TRUE(core_.loaded());
    ASSERT_EQ(core_.Open(), 0);
  }
  vesk::harness::LoadedCore core_;
};

bool HasLatinLetter(const std::string& text) {
  for (char ch : text) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) return true;
  }
  return false;
}

TEST_F(WordFormCoverageTest, FrequentWordFormsComeOutInRussian) {
  struct Case {
    const char* english;
    const char* russian;  // a stem the translation holds (UTF-8)
  };
  const Case cases[] = {
      // Plurals and verb forms the spelling rules and the irregular-verb
      // table do not reach.
      {"The dentist cleaned my teeth.", "зуб"},
      {"Her feet were cold.", "ног"},
      {"Two mice ran across the floor.", "мыш"},
      {"In winter the geese flew south.", "гус"},
      {"We agreed on three criteria.", "критери"},
      {"Such phenomena are rare.", "явлен"},
      {"The patient did not respond to the stimuli.", "стимул"},
      {"My uncle underwent an operation last year.", "испыта"},
      {"The patient has undergone two operations.", "испыта"},
      {"Nobody foresaw the crisis.", "предви"},
      {"The bank withheld the money.", "отка"},
      // Adjectives in -ed with sections of their own.
      {"She is a married woman.", "женат"},
      // American spellings of words the dictionary writes the British way.
      {"It is an honor to meet you.", "чест"},
      {"She was treated for anemia.", "анеми"},
      {"Blue is my favorite color.", "любим"},
      {"The weather was favorable.", "благоприятн"},
      {"The road is ten kilometers long.", "километр"},
      {"The soup has a strange flavor.", "вкус"},
      {"The air was full of vapor.", "пар"},
      {"Many doctors were skeptical.", "скептич"},
      {"She visited a gynecologist.", "гинеколог"},
      {"He spoke with great vigor.", "сил"},
      {"The bottle holds two liters.", "литр"},
      {"The patient had edema in both legs.", "отек"},
      {"The knight wore heavy armor.", "вооружени"},
      {"She spoke with candor.", "искренн"},
      {"The bridge withstood the storm.", "противостоя"},
      {"The court upheld the law.", "поддерж"},
      {"I overheard their talk.", "подслуш"},
      {"They rebuilt the old church.", "отстроили"},
      {"The nurse oversaw the ward.", "надзира"},
      {"The boy outgrew his shoes.", "перераста"},
      {"The car overtook the truck.", "обгоня"},
      // The present of verbs written with their perfective first.
      {"The sky becomes dark.", "станов"},
      {"She often forgets her keys.", "забыва"},
      // An irregular form that is also a noun of its own, in its plural.
      {"He wrote down his thoughts.", "мысл"},
      // Frequent words the dictionary had no entry for.
      {"The answer is still unclear.", "неясн"},
      {"My son is a teenager.", "подрост"},
      {"Small droplets carry the virus.", "капл"},
      {"We saw hundreds of birds.", "сотн"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.english);
    std::string out = core_.TranslateText(c.english);
    EXPECT_NE(out.find(c.russian), std::string::npos) << out;
    EXPECT_FALSE(HasLatinLetter(out)) << out;
  }
}

}  // namespace
