/*
 * Runs the whole Russian-to-English pass sequence on hand-built sentences and compares the English
 * with fixed strings. A sentence enters as notation for the readings of each word, so neither a
 * dictionary nor the word analysis takes part. The passes work in place on the shared word table,
 * which has to be filled before they run and is read afterwards. The table of sentences checks the
 * joined English line, while the last test looks into a single word's stored text.
 */
#include "core/ru_en/sentence_pass/russian_sentence_pass.h"

#include <gtest/gtest.h>

#include "core/frame/driver/sentence_driver.h"
#include "core/ru_en/passes.h"
#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

class RussianSentencePassTest : public RussianEnglishTest {
 protected:
  // The pass runner is handed over as a function, so a row tests the rules in their real order and
  // interplay, not one rule alone.
  std::string Translate(const char* notation) {
    return EnglishAfter(notation, RunRussianPasses);
  }
};

// The sentences as the word analysis leaves them, and their English.
TEST_F(RussianSentencePassTest, Sentences) {
  // Each row holds a label, the notation and the expected English. The notation has one line per
  // word or punctuation mark; | separates rival readings of a word (This, These) and + joins two
  // parts of one reading (ничего + не). Example: in the "played" row бы follows a verb whose form
  // pair is 01, a past, so RenderWould writes "would " plus the base "play" into the verb and
  // hides бы. Pair 31 in "Читает" gets no pronoun, because only 11 and 12 add "I " or "We ".
  const EnglishCase cases[] = {
      {"Читаю.", "@1 Read = чита/4а/0/01 .forms:11\n. = ./!!", "I read ."},
      {"Читаем.", "@1 Read = чита/4а/0/01 .forms:12\n. = ./!!", "We read ."},
      {"Читает. (no pronoun for a third person)", "@1 Read = чита/4а/0/01 .forms:31\n. = ./!!",
       "Reads ."},
      {"Он не читал.",
       "@1 He = он/33/1 .forms:11\ndid\\ not = не/99\nread = чита/4а/0/01 .forms:01\n. = ./!!",
       "He did not read ."},
      {"Он читал бы.",
       "@1 He = он/33/1 .forms:11\nread base:read = чита/4а/0/01 .forms:01\nwould = бы/66\n"
       ". = ./!!",
       "He would read ."},
      {"Он играл бы. (a regular past)",
       "@1 He = он/33/1 .forms:11\nplayed base:play = игра/4а/0/01 .forms:01\nwould = бы/66\n"
       ". = ./!!",
       "He would play ."},
      {"Москва - город.",
       "@1 Moscow name:n = москв/33/3/11 .forms:11\n- = -/()\ncity = город/33/1/01 .forms:1141\n"
       ". = ./!!",
       "Moscow is a city ."},
      {"Москва город.",
       "@1 Moscow name:n = москв/33/3/11 .forms:11\ncity = город/33/1/01 .forms:1141\n. = ./!!",
       "Moscow is a city ."},
      {"Дома - города. (plural: are)",
       "@1 Houses = дом/33/2/01 .forms:12\n- = -/()\ncities = город/33/2/01 .forms:1242\n"
       ". = ./!!",
       "Houses are cities ."},
      {"Я - студент. (first person: am)",
       "@1 I = я/33/5 .forms:11\n- = -/()\nstudent = студент/33/1/01 .forms:11\n. = ./!!",
       "I am a student ."},
      {"Город. (one noun: no copula)", "@1 City = город/33/1/01 .forms:11\n. = ./!!", "The city ."},
      {"Крыша дома.",
       "@1 Roof = крыш/33/3/11 .forms:11\nhouse = дом/33/1/01 .forms:21\n. = ./!!",
       "The roof of the house ."},
      {"Книга брата лежит.",
       "@1 Book = книг/33/3/11 .forms:11\nbrother class:o = брат/33/1/01 .forms:21\n"
       "lie = леж/4а/0/02 .forms:31\n. = ./!!",
       "The brother's book lies ."},
      {"Книга брата. (no verb: no possessive)",
       "@1 Book = книг/33/3/11 .forms:11\nbrother class:o = брат/33/1/01 .forms:21\n. = ./!!",
       "The book of the brother ."},
      {"Эти книги.",
       "@1 This = эт/22/\\x02 .forms:12 | These = эт/22/\\x02 .forms:12\n"
       "books = книг/33/2/11 .forms:12\n. = ./!!",
       "These books ."},
      {"5 книг.", "5 name:n = 5/01\nbook = книг/33/3/11 .forms:22\n. = ./!!", "5 books ."},
      {"пять книг.", "five = пят/01\nbook = книг/33/3/11 .forms:22\n. = ./!!", "five books ."},
      {"двадцать один день.",
       "twenty = двадцат/01\none = од/01\nday = д/33/1/01 .forms:11\n. = ./!!",
       "twenty-one days ."},
      {"21 день.", "21 name:n = 21/01\nday = д/33/1/01 .forms:11\n. = ./!!", "21 day ."},
      {"Он ничего не видит.",
       "@1 He = он/33/1 .forms:11\nnothing = ничего/33 + не/99\nsee = ви/4а/0/07 .forms:31\n"
       ". = ./!!",
       "He sees nothing ."},
      {"Я видел, как он выходил.",
       "@1 I = я/33/5 .forms:11\nsaw base:see = ви/4а/0/07 .forms:01\n, = ,/**\nhow = как/52\n"
       "he = он/33/1 .forms:11\nwent\\ out base:go\\ out = выхо/4а/0/89 .forms:01\n. = ./!!",
       "I saw him going out ."},
      {"У него есть книга.",
       "@1 At = у/11/2\nhe = он/33/1 .forms:21\nis = есть/4а/0 .forms:31\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "he has a book ."},
      {"Он любит не только книги, но и газеты.",
       "@1 He = он/33/1 .forms:11\nlove = люб/4а/0/02 .forms:31\nnot = не/99\n"
       "only = только/66\nbooks = книг/33/2/11 .forms:1242\n, = ,/**\nbut = но/55\nand = и/55\n"
       "newspapers = газет/33/2/11 .forms:1242\n. = ./!!",
       "He loves not only books but also newspapers ."},
      {"Если он читает, то я читаю.",
       "@1 If = если/52\nhe = он/33/1 .forms:11\nread = чита/4а/0/01 .forms:31\n, = ,/**\n"
       "that = т/22/\\x02/17 .forms:14\nI = я/33/5 .forms:11\nread = чита/4а/0/01 .forms:11\n"
       ". = ./!!",
       "If he reads , then I read ."},
  };
  for (const EnglishCase& c : cases) {
    // The label is printed with a failure, which is the only way to tell which row of the loop
    // broke.
    SCOPED_TRACE(c.name);
    // The match is exact, including capitals and the blank before the period. A mismatch does not
    // stop the loop, so the later rows are still checked.
    EXPECT_EQ(Translate(c.notation), c.english);
  }
}

// Endings that the rules add (" is", "'s", "I ") are never cut off by the
// 40-character field: the whole text is written.
TEST_F(RussianSentencePassTest, AddedTextsAreNeverCutOff) {
  // With the leading N the name has 39 characters and just fits the field; " is" brings it to 42,
  // past the limit.
  std::string name(38, 'n');
  // The second noun is needed, since a sentence of one noun gets no copula.
  BuildRussian("@1 N" + name + " name:n = москв/33/3/11 .forms:11\n- = -/()\n"
               "city = город/33/1/01 .forms:1141\n. = ./!!");
  RunRussianPasses();
  // Words count from 1, and the copula is stored in the first noun's own text, not in the dash.
  EXPECT_EQ(FullSource(Words().FirstReading(1)), "N" + name + " is");
}

}  // namespace
}  // namespace vesk
