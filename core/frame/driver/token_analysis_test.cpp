// Steps of the driver on the model: the ready readings of words that are
// not looked up, and the casing of a found word's translations.
#include "core/frame/driver/token_analysis.h"

#include <string>

#include "core/frame/driver/number_words.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

class DriverStepTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    saved_filter_ = g_format_hooks.word_filter_hook;
    ResetPendingWords();
    driver = DriverState();
  }
  void TearDown() override {
    g_format_hooks.word_filter_hook = saved_filter_;
    ResetPendingWords();
    driver = DriverState();
    ModelTest::TearDown();
  }

  // Makes `word` (cp1251) the only pending word, written with `case_pattern`.
  static void Pend(const std::string& word, CasePattern case_pattern) {
    pending.count = 1;
    pending.words(1) = WordTextType(word);
    pending.Case(1) = case_pattern;
  }

  bool (*saved_filter_)(MarkupItem*) = nullptr;
};

bool KeepUntranslated(MarkupItem*) { return false; }
bool Translate(MarkupItem*) { return true; }

TEST_F(DriverStepTest, WordsThatAreNotLookedUpGetReadyReadings) {
  const struct {
    bool (*filter)(MarkupItem*);
    uint8_t direction;
    const char* word;
    CasePattern case_pattern;
    const char* reading;  // "" when the word is looked up
  } cases[] = {
      // The reader keeps the word as it was read.
      {KeepUntranslated, 0, "hello", 1, "Hello = Hello/66"},
      {KeepUntranslated, 0, "nasa", 2, "NASA = NASA/66"},
      {KeepUntranslated, 1, "мир", 1, "Мир = Мир/66"},
      // A lone apostrophe and a lone hyphen.
      {Translate, 0, "'", 0, "\"\" = '/66"},
      {Translate, 0, "-", 0, "\"\" = -/**"},
      {Translate, 1, "-", 0, "- = -/**"},
      {Translate, 1, "'", 0, ""},
      {Translate, 0, "hello", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ResetPendingWords();
    g_format_hooks.word_filter_hook = c.filter;
    sentence_model.direction = c.direction;
    Pend(Cp(c.word), c.case_pattern);
    bool ready = ClassifyPendingWord(c.direction);
    EXPECT_EQ(ready, *c.reading != '\0');
    if (ready) {
      EXPECT_EQ(DumpReadings(sentence_model.pending_readings), c.reading);
      EXPECT_EQ(pending.ready_reading, sentence_model.pending_readings);
    }
  }
}

TEST_F(DriverStepTest, FoundWordsTakeTheCaseOfTheirSourceWords) {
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
