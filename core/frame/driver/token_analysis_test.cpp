// Steps of the driver on the model: the ready readings of words that are
// not looked up.
#include "core/frame/driver/token_analysis.h"

#include <string>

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

}  // namespace
}  // namespace vesk
