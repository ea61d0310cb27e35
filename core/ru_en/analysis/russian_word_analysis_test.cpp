#include "core/ru_en/analysis/russian_word_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/frame/data/article_buffer.h"
#include "core/frame/data/dictionary_set.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

std::vector<uint8_t> ReadBinary(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One reading as "text code mark pairs span", pairs as "fn,fn".
std::string Describe(const Reading& r) {
  std::string out = Utf8(r.source.view());
  const Variant& v = r.ReadVariant(1);
  out += " " + Utf8(v.code.view()) + " " + Utf8(v.mark.view()) + " ";
  for (int k = 0; k < v.form_count && k < Variant::kFormPairs; ++k) {
    if (k > 0) out += ",";
    out.push_back(static_cast<char>(v.form_pairs[k].form));
    out.push_back(static_cast<char>(v.form_pairs[k].number));
  }
  out += " " + std::to_string(r.span);
  if (r.variants_used > 1) out += " +" + std::to_string(r.variants_used - 1);
  return out;
}

// The starter endings, irregular verbs and form table, and the analysis
// fixture dictionary.
class RussianAnalysisTest : public ModelTest {
 protected:
  static void SetUpTestSuite() {
    const std::string bin = VESK_BIN_DIR;
    ASSERT_TRUE(ParseEndingList(ReadBinary(bin + "/flex0.dat"), linguistic_data));
    ASSERT_TRUE(ParseIrregularVerbs(ReadBinary(bin + "/irve0.dat"), linguistic_data));
    ASSERT_TRUE(ParseRussianForms(ReadBinary(bin + "/armok.dat"), linguistic_data));
  }
  static void TearDownTestSuite() { linguistic_data = LinguisticData(); }

  void SetUp() override {
    ModelTest::SetUp();
    SetDirection(1);
    saved_ = linguistic_data;
    ASSERT_TRUE(AllocArticleBuffer());
    InitDictionarySet(dictionary_set);
    Text255 names[kMaxDictionaries];
    names[0] = Text255(std::string(VESK_BIN_DIR) + "/testdata/ru_en/analysis_");
    int status = -9;
    ASSERT_TRUE(OpenDictionarySet(dictionary_set, names, 0, status, 1)) << status;
    current_dictionary = 1;
  }
  void TearDown() override {
    FreeReadingList(sentence_model.pending_readings);
    CloseDictionarySet(dictionary_set);
    FreeArticleBuffer();
    linguistic_data = saved_;
    ModelTest::TearDown();
  }

  // Analyses the first of `words` (UTF-8) and describes every reading made;
  // "-" when the word was found nowhere.
  static std::vector<std::string> Analyze(const std::vector<std::string>& words) {
    PendingWords pending_words;
    for (size_t k = 0; k < words.size(); ++k) pending_words(static_cast<int>(k) + 1) = WordTextType(Cp(words[k]));
    AnalyzeRussianWord(static_cast<int>(words.size()), pending_words.Forms());
    std::vector<std::string> out;
    for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) {
      if (r->span == 0) {
        out.push_back("-");
        continue;
      }
      out.push_back(Describe(*r));
    }
    return out;
  }

  LinguisticData saved_;
};

using Readings = std::vector<std::string>;

