/*
 * Checks the form builders against a table of inputs and expected spellings, then their length
 * limits, the twelve case patterns and the storing of texts in the word table. The builder and
 * pattern tests call plain functions and need no sentence. The slot tests first build a small
 * sentence, write through SetSlotText or SetReadingText and read the result back from the
 * readings, so Build has to come before the first access to a slot.
 */
#include "core/ru_en/english_text/english_forms.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

struct FormCase {
  const char* name;
  std::function<std::string(std::string_view)> build;
  const char* in;
  const char* out;
};

// Several rows stand at the edge of a rule. A lone "y" has no consonant before it and gives "ys"
// and "yed"; "stop" doubles its last letter and "visit" does not; "x-ray" stays whole because its
// hyphen is the second character, while the one in "look-up" is the fifth and ends the word.
TEST(EnglishFormsTest, SpellingRules) {
  const std::vector<FormCase> cases = {
      {"plural", PluralizeWord, "box", "boxes"},
      {"plural", PluralizeWord, "hero", "heroes"},
      {"plural", PluralizeWord, "church", "churches"},
      {"plural", PluralizeWord, "dish", "dishes"},
      {"plural", PluralizeWord, "bus", "buses"},
      {"plural", PluralizeWord, "boy", "boys"},
      {"plural", PluralizeWord, "city", "cities"},
      {"plural", PluralizeWord, "book", "books"},
      {"plural", PluralizeWord, "y", "ys"},
      {"plural", PluralizeWord, "news", "news"},
      {"plural", PluralizeWord, "tooth", "teeth"},
      {"plural", PluralizeWord, "woman", "women"},
      {"plural", PluralizeWord, "workman", "workmen"},
      {"plural", PluralizeWord, "human", "humans"},
      {"plural", PluralizeWord, "knife", "knives"},
      {"plural", PluralizeWord, "video", "videos"},
      {"plural", PluralizeWord, "photo", "photos"},
      {"plural", PluralizeWord, "potato", "potatoes"},
      {"plural", PluralizeWord, "march", "march"},
      {"plural", PluralizeWord, "information", "information"},
      {"plural", PluralizeWord, "series", "series"},
      {"plural", PluralizeWord, "*", "*"},
      {"plural", PluralizeWord, "", ""},
      {"rendering", PluralizeRendering, "city", "cities"},
      {"first word", MakeEnglishPlural, "city of light", "cities of light"},
      {"first word", MakeEnglishPlural, "box", "boxes"},
      {"phrase", MakeEnglishPhrasePlural, "stand by", "stands by"},
      {"phrase", MakeEnglishPhrasePlural, "look after", "looks after"},
      {"phrase", MakeEnglishPhrasePlural, "traffic light", "traffic lights"},
      {"phrase", MakeEnglishPhrasePlural, "post office", "post offices"},
      {"phrase", MakeEnglishPhrasePlural, "church", "churches"},
      {"ing", MakeEnglishIngForm, "make", "making"},
      {"ing", MakeEnglishIngForm, "argue", "arguing"},
      {"ing", MakeEnglishIngForm, "see", "seeing"},
      {"ing", MakeEnglishIngForm, "die", "dying"},
      {"ing", MakeEnglishIngForm, "run", "running"},
      {"ing", MakeEnglishIngForm, "visit", "visiting"},  // a word of two vowels keeps one t
      {"ing", MakeEnglishIngForm, "monitor", "monitoring"},
      {"ing", MakeEnglishIngForm, "stop", "stopping"},
      {"ing", MakeEnglishIngForm, "go", "going"},
      {"ing", MakeEnglishIngForm, "be", "being"},
      {"ing", MakeEnglishIngForm, "look after", "looking after"},
      {"ing", MakeEnglishIngForm, "e", "eing"},
      {"ing", MakeEnglishIngForm, "*", "*"},
      {"ing", MakeEnglishIngForm, "", ""},
      {"past", MakeEnglishPastForm, "stop", "stopped"},
      {"past", MakeEnglishPastForm, "visit", "visited"},
      {"past", MakeEnglishPastForm, "play", "played"},
      {"past", MakeEnglishPastForm, "carry", "carried"},
      {"past", MakeEnglishPastForm, "live", "lived"},
      {"past", MakeEnglishPastForm, "look-up", "looked up"},
      {"past", MakeEnglishPastForm, "look after", "looked after"},
      {"past", MakeEnglishPastForm, "x-ray", "x-rayed"},
      {"past", MakeEnglishPastForm, "y", "yed"},
      {"past", MakeEnglishPastForm, "e", "ed"},
      {"past", MakeEnglishPastForm, "*", "*"},
      {"past", MakeEnglishPastForm, "", ""},
      {"adverb", MakeEnglishAdverb, "quick", "quickly"},
      {"adverb", MakeEnglishAdverb, "simple", "simply"},
      {"adverb", MakeEnglishAdverb, "happy", "happily"},
      {"adverb", MakeEnglishAdverb, "amazing", "amazing"},
      {"adverb", MakeEnglishAdverb, "*", "*"},
  };
  for (const FormCase& c : cases) {
    // Rows share names, so the input is part of the trace.
    SCOPED_TRACE(std::string(c.name) + " " + c.in);
    EXPECT_EQ(c.build(c.in), c.out);
  }
}

