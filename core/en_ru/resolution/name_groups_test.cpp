// Names inside noun groups through the exports: a kind word leads its name,
// which stays in the nominative; a name before a common noun follows it.
#include <string>

#include <gtest/gtest.h>

#include "core/en_ru/resolution/name_groups.h"
#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class NameGroupsTest : public harness::StarterCoreTest {};

using harness::SentenceCase;


TEST_F(NameGroupsTest, AKindWordLeadsItsNameInTheNominative) {
  const SentenceCase cases[] = {
      // After the name, a transcribed one among them, in any case of the
      // group; the group's adjective agrees with the kind word.
      {"She works at the Tarvola Hospital.", "Она работает в больнице Тарвола."},
      {"The Tarvola Hospital is new.", "Больница Тарвола новая."},
      {"The Volga River is long.", "Река Волга длинная."},
      {"She studied at Tarvola University.", "Она училась в университете Тарвола."},
      // A name the names source gives with its adjective declines as one.
      {"She studied at Harvard University.", "Она училась в Гарвардском университете."},
      {"Stanford University is old.", "Стэнфордский университет старый."},
      // Before the name, in the words English writes first.
      {"We swam in Lake Baikal.", "Мы плавали в озере Байкал."},
      {"They went to Lake Baikal.", "Они пошли в озеро Байкал."},
      // A common word written with a capital before the kind word is a name
      // the dictionary lacks.
      {"He lives on Baker Street.", "Он живёт на улице Бакер."},
      // After words that are no names the order stays; the capital goes.
      {"We went to Central Park.", "Мы пошли в Центральный парк."},
  };
  ExpectTranslations(cases);
}

TEST_F(NameGroupsTest, ANameBeforeACommonNounFollowsIt) {
  const SentenceCase cases[] = {
      // A brand in Latin letters stays as it is written.
      {"I bought an Apple laptop.", "Я купил ноутбук Apple."},
      {"I bought a new Apple laptop.", "Я купил новый ноутбук Apple."},
      {"The Linux kernel is small.", "Ядро Linux маленькое."},
      {"I read about the Linux kernel.", "Я читаю о ядре Linux."},
      {"My friend uses Linux tools.", "Мой друг использует инструменты Linux."},
      // A person or a place takes the genitive.
      {"The Obama administration was careful.", "Управление Обамы было осторожным."},
      {"The London streets are wide.", "Улицы Лондона широкие."},
      // After a verb a person is the first of two objects.
      {"I gave Mary the books.", "Я дал Мэри книги."},
      // A name of a man followed by his surname is no group.
      {"I saw Tom Gorrister.", "Я увидел Тома Горристера."},
  };
  ExpectTranslations(cases);
}

// English capitalises every word of a body's name and nationalities;
// Russian the first word of a name only, wherever the Russian order puts
// it.
TEST_F(NameGroupsTest, RussianCapitalisesTheFirstWordOfANameOnly) {
  const SentenceCase cases[] = {
      {"The National Health Commission warned us.", "Национальная комиссия здоровья предупреждала нас."},
      {"She works at the Ministry of Health.", "Она работает в Министерстве здоровья."},
      {"He bought a German car.", "Он купил немецкую машину."},
      {"We went to Central Park.", "Мы пошли в Центральный парк."},
      // A name keeps its capital; after a title a word is a surname.
      {"I saw Tom.", "Я увидел Тома."},
      {"Mr White is my friend.", "Mr Уайт мой друг."},
      // A quotation opens a sentence of its own.
      {"He said, \"Social life matters.\"", "Он сказал, \"Социальные"},
  };
  ExpectTranslations(cases, harness::Expect::kStart);
}

TEST(NameKindNounsTest, ReadsTheKindsAndWhichLeadTheirName) {
  for (const char* noun : {"hospital", "river", "rivers", "lake", "street", "university", "airport",
                           "company", "park", "falls", "mountains"}) {
    EXPECT_TRUE(IsNameKindNoun(noun)) << noun;
  }
  for (const char* noun : {"house", "laptop", "kernel", "rive", "streetcar", "hospitality"}) {
    EXPECT_FALSE(IsNameKindNoun(noun)) << noun;
  }
  for (const char* noun : {"lake", "mount", "cape"}) EXPECT_TRUE(LeadsItsName(noun)) << noun;
  for (const char* noun : {"river", "hospital", "street"}) EXPECT_FALSE(LeadsItsName(noun)) << noun;
}

}  // namespace
}  // namespace vesk
