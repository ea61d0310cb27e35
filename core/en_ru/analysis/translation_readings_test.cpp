#include "core/en_ru/analysis/translation_readings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/en_ru/analysis/english_word_forms.h"
#include "core/frame/model/model_notation.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

// A dictionary word "text/attrs/code1/code2" as the dictionary sources
// write it ("." for an absent attribute).
ArticleWord Word(const std::string& text, const std::string& attrs, const std::string& code1 = "",
                 const std::string& code2 = "") {
  ArticleWord w;
  w.text = TranslationText(Cp(text));
  for (size_t i = 0; i < attrs.size() && i < 6; ++i) {
    w.attributes[i] = attrs[i] == '.' ? 0 : static_cast<uint8_t>(attrs[i]);
  }
  w.code1 = ShortString<2>(Cp(code1));
  w.code2 = ShortString<2>(Cp(code2));
  return w;
}

UnpackedBlock Block(std::vector<ArticleWord> words, uint8_t sense = 0) {
  UnpackedBlock b;
  b.block.attributes[2] = sense;
  b.block.word_count = static_cast<uint8_t>(words.size());
  for (size_t i = 0; i < words.size(); ++i) b.block.words[i] = words[i];
  return b;
}

// Sets up the analysis of `written` as found through candidate `current`
// of its candidates (self = 1 means found as written) with the headword
// `headword` and the translation `translation`.
class TranslationReadingsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    sentence_model.pending_readings = new Reading;
    ClearReading(*sentence_model.pending_readings);
    english_analysis = EnglishAnalysis();
    for (int p = 1; p <= kMaxPendingForms; ++p) ClearWordForms(p);
  }

  void Analysis(const std::string& written, const std::string& headword, int current, int self) {
    EnglishAnalysis& a = english_analysis;
    a.written = FormText(written);
    a.key = a.written;
    a.forms[0] = PendingForm(written);
    a.headword_text = Text255(headword);
    a.headword = Block({Word(headword, "")});
    FormCandidates& c = english_word_forms.words[0];
    c.current = static_cast<uint8_t>(current);
    c.self = static_cast<uint8_t>(self);
    c.stripped = current != self;
    a.inflected = current != self;
  }
  static std::string Pending() { return DumpReadings(sentence_model.pending_readings); }
};

TEST_F(TranslationReadingsTest, TheLongestMatchWins) {
  Analysis("look", "look", 1, 1);
  english_analysis.translation = Block({Word("смотр", "v0", "г7", "г7")});
  AddTranslationReadings(1);
  EXPECT_EQ(Pending(), "look extra:г7 base:look = смотр/4а/0/г7 .second:г7");
  // A phrase of two words discards the word's own readings ...
  english_analysis.headword_text = Text255("look after");
  english_analysis.headword = Block({Word("look", ""), Word("after", "")});
  english_analysis.translation = Block({Word("присматрива", "v04", "а1", "а1"), Word("за", "p5")});
  AddTranslationReadings(2);
  std::string phrase =
      "look\\ after span:2 extra:а1 base:look\\ after = присматрива/4а/0/а1 .second:а1 + "
      "за/11/5 + */11/4";
  EXPECT_EQ(Pending(), phrase);
  // ... and the word's readings found later are not added behind it.
  english_analysis.headword_text = Text255("look");
  english_analysis.headword = Block({Word("look", "")});
  english_analysis.translation = Block({Word("глядет", "v0", "а6", "а6")});
  AddTranslationReadings(1);
  EXPECT_EQ(Pending(), phrase);
  EXPECT_EQ(english_analysis.level, 2);
}

TEST_F(TranslationReadingsTest, APhraseSenseCountsAsTheWordItself) {
  Analysis("look", "look", 1, 1);
  english_analysis.headword = Block({Word("look", ""), Word("out", "")});
  english_analysis.translation = Block({Word("берегись", "v0")}, '*');
  AddTranslationReadings(2);
  EXPECT_EQ(english_analysis.level, 1);
  EXPECT_EQ(english_analysis.headword_text.view(), "look out");
  EXPECT_EQ(Pending(), "look\\ out class:* base:look\\ out = берегись/4а/0");
}

