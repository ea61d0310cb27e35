// Whole sentences through the core's exports: a noun group that says what
// someone is, becomes, is taken for or must be stands in the instrumental; a
// thing given keeps its own case.
#include "core/en_ru/synthesis/noun_complements.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class NounComplementsTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(NounComplementsTest, TheComplementOfALinkingOrNamingVerbIsInstrumental) {
  const SentenceCase cases[] = {
      // After seem, the group that follows; after consider, call, make, the
      // group after the object.
      {"It seems a good idea.", "Оно кажется хорошей идеей."},
      {"They consider him a good doctor.", "Они считают его хорошим врачом."},
      {"We consider the teacher our friend.", "Мы считаем учителя своим другом."},
      {"They called him a hero.", "Они назвали его героем."},
      {"They call the teacher a hero.", "Они называют учителя героем."},
      {"She made him her friend.", "Она сделала его своим другом."},
      // A name after "her": "her" is the object, the name the complement.
      {"I called her Anna.", "Я назвал её Анной."},
  };
  ExpectTranslations(cases);
}

// After a passive of considering, finding, electing or appointing, what
// the subject is taken for, a noun group or an adjective, stands in the
// instrumental.
TEST_F(NounComplementsTest, TheComplementOfAPassiveIsInstrumental) {
  const SentenceCase cases[] = {
      {"He is considered a hero.", "Он считается героем."},
      {"He was appointed director of the school.", "Он был назначен директором школы."},
      {"The plan was considered dangerous.", "План считался опасным."},
      {"The plan is considered dangerous.", "План считается опасным."},
      {"The boy was found dead.", "Мальчик был найден мертвым."},
  };
  ExpectTranslations(cases);
}

// After "be" in the infinitive or the future (after a modal, "will" or
// "to") what the subject is stands in the instrumental, a noun group or an
// adjective; "will be" is будет alone.
TEST_F(NounComplementsTest, TheComplementOfBeInTheInfinitiveIsInstrumental) {
  const SentenceCase cases[] = {
      {"The answer must be a word.", "Ответ должен быть словом."},
      {"The box should not be empty.", "Коробка не должна быть пустой."},
      {"The road can be dangerous.", "Дорога может быть опасной."},
      {"He wants to be a pilot.", "Он хочет быть пилотом."},
      {"She will be a teacher.", "Она будет учителем."},
      {"The garden will be beautiful.", "Сад будет красивым."},
      {"They will not be at home.", "Они не будут дома."},
  };
  ExpectTranslations(cases);
  // After "there" the group is the subject.
  const SentenceCase subject_kept[] = {
      {"There must be a door.", "дверью"},
  };
  ExpectTranslations(subject_kept, harness::Expect::kLacks);
}

// "seem to be" and "appear to be": before a noun group по-видимому and
// являться, before anything else казаться alone; "to be" writes nothing
// and what the subject seems to be is in the instrumental.
TEST_F(NounComplementsTest, SeemingToBeTakesTheInstrumental) {
  const SentenceCase cases[] = {
      {"The house seems to be a school.", "Дом по-видимому является школой."},
      {"The book does not appear to be a novel.", "Книга по-видимому не является романом."},
      {"The box does not appear to be empty.", "Коробка не кажется пустой."},
      {"He seems to be happy.", "Он кажется счастливым."},
  };
  ExpectTranslations(cases);
}

TEST_F(NounComplementsTest, AThingGivenOrAClauseKeepsItsCase) {
  const SentenceCase cases[] = {
      // A person called; "her" before a common noun is the possessive.
      {"Call the doctor.", "Позвоните врачу."},
      {"I called her friend.", "Я позвонил её другу."},
  };
  ExpectTranslations(cases);
  // A thing made for someone, and the subject of a clause after "seem",
  // take no instrumental.
  const SentenceCase not_instrumental[] = {
      {"She made him a house.", "домом"},
      {"It seems the doctor knows.", "врачом"},
  };
  ExpectTranslations(not_instrumental, harness::Expect::kLacks);
}

}  // namespace
}  // namespace vesk
