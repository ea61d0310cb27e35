// Whole sentences through the core's exports: instructions (a sentence or a
// line that starts with a bare verb, as a manual's option descriptions do),
// the noun after a determiner, and the clause English writes without "that".
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class InstructionSentencesTest : public harness::StarterCoreTest {};

struct SentenceCase {
  const char* english;
  const char* russian;
};

TEST_F(InstructionSentencesTest, ABareVerbOpeningASentenceOrALineIsACommand) {
  const SentenceCase cases[] = {
      {"Read the letter.", "Прочитайте письмо."},
      {"Write your name.", "Напишите ваше имя."},
      {"Take the book.", "Возьмите книгу."},
      // A prohibition takes the imperfective.
      {"Do not open the window.", "Не открывайте окно."},
      {"Don't read the letter.", "Не читайте письмо."},
      // Lines of a manual: after option names, or after an opening phrase.
      {"-a, --all do not open the door", "-a, --all не открывайте дверь"},
      {"with -l, read the letter", "С -l, прочитайте письмо"},
      {"In the morning, open the window.", "В утре, откройте окно."},
      {"--all with -l, read the letter", "--all с -l, прочитайте письмо"},
      {"do not book the room", "Не заказывайте комнату"},
      {"Open doors slowly.", "Откройте двери медленно."},
      // A statement stays one, and a heading in capitals is a name.
      {"He reads the book.", "Он читает книгу."},
      {"NAME ls", "ИМЯ ls"},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
}

TEST_F(InstructionSentencesTest, AfterAPossessiveOrADeterminerComesTheNoun) {
  const SentenceCase cases[] = {
      {"This study is new.", "Это изучение новое."},
      {"Their work is hard.", "Их работа трудная."},
      {"Our work is hard.", "Наша работа трудная."},
      {"I bought many books.", "Я купил много книг."},
      // Where the word after it is a verb, it stays one.
      {"My friends work here.", "Мои друзья работают здесь."},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
}

TEST_F(InstructionSentencesTest, ReportedSpeechTakesCommaThatAndKeepsItsTense) {
  const SentenceCase cases[] = {
      // English leaves "that" out; Russian writes ", что".
      {"I know he lives here.", "Я знаю, что он живёт здесь."},
      {"I think it works.", "Я думаю, что оно работает."},
      // The clause's subject stays in the nominative, whatever the verb
      // before it governs.
      {"I believe it happened.", "Я верю, что оно произошло."},
      // Without a verb after it the pronoun is the object.
      {"I know you.", "Я знаю вас."},
      // After a past verb of saying the clause keeps the present.
      {"She said she lived in Moscow.", "Она сказала, что она живёт в Москве."},
      {"He said that he worked here.", "Он сказал, что он работает здесь."},
      {"He knew she read books.", "Он знал, что она читает книги."},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
}

}  // namespace
}  // namespace vesk