TEST_F(RussianAnalysisTest, EndingLengthLimits) {
  // Only the letters that start a group of the ending list count, and no
  // group's endings are longer than its longest.
  struct Case {
    const char* word;
    int expected;
  };
  const Case cases[] = {
      {"в", 0},                     // one letter: only the empty ending
      {"дом", 2},                   // n - 1
      {"городами", 6},              // 8 letters: at most 6
      // 12 letters: at most 10; the 8-letter ending "итавшего" would start
      // with "и", whose group is shorter; the "т" group holds endings of up
      // to 7 letters (тившись), so 7 ("тавшего") is tried first.
      {"прочитавшего", 7},
      {"xyz", 0},                   // no group for Latin letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string w = Cp(c.word);
    int got = MaxEndingLength(static_cast<int>(w.size()), w);
    EXPECT_LE(got, w.size() >= 11 ? 10 : (w.size() >= 7 ? 6 : static_cast<int>(w.size()) - 1));
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(RussianAnalysisTest, WordsAndTheirReadings) {
  struct Case {
    std::vector<std::string> words;
    Readings readings;
  };
  const std::vector<Case> cases = {
      // One letter: the whole word is the stem; both prepositions, in
      // dictionary order.
      {{"в"}, {"in 11 6  1", "into 11 4  1"}},
      // The singular paradigm gives the form, the plural paradigm the
      // English plural.
      {{"книгу"}, {"book 33 3 43 1"}},
      {{"книги"}, {"book 33 3 23 1", "books 33 2 12,42 1"}},
      {{"городе"}, {"city 33 1 61 1", "town 33 1 61 1"}},
      // A past verb gets its English past (irregular or regular).
      {{"читал"}, {"read 4а 2 01 1 +1"}},
      {{"играла"}, {"played 4а 2 03 1"}},
      {{"читает"}, {"read 4а 0 31 1 +1"}},
      // Several splits: стал-и (steel) and ста-ли (became).
      {{"стали"}, {"became 4а 4 02 1 +1", "steel 33 3 23,33,63 1", "steels 33 2 12,42 1"}},
      // A reflexive form of a verb that has none of its own: the passive
      // participle, which the sentence rules give a form of be.
      {{"строится"}, {"built 4б 2 31 1"}},
      {{"строиться"}, {"built 4б 2 00 1"}},
      // A short passive participle (paradigm code 2, group 40).
      {{"построен"}, {"built 25 0 08 1"}},
      {{"построена"}, {"built 25 0 08 1"}},
      // A reflexive verb of the dictionary keeps its meaning.
      {{"учится"}, {"learn 4а 0 31 1"}},
      // A participle: the -ing form of its verb; led by не, negated.
      {{"читающий"}, {"reading 20 1 11 1"}},
      {{"нечитающий"}, {"illiterate 22   11 1"}},
      {{"неиграющий"}, {"not playing 20 1 11 1"}},
      // A short adjective that lost its н; the word comes back whole when
      // the inserted letters find nothing (силен is a word of its own).
      {{"нужен"}, {"necessary 22 s 11 1"}},
      {{"силен"}, {"strongly 66    1"}},
      // An adverb in о from its adjective; a noun stem met on that retry
      // makes none.
      {{"быстро"}, {"fastly 66   00 1"}},
      {{"метро"}, {"-"}},
      // Two-word entries replace the one-word readings.
      {{"ничего", "не"}, {"nothing 33 4  2 +1"}},
      {{"ничего"}, {"nothing 33 4  1"}},
      {{"смотрел", "на"}, {"looked at 4а 2 01 2 +1"}},
      // Forms of be.
      {{"будет"}, {"will 4а 0 31 1"}},
      {{"были"}, {"were 4а 2 02 1"}},
      {{"быть"}, {"be 4а 0 00 1"}},
      {{"является"}, {"is 4а 0 31 1"}},
      {{"являюсь"}, {"am 4а 0 11 1"}},
      {{"являются"}, {"are 4а 0 32 1"}},
      {{"zzz"}, {"-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0]);
    EXPECT_EQ(Analyze(c.words), c.readings);
  }
}

TEST_F(RussianAnalysisTest, NoWordMakesTheAnalysisLoop) {
  // Each of these meets a self-repeating rule (не, нн, inserted letters,
  // a final о) again and again; every one ends.
  for (const char* word : {"нененененененененененене", "оооооооооооооооооо", "ннннннннннннннннн",
                           "нененнннное", "стлллллен", "судна", "нннооо", "ьнньнньн"}) {
    SCOPED_TRACE(word);
    Analyze({word});
  }
  std::string longest(80, '\xEE');  // о x 80
  PendingWords pending_words;
  pending_words(1) = WordTextType(longest);
  AnalyzeRussianWord(1, pending_words.Forms());
  SUCCEED();
}

TEST_F(RussianAnalysisTest, DamagedFormTableFindsNothingOutsideIt) {
  ASSERT_FALSE(linguistic_data.form_groups.empty());
  const LinguisticData good = linguistic_data;
  // Heads pointing past the records.
  for (FormGroup& g : linguistic_data.form_groups) g.first_record = static_cast<uint16_t>(g.first_record * 7 + 3);
  EXPECT_NO_THROW(Analyze({"книгами"}));
  // Heads out of order.
  linguistic_data = good;
  std::reverse(linguistic_data.form_groups.begin(), linguistic_data.form_groups.end());
  EXPECT_NO_THROW(Analyze({"городе"}));
  // Records cut short behind their heads.
  linguistic_data = good;
  linguistic_data.forms.resize(5);
  linguistic_data.form_endings.resize(5);
  EXPECT_NO_THROW(Analyze({"читающий"}));
  // No ending groups: only the empty ending is tried.
  linguistic_data = good;
  linguistic_data.ending_groups.clear();
  EXPECT_EQ(Analyze({"в"}), (Readings{"in 11 6  1", "into 11 4  1"}));
  EXPECT_EQ(Analyze({"городе"}), Readings{"-"});
  // No form table at all.
  linguistic_data = good;
  linguistic_data.form_groups.clear();
  EXPECT_EQ(Analyze({"в"}), Readings{"-"});
}

class RussianReadingsAfterWordsTest : public RussianAnalysisTest {};

TEST_F(RussianReadingsAfterWordsTest, NotAndWouldBeforeAPastVerb) {
  struct Case {
    const char* sentence;  // the sentence so far, in model notation
    const char* word;
    Readings readings;
    const char* last_word;  // the sentence's last word afterwards
  };
  const Case cases[] = {
      // не before a past: "did not" and the base form.
      {"not = не/66", "играл", {"play 4а 2 01 1"}, "did\\ not = не/99"},
      // After бы no past is built; a не after бы reads "not".
      {"would = бы/99", "играл", {"play 4а 0 01 1"}, "would = бы/99"},
      {"would = бы/99\nnot = не/66", "играл", {"play 4а 0 01 1"}, "not = не/99"},
      // A one-word text keeps its "не" for the sentence rules.
      {"not = не/66", "является", {"is 4а 0 31 1"}, "not = не/66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    ResetSentenceModel();
    SetDirection(1);
    Build(c.sentence);
    EXPECT_EQ(Analyze({c.word}), c.readings);
    EXPECT_EQ(DumpWord(WordCount()), c.last_word);
  }
}

}  // namespace
}  // namespace vesk
