#include "core/ru_en/sentence_pass/russian_word_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "core/frame/driver/sentence_driver.h"
#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

class RussianWordRulesTest : public RussianEnglishTest {};

TEST_F(RussianWordRulesTest, FunctionWords) {
  const EnglishCase cases[] = {
      {"их before a noun",
       "@1 Books = книг/33/2/11 .forms:12\nthem = их/33/2 .forms:2242\n"
       "books = книг/33/2/11 .forms:12\nlie = леж/4а/0/02 .forms:32\n. = ./!!",
       "Books their books lie ."},
      {"их at the end of a clause",
       "@1 I = я/33/5 .forms:11\nsee = ви/4а/0/07 .forms:11\ntheir = их/22/\\x02\n. = ./!!",
       "I see them ."},
      {"их with a noun reading at the end keeps it",
       "@1 I = я/33/5 .forms:11\nsee = ви/4а/0/07 .forms:11\ntheir = их/22/\\x02 | "
       "them = их/33/2 .forms:2242\n. = ./!!",
       "I see them ."},
      {"бы after a regular past",
       "@1 He = он/33/1 .forms:11\nplayed base:play = игра/4а/0/01 .forms:01\n"
       "would = бы/66\n. = ./!!",
       "He would play ."},
      {"не before the verb and бы after it",
       "@1 He = он/33/1 .forms:11\nnot = не/66\nplayed base:play = игра/4а/0/01 .forms:01\n"
       "would = бы/66\n. = ./!!",
       "He would not play ."},
      {"бы before the verb reads would itself",
       "@1 He = он/33/1 .forms:11\nwould = бы/66\nplay = игра/4а/0/01 .forms:01\n. = ./!!",
       "He would play ."},
      {"бы after a present verb changes nothing",
       "@1 He = он/33/1 .forms:11\nplays = игра/4а/0/01 .forms:31\nwould = бы/66\n. = ./!!",
       "He plays would ."},
      {"это as the last word",
       "@1 I = я/33/5 .forms:11\nknow = зна/4а/0/01 .forms:11\nthis = эт/33/4\n. = ./!!",
       "I know it ."},
      {"это between two nouns",
       "@1 Moscow = москв/33/3/11 .forms:11\nthis = эт/33/4\ncity = город/33/1/01 .forms:11\n"
       ". = ./!!",
       "Moscow is a city ."},
      {"это between a plural noun and a noun",
       "@1 They = они/33/2 .forms:12\nthis = эт/33/4\nfriends = друз/33/2/01 .forms:12\n"
       ". = ./!!",
       "They are friends ."},
      {"этих between two nouns is the demonstrative of the second",
       "@1 Color = цвет/33/1/01 .forms:11\nthese = эт/22/2/и1 .forms:2242\nbooks = книг/33/2/11 .forms:22\n"
       ". = ./!!",
       "Color these books ."},
      {"около before a numeral",
       "@1 He = он/33/1 .forms:11\ncame = приш/4а/3/02 .forms:01\nnear = около/11/2\n"
       "5 name:n = 5/01\nhours = час/33/2/01 .forms:22\n. = ./!!",
       "He came about 5 hours ."},
      {"около before a noun",
       "@1 He = он/33/1 .forms:11\nstood = сто/4а/0/02 .forms:01\nnear = около/11/2\n"
       "house = дом/33/1/01 .forms:21\n. = ./!!",
       "He stood beside house ."},
      {"что at the sentence start",
       "@1 That = что/56 | What = что/33/4\nhappened = случ/4а/3/02 .forms:01\n. = ./!!",
       "What happened ."},
      {"что after a comma after a noun",
       "@1 He = он/33/1 .forms:11\nsaid = сказ/4а/3/02 .forms:01\nword = слов/33/4 .forms:14\n"
       ", = ,/**\nwhat = что/33/4\nhe = он/33/1 .forms:11\n. = ./!!",
       "He said word , that he ."},
      {"который after an animate noun",
       "@1 Man class:o = человек/33/1/01 .forms:11\n, = ,/**\nwhich = котор/22 .forms:11 | "
       "who = котор/22 .forms:11 | whom = котор/22 .forms:11\ncame = приш/4а/3/02 .forms:01\n"
       ". = ./!!",
       "Man , who came ."},
      {"который after an inanimate noun",
       "@1 House = дом/33/1/01 .forms:11\n, = ,/**\nwho = котор/22 .forms:11 | "
       "which = котор/22 .forms:11\nstands = сто/4а/0/02 .forms:31\n. = ./!!",
       "House , which stands ."},
      {"много before a plural noun",
       "@1 Much = много/66 | Many = много/66\nbooks = книг/33/2/11 .forms:22\n. = ./!!",
       "Many books ."},
      {"много before a singular noun",
       "@1 Many = много/66 | Much = много/66\nwater = вод/33/3/11 .forms:21\n. = ./!!",
       "Much water ."},
      {"другой before a plural noun",
       "@1 Another = друг/22 .forms:12 | Other = друг/22 .forms:12\n"
       "books = книг/33/2/11 .forms:12\n. = ./!!",
       "Other books ."},
      {"a noun or adjective before a noun reads as the adjective",
       "@1 Russian = русск/33/1 .forms:11 | Russian = русск/22 .forms:11\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "Russian book ."},
      {"etc. after and",
       "@1 Books = книг/33/2/11 .forms:12\nand = и/55\netc. = т.д./99\n. = ./!!",
       "Books etc. ."},
      {"a predicative adverb at the sentence start",
       "@1 Coldly base:coldly = холодн/66\n. = ./!!", "It is cold ."},
      {"a predicative adverb with не",
       "@1 Not = не/66\neasily base:easily = легк/66\n. = ./!!", "It is not easy ."},
      {"a predicative adverb after был at the sentence start",
       "@1 Was = б/4а/0/дб .forms:01\ncoldly base:coldly = холодн/66\n. = ./!!",
       "It was cold ."},
      {"это before a predicative adverb",
       "@1 This = эт/33/4\npossibly base:possibly = возможн/66\n, = ,/**\n"
       "he = он/33/1 .forms:11\n. = ./!!",
       "It is possible , he ."},
      {"an adverb or short adjective before a verb reads as the adverb",
       "@1 He = он/33/1 .forms:11\nquickly = быстр/66 | quick = быстр/25\n"
       "runs = бега/4а/0/01 .forms:31\n. = ./!!",
       "He quickly runs ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, ApplyRussianWordRules), c.english);
  }
}

TEST_F(RussianWordRulesTest, TwoCapitalisedWordsWriteTheNameOnceWhole) {
  BuildRussian(
      "@1 Lion name:n = лев/33/1 .ending:\nTolstoy@ name:n = толст/33/1 .ending:ой\n"
      "wrote = писа/4а/0/01 .forms:01\n. = ./!!");
  // The second word is written with a capital too.
  Words().MutableWord(2).case_pattern = 1;
  ApplyRussianWordRules();
  EXPECT_EQ(EnglishText(), "Lev Tolstoi wrote .");

  // Three capitalised names: each is written once.
  BuildRussian(
      "@1 Lion name:n = лев/33/1\n@1 Nikolai name:n = николай/33/1\n@1 Tolstoy name:n = толст/33/1 .ending:ой\n"
      ". = ./!!");
  ApplyRussianWordRules();
  EXPECT_EQ(EnglishText(), "Lion Nikolai Tolstoi .");
}

TEST_F(RussianWordRulesTest, SubjectPronoun) {
  const EnglishCase cases[] = {
      {"first person singular", "@1 Read = чита/4а/0/01 .forms:11\n. = ./!!", "I read ."},
      {"first person plural", "@1 Read = чита/4а/0/01 .forms:12\n. = ./!!", "We read ."},
      {"second person", "@1 Read = чита/4а/0/01 .forms:21\n. = ./!!", "Read ."},
      {"third person", "@1 Reads = чита/4а/0/01 .forms:31\n. = ./!!", "Reads ."},
      {"a noun first", "@1 Books = книг/33/2/11 .forms:11\n. = ./!!", "Books ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, InsertSubjectPronoun), c.english);
  }
}

TEST_F(RussianWordRulesTest, SubjectPronounIsNeverCutOff) {
  std::string long_text(39, 'x');
  BuildRussian("@1 " + long_text + " = чита/4а/0/01 .forms:11 | read = чита/4а/0/01 .forms:11\n"
               ". = ./!!");
  InsertSubjectPronoun();
  // The field holds 40 characters; the whole text is kept for the output.
  EXPECT_EQ(FullSource(Words().FirstReading(1)), "I " + long_text);
  EXPECT_EQ(Words().FirstReading(1).next->source.view(), "I read");
}

TEST_F(RussianWordRulesTest, InsertedItNeedsRoomAndTheSweepSeesEveryWord) {
  // 99 words: no room for "it", and nothing else changes.
  std::string notation = "@1 Was = б/4а/0/дб .forms:01\ncoldly base:coldly = холодн/66\n";
  for (int k = 3; k <= 98; ++k) notation += "and = и/55\n";
  notation += ". = ./!!";
  BuildRussian(notation);
  ASSERT_EQ(WordCount(), 99);
  ApplyRussianWordRules();
  EXPECT_EQ(WordCount(), 99);
  EXPECT_EQ(Words().FirstReading(1).source.view(), "Was");
  EXPECT_EQ(CheckModelInvariants(), "");

  // After an insertion the sweep goes on with the word before the adverb:
  // the form of быть there still gets its rule (one reading, "was").
  BuildRussian(
      "@1 Home = дом/33/1/01 .forms:61\nwere = б/4а/0/дб .forms:01 | was = б/4а/0/дб .forms:01\n"
      "coldly base:coldly = холодн/66\n. = ./!!");
  ApplyRussianWordRules();
  EXPECT_EQ(EnglishText(), "Home it was cold .");
  EXPECT_EQ(Words().Word(3).reading_count, 1);
}

}  // namespace
}  // namespace vesk