TEST_F(TranslationReadingsTest, AWordKeepsAtMost300ReadingsOfOneLevel) {
  Analysis("stone", "stone", 1, 1);
  for (int i = 0; i < 305; ++i) {
    english_analysis.translation = Block({Word("камен", "n1", "а1", "г1")});
    AddTranslationReadings(1);
  }
  int count = 0;
  for (const Reading* r = sentence_model.pending_readings; r != nullptr; r = r->next) ++count;
  EXPECT_EQ(count, kMaxReadingsPerLevel);
}

TEST_F(TranslationReadingsTest, ATranslationClassIsTakenOncePerWord) {
  Analysis("stone", "stone", 1, 1);
  // The class is the block's noun-type byte, which becomes the class mark.
  auto classed = [](uint8_t translation_class, const char* text) {
    UnpackedBlock b = Block({Word(text, "n1", "", "г1")});
    b.block.attributes[1] = translation_class;
    return b;
  };
  for (auto [translation_class, text] : {std::pair<uint8_t, const char*>{'3', "камен"},
                                         {'3', "булыжник"},
                                         {'4', "глыб"},
                                         {'0', "скал"},
                                         {'0', "утес"}}) {
    english_analysis.translation = classed(translation_class, text);
    AddTranslationReadings(1);
  }
  EXPECT_EQ(Pending(),
            "stone class:3 extra:г1 base:stone = камен/33/1 .second:г1 | "
            "stone class:4 extra:г1 base:stone = глыб/33/1 .second:г1 | "
            "stone class:0 extra:г1 base:stone = скал/33/1 .second:г1 | "
            "stone class:0 extra:г1 base:stone = утес/33/1 .second:г1");
}

TEST_F(TranslationReadingsTest, ATranslationWithoutAWordForTheEndingIsRejected) {
  // "stones" found through "stone", but the translation has no noun.
  Analysis("stones", "stone", 1, 2);
  english_analysis.exact_phrase = true;
  english_analysis.translation = Block({Word("каменн", "a", "а1")});
  AddInflectedReadings(1);
  EXPECT_EQ(Pending(), "\"\" span:0");
  EXPECT_TRUE(english_analysis.processed);
  EXPECT_FALSE(english_analysis.exact_phrase);
}

