#include "core/frame/model/name_readings.h"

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

using ChooseNameReadingsTest = ModelTest;

// Which readings of a word that is both a name and a common word stay, by
// how it is written and where it stands. The word under test is "china"
// with a common reading (фарфор) and a name reading (Китай).
TEST_F(ChooseNameReadingsTest, TheWrittenCapitalDecides) {
  const std::string word = " china = фарфор/33/1 | china name:n = китай/33/1\n";
  const std::string verb = "is = */45\n";
  const std::string noun = "cup = чашк/33/3\n";
  const std::string end = ". = ./!!\n";
  struct Case {
    const char* what;
    std::string sentence;
    int word;
    const char* kept;  // the kept reading's translation
  };
  const Case cases[] = {
      {"small letters: the common word", "x = x/33/1\n@0" + word + verb + end, 2, "фарфор"},
      {"a capital inside the sentence: the name", "x = x/33/1\n@1" + word + verb + end, 2, "китай"},
      {"capitals among small words: the name", "x = x/33/1\n@2" + word + verb + end, 2, "китай"},
      {"capitals in a heading: the common word", "@2 x = x/33/1\n@2" + word + "@2 " + verb + end, 2,
       "фарфор"},
      {"first, before a verb: the name", "@1" + word + verb + end, 1, "китай"},
      {"first, before a noun: the common word", "@1" + word + noun + end, 1, "фарфор"},
      {"first, before a capitalised word: the name", "@1" + word + "@1 " + noun + end, 1, "китай"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(c.sentence);
    ChooseNameReadings();
    ASSERT_EQ(Words().Word(c.word).reading_count, 1);
    EXPECT_EQ(Utf8(Words().FirstReading(c.word).ReadVariant(1).translation.view()), c.kept);
    ExpectInvariants();
  }
}

}  // namespace
}  // namespace vesk
