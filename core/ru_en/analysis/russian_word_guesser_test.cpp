// The unknown-word guesser: the English noun of an adjective by spelling,
// and whole sentences through the core's exports whose derived words the
// dictionary lacks (the verbal noun, the -ость noun, participles, relational
// adjectives and prefixed verbs), read through their base words, and loan
// words respelled.
#include "core/ru_en/analysis/russian_word_guesser.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

TEST(EnglishNounOfAdjectiveTest, SpellsTheNounOfEachAdjectiveEnding) {
  const struct {
    const char* adjective;
    const char* noun;
  } cases[] = {
      {"possible", "possibility"}, {"normal", "normality"}, {"active", "activity"},
      {"different", "difference"}, {"important", "importance"}, {"electric", "electricity"},
      {"ready", "readiness"},      {"dark", "darkness"},     {"dry", "dryness"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adjective);
    EXPECT_EQ(EnglishNounOfAdjective(c.adjective), c.noun);
  }
}

TEST(EnglishComparativeTest, ShortAdjectivesTakeErLongOnesMore) {
  const struct {
    const char* adjective;
    const char* comparative;
  } cases[] = {
      {"fast", "faster"},   {"big", "bigger"},     {"large", "larger"},          {"easy", "easier"},
      {"quick", "quicker"}, {"simple", "simpler"}, {"important", "more important"},
      {"active", "more active"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.adjective);
    EXPECT_EQ(EnglishComparative(c.adjective), c.comparative);
  }
}

class RussianWordGuesserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
  }
  harness::LoadedCore core_;
};

// Each sentence holds a word the dictionary does not have; the guess gives
// it a part of speech and a case, so the rules around it still work (the
// genitive after a guessed noun reads "of", a guessed adjective agrees).
TEST_F(RussianWordGuesserTest, DerivedWordsReadThroughTheirBase) {
  const struct {
    const char* russian;
    const char* english;
  } cases[] = {
      {"Тестирование программы заняло час.", "The testing of the program occupied an hour."},
      {"Мы начали подсчитывание ошибок.", "We began the counting of errors."},
      {"Он говорил о тестировании.", "He talked about the testing."},
      {"Мы заметили медленность сервиса.", "We noticed the slowness of the service."},
      {"Компьютерная программа работает.", "The computer program works."},
      {"Работающие люди устали.", "Working people wearied."},
      {"Она переписала текст.", "She rewrote text."},
      {"Он отдал книгу.", "He gave a book."},
      {"Он бегает быстрее.", "He runs faster."},
      {"Проблемы возникли вчера.", "Problems arose yesterday."},
      // Loan words the dictionary lacks, respelled with the forms of a
      // model word of their declension or conjugation.
      {"Биологи изучают рекомбинацию генов.", "Biologists study the recombination of genes."},
      {"Мы говорили о дезинфекции.", "We talked about the disinfection."},
      {"Она описала серологическую реакцию.", "She described a serological reaction."},
      {"Врачи рандомизировали пациентов.", "Doctors randomized patients."},
      {"Он контактировал с больными.", "He contacted with sick ones."},
      {"Программа контролируемых испытаний.", "The program of supervised trials."},
      // A word that only looks derived stays unknown.
      {"Я тут хрюмкну.", "I here khriumknu."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.russian);
    EXPECT_EQ(core_.TranslateText(c.russian), c.english);
  }
}

}  // namespace
}  // namespace vesk
