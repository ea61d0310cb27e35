// The casing of a found English word's Russian translations at its entry.
#include "core/en_ru/analysis/english_word_case.h"

#include <initializer_list>
#include <string>

#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

class EnglishWordCaseTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ResetPendingWords();
    driver = DriverState();
  }
  void TearDown() override {
    ResetPendingWords();
    driver = DriverState();
    ModelTest::TearDown();
  }
};

TEST_F(EnglishWordCaseTest, FoundWordsTakeTheCaseOfTheirSourceWords) {
  const struct {
    const char* sentence;  // the words entered before
    const char* reading;
    int case_pattern;
    int span;
    std::initializer_list<CasePattern> source_cases;
    uint8_t separator;
    const char* cased;
  } cases[] = {
      {"", "house = дом/33", 1, 1, {1}, ' ', "house = Дом/33"},
      {"", "house = дом/33", 2, 1, {2}, ' ', "house = ДОМ/33"},
      {"", "house = дом/33", 10, 1, {10}, ' ', "house = 'Дом'/33"},
      {"", "house = Дом/33", 0, 1, {0}, ' ', "house = дом/33"},
      // Weekdays, months and "i" lose the English capital inside a sentence.
      {"on = в/11", "monday = понедельник/33", 1, 1, {1}, ' ', "monday = понедельник/33"},
      {"", "monday = понедельник/33", 1, 1, {1}, ' ', "monday = Понедельник/33"},
      {"so = так/66", "i = я/33", 1, 1, {1}, ' ', "i = я/33"},
      // A phrase: each Russian word takes its English word's capitals.
      {"", "right\\ now span:2 = прямо/66 + сейчас/66 + же/99", 1, 2, {1, 0}, ' ',
       "right\\ now span:2 = Прямо/66 + сейчас/66 + же/99"},
      {"", "right\\ now span:2 = прямо/66 + сейчас/66 + же/99", 0, 2, {0, 2}, ' ',
       "right\\ now span:2 = прямо/66 + СЕЙЧАС/66 + ЖЕ/99"},
      // A trailing marker variant is not cased.
      {"", "look\\ at span:2 = смотреть/4а + на/11 + */11", 2, 2, {2, 2}, ' ',
       "look\\ at span:2 = СМОТРЕТЬ/4а + НА/11 + */11"},
      // A name led by "the": its first word in capitals.
      {"", "the\\ united\\ states span:3 class:\\xA3 = соединенные/22 + штаты/33", 0, 3, {0, 0, 0},
       ' ', "the\\ united\\ states span:3 class:\\xA3 = Соединенные/22 + штаты/33"},
      // A later part of a split word shows its separator.
      {"", "house = дом/33", 0, 1, {0}, '-', "house = -дом/33"},
      // A name after a title is written as it is.
      {"mr = мистер/33", "smith = кузнец/33/1/а1", 1, 1, {1}, ' ', "smith = Smith/66/1"},
      {"mr = мистер/33", "smith name:n = Смит/33", 1, 1, {1}, ' ', "smith name:n = Смит/33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reading);
    Build(c.sentence);
    int k = 1;
    for (CasePattern p : c.source_cases) pending.Case(k++) = p;
    std::string error;
    Reading* r = ParseReadings(c.reading, &error);
    ASSERT_NE(r, nullptr) << error;
    EntryCase entry;
    entry.span = c.span;
    entry.separator = c.separator;
    entry.case_pattern = c.case_pattern;
    CaseReadingVariants(*r, entry);
    EXPECT_EQ(DumpReadings(r), c.cased);
    FreeReadingList(r);
  }
}

}  // namespace
}  // namespace vesk