TEST(EnglishFormsTest, LongTextsAreCutNotOverrun) {
  std::string rest(200, 'x');
  // The limit covers the whole result here: "walked " takes 7 of the 80 characters, which leaves
  // 73 of the 200 x.
  std::string past = MakeEnglishPastForm("walk " + rest);
  EXPECT_EQ(past.size(), 80u);
  EXPECT_EQ(past.substr(0, 7), "walked ");
  // Here the limit covers the rest alone, so the result has 5 + 80 = 85 characters.
  std::string plural = MakeEnglishPlural("cat " + rest);
  EXPECT_EQ(plural, "cats " + rest.substr(0, 80));
}

// The remainder by 3 picks no capital, a first capital or all capitals; the quotient picks no
// apostrophe, one before, one after or both. Pattern 7 has remainder 1 and quotient 2, hence "Big
// word'".
TEST(EnglishFormsTest, CasePatterns) {
  struct Case {
    CasePattern p;
    const char* out;
  };
  const std::vector<Case> cases = {
      {0, "big word"},   {1, "Big word"},    {2, "BIG WORD"},     {3, "'big word"},
      {4, "'Big word"},  {5, "'BIG WORD"},   {6, "big word'"},    {7, "Big word'"},
      {8, "BIG WORD'"},  {9, "'big word'"},  {10, "'Big word'"},  {11, "'BIG WORD'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.p));
    EXPECT_EQ(CaseEnglishText(c.p, "big word"), c.out);
  }
  // Letters outside a..z are never changed.
  EXPECT_EQ(CaseEnglishText(2, "a1\xE0z"), "A1\xE0Z");
}

class SlotTextTest : public ModelTest {};

TEST_F(SlotTextTest, SlotTextTakesTheSlotsPattern) {
  Build("@11 книга = книг/33 | книга = книг/22\n. = ./!!");
  // Writes to both readings of the slot; the expected text is pattern 11, all capitals with an
  // apostrophe on each side.
  SetSlotText(1, "word");
  for (const Reading* r = Words().Word(1).first; r != nullptr; r = r->next) {
    EXPECT_EQ(r->source.view(), "'WORD'");
  }
  Reading& second = *Words().MutableWord(1).first->next;
  // The pattern is applied when a text is written: the new one shapes "Book", while the first
  // reading, written earlier, keeps its text.
  Words().MutableWord(1).case_pattern = 1;
  SetReadingText(1, second, "book");
  EXPECT_EQ(second.source.view(), "Book");
  EXPECT_EQ(Words().FirstReading(1).source.view(), "'WORD'");
}

TEST_F(SlotTextTest, LongTextIsKeptWholeAndNoEscapeIsCut) {
  Build("книга = книг/33\n. = ./!!");
  // The escape fills bytes 37 to 41, so a plain cut at 40 would split it; the field ends at 37
  // instead. The literal is in pieces because the hex escape would otherwise take in the digits
  // after it.
  std::string text = std::string(37, 'a') + "\x7F" "0416" + " end";
  SetSlotText(1, text);
  const Reading& r = Words().FirstReading(1);
  EXPECT_EQ(r.source.view(), std::string(37, 'a'));
  EXPECT_EQ(FullSource(r), text);
  // A short text has to displace the long one kept before, or FullSource would still return the
  // old text.
  SetSlotText(1, "short");
  EXPECT_EQ(FullSource(r), "short");
  driver.full_sources.clear();
}

}  // namespace
}  // namespace vesk
