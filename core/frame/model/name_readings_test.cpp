#include "core/frame/model/name_readings.h"

#include <span>
#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

TEST(DeclineNameTest, StemParadigmAndGenderByTheEnding) {
  struct Case {
    const char* name;  // UTF-8
    const char* stem;
    const char* paradigm;
    char gender;
  };
  const Case cases[] = {
      {"смит", "смит", "а2", '1'},          // a man in a consonant: Смита, Смиту
      {"горристер", "горристер", "а2", '1'},
      {"барселона", "барселон", "б1", '3'},  // -а: Барселоны, Барселоне
      {"дакота", "дакот", "б1", '3'},
      {"тамика", "тамик", "б2", '3'},        // after к: Тамики
      {"наташа", "наташ", "б7", '3'},        // after ш: Наташей
      {"кения", "кен", "б6", '3'},           // -ия: Кении
      {"таня", "тан", "б3", '3'},
      {"бейли", "бейли", "вн", '1'},         // -и, -о, -у, -е: not declined
      {"чикаго", "чикаго", "вн", '1'},
      {"перу", "перу", "вн", '1'},
      {"андрей", "андре", "а6", '1'},        // -й: Андрея
      {"игорь", "игор", "а4", '1'},          // -ь: Игоря
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NameDeclension d = DeclineName(Cp(c.name));
    EXPECT_EQ(Utf8(d.stem), c.stem);
    EXPECT_EQ(Utf8(d.paradigm), c.paradigm);
    EXPECT_EQ(d.gender, c.gender);
  }
}

// A sentence in which word `word` keeps one reading, whose translation is
// `kept`, after the name readings are chosen.
struct KeptReadingCase {
  const char* what;
  std::string sentence;
  int word;
  const char* kept;
};

class ChooseNameReadingsTest : public ModelTest {
 protected:
  void ExpectKeptReadings(std::span<const KeptReadingCase> cases) {
    for (const KeptReadingCase& c : cases) {
      SCOPED_TRACE(c.what);
      Build(c.sentence);
      ChooseNameReadings();
      ASSERT_EQ(Words().Word(c.word).reading_count, 1);
      EXPECT_EQ(Utf8(Words().FirstReading(c.word).ReadVariant(1).translation.view()), c.kept);
      ExpectInvariants();
    }
  }
};

// Which readings of a word that is both a name and a common word stay, by
// how it is written and where it stands. The word under test is "china"
// with a common reading (фарфор) and a name reading (Китай).
TEST_F(ChooseNameReadingsTest, TheWrittenCapitalDecides) {
  const std::string word = " china = фарфор/33/1 | china name:n = китай/33/1\n";
  const std::string verb = "is = */45\n";
  const std::string noun = "cup = чашк/33/3\n";
  const std::string end = ". = ./!!\n";
  const KeptReadingCase cases[] = {
      {"small letters: the common word", "x = x/33/1\n@0" + word + verb + end, 2, "фарфор"},
      {"a capital inside the sentence: the name", "x = x/33/1\n@1" + word + verb + end, 2, "китай"},
      {"capitals among small words: the name", "x = x/33/1\n@2" + word + verb + end, 2, "китай"},
      {"capitals in a heading: the common word", "@2 x = x/33/1\n@2" + word + "@2 " + verb + end, 2,
       "фарфор"},
      {"first, before a verb: the name", "@1" + word + verb + end, 1, "китай"},
      {"first, before a noun: the common word", "@1" + word + noun + end, 1, "фарфор"},
      {"first, before a capitalised word: the name", "@1" + word + "@1 " + noun + end, 1, "китай"},
  };
  ExpectKeptReadings(cases);
}

// A brand kept in Latin letters that is also a common word (Shell, shell):
// inside the sentence the capital decides as for any name; in the first
// place it is the name only before a word that can only be a verb.
TEST_F(ChooseNameReadingsTest, ABrandOfACommonWordFirstOnlyBeforeAVerbAlone) {
  const std::string word = " shell = оболочк/33/3 | shell name:n = Shell/33/1\n";
  const std::string verb = "is = */45\n";
  const std::string noun_or_verb = "scripts = скрипт/33/1 | scripts = пиш/4а\n";
  const std::string end = ". = ./!!\n";
  const KeptReadingCase cases[] = {
      {"inside, a capital: the name", "x = x/33/1\n@1" + word + noun_or_verb + end, 2, "Shell"},
      {"first, before a verb alone: the name", "@1" + word + verb + end, 1, "Shell"},
      {"first, before a noun or verb: the common word", "@1" + word + noun_or_verb + end, 1, "оболочк"},
  };
  ExpectKeptReadings(cases);
}

using RomaniseUnknownNamesTest = ModelTest;

// A capitalised Russian word no dictionary knows loses the case ending of a
// name: by the paradigms a name can have and by the word before it.
TEST_F(RomaniseUnknownNamesTest, TheCaseEndingGoesByTheWordBefore) {
  struct Case {
    const char* before;  // the words before the name (UTF-8 notation)
    const char* name;    // as written
    const char* english;
  };
  const Case cases[] = {
      {"я = я/33\nвидел = видел/4а\n", "Горристера", "Gorrister"},     // after a verb: a man's
      {"мы = мы/33\nбыли = были/4а\nу = у/11\n", "Горристера", "Gorrister"},
      {"я = я/33\nзвонил = звонил/4а\n", "Горристеру", "Gorrister"},   // dative
      {"с = с/11\n", "Горристером", "Gorrister"},                        // instrumental
      {"в = в/11\n", "Окхавене", "Okhaven"},                             // prepositional
      {"в = в/11\n", "Дорнелу", "Dornela"},                              // accusative in -у
      {"из = из/11\n", "Дорнелы", "Dornela"},                            // genitive in -ы
      {"с = с/11\n", "Дорнелой", "Dornela"},
      {"о = о/11\n", "Тамбории", "Tamboriya"},                           // -ии: -ия
      {"он = он/33\nи = и/55\n", "Дорнела", "Dornela"},                 // no case: as written
      // Past the other names joined by и: the verb decides for both.
      {"я = я/33\nвидел = видел/4а\n@1 горристера span:0 = Горристера/\nи = и/55\n", "Окхавена",
       "Okhaven"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetDirection(1);
    std::string name = Cp(c.name);
    Build(std::string(c.before) + "@1 x span:0 = " + c.name + "/\n. = ./!!\n");
    int word = WordCount() - 1;
    RomaniseUnknownNames();
    EXPECT_EQ(std::string(Words().FirstReading(word).source.view()), c.english);
    EXPECT_EQ(Words().FirstReading(word).name_mark.view(), "n");
    SetDirection(0);
  }
}

}  // namespace
}  // namespace vesk
