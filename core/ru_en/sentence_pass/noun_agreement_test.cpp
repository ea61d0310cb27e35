/*
 * Checks how nouns, modifiers, numerals and prepositions are narrowed to readings that agree. The
 * first four tests build a small sentence, call one narrowing function directly and look at the
 * readings that survive; the last runs AgreeNouns over whole sentences and compares only the
 * English. In nouns and adjectives a form pair is a case digit and then a number digit, so 12 is
 * nominative plural and 61 is prepositional singular. Where a test calls BuildRussian again, the
 * checks below that call read the new sentence.
 */
#include "core/ru_en/sentence_pass/noun_agreement.h"

#include <gtest/gtest.h>

#include <string>

#include "core/frame/driver/sentence_driver.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_output_test_support.h"
#include "core/ru_en/sentence_pass/russian_sentence_pass.h"

namespace vesk {
namespace {

class NounAgreementTest : public RussianEnglishTest {};

// Pair 21 has number 1 and pair 12 has number 2, so asking for 2 drops "book". The second call
// asks for 1, which the one survivor lacks; it must stay, so that the word is not left without a
// reading.
TEST_F(NounAgreementTest, KeepReadingsOfNumberNeverDeletesTheLastReading) {
  BuildRussian("book = книг/33/3 .forms:21 | books = книг/33/2 .forms:12\n. = ./!!");
  KeepReadingsOfNumber(1, 1, 2);
  EXPECT_EQ(DumpWord(1), "books = книг/33/2 .clause:1 .forms:12");
  // Readings that agree are left alone, whatever the number asked.
  KeepReadingsOfNumber(1, 1, 1);
  EXPECT_EQ(Words().Word(1).reading_count, 1);
  EXPECT_EQ(TextOf(1), "books");
}

TEST_F(NounAgreementTest, KeepReadingsWithTextComparesWholeTexts) {
  // The two texts are 31 characters long and differ only in the last, so a comparison that stopped
  // early would keep both readings.
  std::string head(30, 'a');
  std::string written = "A" + head.substr(1);
  BuildRussian("@1 " + written + "x = т/22 | " + written + "y = т/22\n. = ./!!");
  // The first letter comes with the slot's capital.
  std::string wanted = head + "y";
  KeepReadingsWithText(1, wanted);
  ASSERT_EQ(Words().Word(1).reading_count, 1);
  EXPECT_EQ(TextOf(1), "A" + head.substr(1) + "y");
  // Texts longer than the field are compared whole.
  std::string long_head(45, 'b');
  BuildRussian("that = т/22 | those = т/22\n. = ./!!");
  // The short words in the notation only supply two readings; the 46-character texts are then
  // stored over them in list order.
  StoreReadingText(*Words().MutableWord(1).first, long_head + "x");
  StoreReadingText(*Words().MutableWord(1).first->next, long_head + "y");
  KeepReadingsWithText(1, long_head + "y");
  ASSERT_EQ(Words().Word(1).reading_count, 1);
  EXPECT_EQ(FullSource(Words().FirstReading(1)), long_head + "y");
  // A text that no reading has changes nothing.
  BuildRussian("that = т/22 | those = т/22\n. = ./!!");
  KeepReadingsWithText(1, "this");
  EXPECT_EQ(Words().Word(1).reading_count, 2);
}

TEST_F(NounAgreementTest, PrepositionsFitTheNounsForms) {
  // в governs the accusative (into) or the prepositional (in); the noun is
  // prepositional.
  BuildRussian("into = в/11/4 | in = в/11/6\nhouse = дом/33/1 .forms:61\n. = ./!!");
  // The preposition's mark is the case it governs. The noun has only pair 61, so the reading
  // marked 6 stays and the one marked 4 goes.
  KeepPrepositionsForNoun(1, 1, 2, 1);
  EXPECT_EQ(EnglishText(), "in house .");
  EXPECT_EQ(Words().Word(1).reading_count, 1);
  // With one reading the preposition stays, fitting or not.
  BuildRussian("into = в/11/4\nhouse = дом/33/1 .forms:61\n. = ./!!");
  KeepPrepositionsForNoun(1, 1, 2, 1);
  EXPECT_EQ(EnglishText(), "into house .");
}

TEST_F(NounAgreementTest, ModifiersKeepTheGovernedForms) {
  BuildRussian(
      "in = в/11/6\nnew = нов/22 .forms:1161 | newly = нов/22 .forms:11\n"
      "house = дом/33/1 .forms:1161\n. = ./!!");
  // Mark 6 keeps the pairs whose case digit is 6: 1161 is 11 and 61, and shrinks to 61 on
  // adjective and noun alike. "newly" has only 11, so that reading goes while "new" stays.
  DropFormsNotGoverned(1, 1, 3);
  EXPECT_EQ(DumpWord(2), "new = нов/22 .clause:1 .forms:61");
  EXPECT_EQ(DumpWord(3), "house = дом/33/1 .clause:1 .forms:61");
  // A word with none of the governed forms keeps what it has.
  BuildRussian("in = в/11/6\nbig = больш/22 .forms:11 | large = больш/22 .forms:11\n"
               "house = дом/33/1 .forms:61\n. = ./!!");
  DropFormsNotGoverned(1, 1, 3);
  EXPECT_EQ(Words().Word(2).reading_count, 2);
  EXPECT_EQ(DumpWord(2), "big = больш/22 .clause:1 .forms:11 | large = больш/22 .clause:1 .forms:11");
}

TEST_F(NounAgreementTest, AgreementSweep) {
  // With 5 before it, "book" becomes "books" and "box" becomes "boxes"; a noun already marked 2
  // keeps its text, so no second ending is added. The end of the numeral decides: "twenty one"
  // leaves "day" singular, but 11 gives "days".
  const EnglishCase cases[] = {
      {"a noun takes the number of its adjective",
       "new = нов/22 .forms:12\nbook = книг/33/3 .forms:21 | books = книг/33/2 .forms:1242\n"
       "lie = леж/4а/0 .forms:32\n. = ./!!",
       "new books lie ."},
      {"a noun after нет is singular",
       "no = нет/4а/0\nbooks = книг/33/2 .forms:1242 | book = книг/33/3 .forms:21\n. = ./!!",
       "no book ."},
      {"the preposition's case narrows the noun",
       "He = он/33/1 .forms:11\nlives = жив/4а/0 .forms:31\nin = в/11/6\n"
       "houses = дом/33/2 .forms:12 | house = дом/33/1 .forms:61\n. = ./!!",
       "He lives in house ."},
      {"a preposition that fits no form of the noun loses that reading",
       "He = он/33/1 .forms:11\nlives = жив/4а/0 .forms:31\ninto = в/11/4 | in = в/11/6\n"
       "house = дом/33/1 .forms:61\n. = ./!!",
       "He lives in house ."},
      {"на with one variant reads on",
       "Book = книг/33/3 .forms:11\nlies = леж/4а/0 .forms:31\nat = на/11/6\n"
       "table = стол/33/1 .forms:61\n. = ./!!",
       "Book lies on table ."},
      {"a numeral other than one makes the noun plural once",
       "5 = 5/01\nbook base:book = книг/33/3 .forms:22\n. = ./!!", "5 books ."},
      {"a noun of two noun variants once",
       "5 = 5/01\nbook base:book = книг/33/3 .forms:22 + полк/33/3 .forms:22\n. = ./!!",
       "5 books ."},
      {"an abbreviation has no plural",
       "2.5 = 2.5/01\ncm base:cm = см/33/1 .forms:21\n. = ./!!", "2.5 cm ."},
      {"a feminine noun too", "five = пят/01\nbox base:box = коробк/33/3 .forms:22\n. = ./!!",
       "five boxes ."},
      {"a noun already in the plural keeps its text",
       "5 = 5/01\nbooks base:book = книг/33/2 .forms:22\n. = ./!!", "5 books ."},
      {"one and twenty-one keep the singular",
       "twenty = двадцат/01\none = од/01\nday base:day = д/33/1 .forms:11\n. = ./!!",
       "twenty one day ."},
      {"a numeral ending in 11 makes the plural",
       "11 = 11/01\nday base:day = д/33/1 .forms:22\n. = ./!!", "11 days ."},
      {"all before a plural noun",
       "whole = в/22/\\ /09 .forms:12 | all = в/22/\\ /09 .forms:12\n"
       "books = книг/33/2 .forms:12\nlie = леж/4а/0 .forms:32\n. = ./!!",
       "all books lie ."},
  };
  for (const EnglishCase& c : cases) {
    // All cases share one expectation, so the trace is what names the failing case.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, AgreeNouns), c.english);
  }
}

}  // namespace
}  // namespace vesk