TEST_F(TranslationReadingsTest, AnEndingMarksTheFirstWordThatCanCarryIt) {
  struct Case {
    const char* written;
    const char* headword;
    std::vector<ArticleWord> translation;
    const char* readings;
  };
  const Case cases[] = {
      // The plural goes to the noun, not to the adjective before it.
      {"stones",
       "stone",
       {Word("каменн", "a", "а1"), Word("стен", "n3", "б1", "д1")},
       "stones base:stone = каменн/22/\\ /а1 + стен/33/2/д1 .attr:3 .second:б1"},
      // A noun that is plural already takes no second plural.
      {"scissors", "scissor", {Word("ножниц", "n2", "", "д1")}, "\"\" span:0"},
      // A perfective verb has no present participle.
      {"closing", "close", {Word("закр", "v3", "в5", "в5")}, "\"\" span:0"},
      // An adverb from an adjective only at the English word's position.
      {"quickly", "quick", {Word("скор", "a", "а1")}, "quickly base:quick = скоро/66/\\ /а1"},
      {"freshly", "fresh", {Word("свеж", "a", "а4")}, "freshly base:fresh = свежо/66/\\ /а4"},
      {"practically",
       "practical",
       {Word("практическ", "a", "а1")},
       "practically base:practical = практически/66/\\ /а1"},
      {"generally", "general", {Word("общ", "a", "а4")}, "generally base:general = обще/66/\\ /а4"},
      // Comparative and superlative: the adjective with "более" and
      // "наиболее" before it.
      {"faster", "fast", {Word("быстр", "a", "а1")}, "faster base:fast = более\\ быстр/22/\\ /а1"},
      {"fastest",
       "fast",
       {Word("быстр", "a", "а1")},
       "fastest base:fast = наиболее\\ быстр/22/\\ /а1"},
      // -ing: the present tense, the present participle and the verbal adverb.
      {"singing",
       "sing",
       {Word("пе", "v0", "д2", "д2")},
       "singing extra:д2 base:sing = пе/4а/1/д2 .second:д2 | "
       "singing extra:д2 base:sing = пе/20/i/д2 .second:д2 | "
       "singing extra:д2 base:sing = пе/88/3/д2 .second:д2"},
      // A reflexive verb of the dictionary takes the endings as any verb:
      // -s the present, -ed the past, -ing the present after "be".
      {"smiles",
       "smile",
       {Word("улыба", "w0", "а1", "а1")},
       "smiles extra:а1 base:smile = улыба/4б/\\ /а1 .second:а1"},
      {"smiled",
       "smile",
       {Word("улыба", "w0", "а1", "а1")},
       "smiled extra:а1 base:smile = улыба/4б/2/а1 .second:а1"},
      {"smiling",
       "smile",
       {Word("улыба", "w0", "а1", "а1")},
       "smiling extra:а1 base:smile = улыба/4б/1/а1 .second:а1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    ResetSentenceModel();
    sentence_model.pending_readings = new Reading;
    ClearReading(*sentence_model.pending_readings);
    english_analysis = EnglishAnalysis();
    Analysis(c.written, c.headword, 1, 2);
    english_analysis.translation = Block(c.translation);
    AddInflectedReadings(1);
    EXPECT_EQ(Pending(), c.readings);
  }
}

TEST_F(TranslationReadingsTest, APastOnlyTranslationGivesThePastReadingAfterASubject) {
  Build("i = я/33");
  Analysis("lead", "lead", 1, 1);
  english_analysis.translation = Block({Word("вел", "v2", "а1", "а1")});
  AddTranslationReadings(1);
  EXPECT_EQ(Pending(),
            "lead extra:а1 base:lead = вел/4а/2/а1 .second:а1 | "
            "lead extra:а1 base:lead = вел/4б/2/а1 .second:а1");
}

TEST_F(TranslationReadingsTest, AfterHavingAPastFormAlsoGivesTheVerbalAdverb) {
  // A perfective verb found through "-ed": its past (mark 4), the reflexive
  // past after a word, and after "having" the verbal adverb (88, mark 3).
  const std::string past =
      "stopped extra:а1 base:stop = останов/4а/4/а1 .second:а1 | "
      "stopped extra:а1 base:stop = останов/4б/4/а1 .second:а1";
  const struct {
    const char* before;
    std::string readings;
  } cases[] = {
      {"having = имея/88", past + " | stopped extra:а1 base:stop = останов/88/3/а1 .second:а1"},
      {"then = тогда/66", past},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    ResetSentenceModel();
    Build(c.before);
    sentence_model.pending_readings = new Reading;
    ClearReading(*sentence_model.pending_readings);
    english_analysis = EnglishAnalysis();
    Analysis("stopped", "stop", 1, 2);
    english_analysis.translation = Block({Word("останов", "v3", "а1", "а1")});
    AddInflectedReadings(1);
    EXPECT_EQ(Pending(), c.readings);
  }
}

TEST_F(TranslationReadingsTest, AWordPhraseTranslatedByTwoFullWordsGetsNoDerivedForms) {
  Build("i = я/33");
  Analysis("worked", "work out", 1, 2);
  english_analysis.forms[1] = PendingForm("out");
  english_analysis.headword = Block({Word("work", ""), Word("out", "")});
  english_analysis.translation =
      Block({Word("разрабатыва", "v0", "а1", "а1"), Word("план", "n1", "а1", "г1")});
  AddInflectedReadings(2);
  EXPECT_EQ(Pending(),
            "worked\\ out span:2 extra:а1 base:work\\ out = разрабатыва/4а/2/а1 .second:а1 + "
            "план/33/1/а1 .second:г1");
}

}  // namespace
}  // namespace vesk
