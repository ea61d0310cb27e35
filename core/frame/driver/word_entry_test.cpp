// Word entry of words that no dictionary knows, on the model: no dictionary
// is open, so every word is found nowhere and gets its own text, guessed
// readings from a small guess table, its case and its separator.
#include "core/frame/driver/word_entry.h"

#include <string>
#include <vector>

#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

class WordEntryTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    saved_guesses_.swap(linguistic_data.guesses);
    saved_index_ = linguistic_data.guess_index;
    // -ed: two guesses; -ly: one.
    linguistic_data.guesses = {{"de", "4\xE0", "4"}, {"de", "20", "e"}, {"yl", "66", "1"}};
    linguistic_data.guess_index.fill(0);
    linguistic_data.guess_index['d' - 'a'] = 1;
    linguistic_data.guess_index['y' - 'a'] = 3;
    saved_count_ = dictionary_set.count;
    dictionary_set.count = 0;
    ResetPendingWords();
    driver = DriverState();
  }
  void TearDown() override {
    ResetPendingWords();
    driver = DriverState();
    dictionary_set.count = saved_count_;
    linguistic_data.guesses.swap(saved_guesses_);
    linguistic_data.guess_index = saved_index_;
    ModelTest::TearDown();
  }

  // Enters `word` (cp1251) written with `case_pattern` as the only pending
  // word, with one markup item of kind 5.
  void Enter(const std::string& word, CasePattern case_pattern, uint8_t separator = ' ',
             uint8_t direction = 0, int final = 1) {
    sentence_model.direction = direction;
    pending.count = 1;
    pending.words(1) = WordTextType(word);
    pending.Case(1) = case_pattern;
    AppendItem(pending.Items(1), NewItem(5, 0));
    sentence_model.pending_readings = new Reading();
    EnterWord(final, separator, direction);
    ShiftPendingWords(driver.entry_span);
  }

  std::vector<EnglishGuess> saved_guesses_;
  std::array<uint16_t, 26> saved_index_{};
  uint8_t saved_count_ = 0;
};

TEST_F(WordEntryTest, UnknownWordsCarryTheirTextAndTheirGuesses) {
  const struct {
    const char* word;
    CasePattern case_pattern;
    uint8_t separator;
    const char* slot;
  } cases[] = {
      // Two guesses: two readings, each carrying the text.
      {"blorped", 0, ' ',
       "[1:5] blorped span:-1 = blorped/4а/4 | blorped span:-1 = blorped/20/e"},
      // One guess or none: a word found nowhere (no readings counted).
      {"glibly", 1, ' ', "@1 #0 [1:5] Glibly span:-1 = Glibly/66/1"},
      {"zork", 2, ' ', "@2 #0 [1:5] ZORK span:0 = ZORK//"},
      // Too short for a guess.
      {"fed", 0, ' ', "#0 [1:5] fed span:0 = fed//"},
      // Quotes go back on the text; a later part shows its separator.
      {"zork", 9, ' ', "@9 #0 [1:5] 'zork' span:0 = 'zork'//"},
      {"zork", 0, '-', "#0 [1:5] -zork span:0 = -zork//"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ResetSentenceModel();
    Enter(c.word, c.case_pattern, c.separator);
    ASSERT_EQ(WordCount(), 1);
    EXPECT_EQ(DumpWord(1), c.slot);
    ExpectInvariants();
  }
}

TEST_F(WordEntryTest, AnUnknownWordIsNeverCut) {
  std::string word(60, 'q');
  Enter(word, 1);
  EXPECT_EQ(FullTranslation(*Words().Word(1).first), "Q" + std::string(59, 'q'));
}

TEST_F(WordEntryTest, RussianWordsGetNoGuessesAndRussianCapitals) {
  Enter(Cp("привет"), 1, ' ', 1);
  EXPECT_EQ(DumpWord(1), "@1 #0 [1:5] Привет span:0 = Привет//");
}

TEST_F(WordEntryTest, EnglishReadingsOfRussianWordsTakeTheirCase) {
  const struct {
    const char* sentence;
    const char* readings;  // found, as the Russian analysis leaves them
    CasePattern case_pattern;
    uint8_t separator;
    const char* slot;
  } cases[] = {
      // "you" inside a sentence is lower case whatever the capital.
      {"a = a/66", "you = вы/33", 1, ' ', "@1 [1:5] you name:m = вы/33"},
      {"", "you = вы/33", 1, ' ', "@1 [1:5] You name:m = вы/33"},
      // "i", weekdays, months, class "l" and names take a capital.
      {"a = a/66", "i = я/33", 0, ' ', "[1:5] I name:m = я/33"},
      {"a = a/66", "may = май/33 | monday = понедельник/33", 0, ' ',
       "[1:5] May name:m = май/33 | Monday name:m = понедельник/33"},
      {"a = a/66", "paris class:l = париж/33", 0, ' ', "[1:5] Paris class:l name:m = париж/33"},
      {"a = a/66", "smith name:n = смит/33", 0, ' ', "[1:5] Smith name:n = смит/33"},
      {"a = a/66", "house = дом/33", 0, ' ', "[1:5] house name:m = дом/33"},
      // A later part of a split word.
      {"a = a/66", "house = дом/33", 0, '-', "[1:5] -house name:m extra:2 = дом/33"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readings);
    Build(c.sentence);
    sentence_model.direction = 1;
    pending.count = 1;
    pending.words(1) = "x";
    pending.Case(1) = c.case_pattern;
    AppendItem(pending.Items(1), NewItem(5, 0));
    std::string error;
    sentence_model.pending_readings = ParseReadings(c.readings, &error);
    ASSERT_NE(sentence_model.pending_readings, nullptr) << error;
    EnterWord(1, c.separator, 1);
    ShiftPendingWords(driver.entry_span);
    EXPECT_EQ(DumpWord(WordCount()), c.slot);
  }
}

TEST_F(WordEntryTest, AWordAtAFullTableIsDroppedButNotItsMarkup) {
  std::string table;
  for (int i = 0; i < 99; ++i) table += "w = w/66\n";
  Build(table);
  Enter("zork", 0);
  EXPECT_EQ(WordCount(), 99);
  EXPECT_EQ(DumpWord(99), "[8:5] w = w/66");
  EXPECT_EQ(sentence_model.pending_readings, nullptr);
}

}  // namespace
}  // namespace vesk
