// Whole English sentences through the core's exports whose words may be
// read as more than one part of speech: a noun or a verb after an attribute
// or after a noun, a past form that opens a noun group, "like" as a verb or
// как, and the negative and quantity words "none of", "no one", "several".
// Each case names a piece of the Russian that only the right reading gives.
#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

using vesk::harness::FragmentCase;

class PartOfSpeechSentencesTest : public vesk::harness::StarterCoreTest {};

// After a numeral, a possessive, a word of quantity or an adjective a word
// that may be a noun or a verb is the noun; "study" is also the reflexive
// учиться, which counts as a verb like any other.
TEST_F(PartOfSpeechSentencesTest, NounAfterAttributes) {
  const FragmentCase cases[] = {
      {"Several new studies support this idea.", "Несколько новых исследований"},
      {"Three studies report the same effect.", "Три исследования сообщают"},
      {"Our recent studies show a clear link.", "Наши недавние исследования показывают"},
      {"One study has found a small effect.", "Одно исследование нашло"},
      {"The main function of the liver is simple.", "Главная функция печени"},
  };
  ExpectFragments(cases);
}

// A word that may be a noun or a verb after a noun that opens its clause:
// the verb when it agrees with that noun, the head of a compound when the
// clause's verb comes after it or before the compound.
TEST_F(PartOfSpeechSentencesTest, NounOrVerbAfterANoun) {
  const FragmentCase cases[] = {
      {"Her hands shake.", "Её руки тряс"},
      {"My knee hurts.", "Моё колено причин"},
      {"The crime rates in the city were high.", "Скорости преступления в городе были высокими."},
      {"We checked the crime rates.", "Мы проверили скорости преступления."},
      // After a number or "several" the first noun qualifies the second.
      {"Several water pipes were broken.", "Несколько труб воды"},
      {"The crime rate is low.", "Скорость преступления низкая."},
      // A name no dictionary holds stays in the phrase before the verb.
      {"The field tests of Zorvex were short.", "Тесты поля"},
      // A plural noun that may be a verb opens its clause as the subject.
      {"Bats leave the cave at night.", "Летучие мыши"},
  };
  ExpectFragments(cases);
}

// A past form before a noun at the start of a clause whose verb follows the
// noun group is the participle (or the word's adjective); a past form after
// its subject stays the verb.
TEST_F(PartOfSpeechSentencesTest, PastFormOpeningANounGroup) {
  const FragmentCase cases[] = {
      {"Cured patients often feel tired.", "Вылеченные пациенты часто"},
      {"Decreased blood flow was found.", "Уменьшенный поток крови"},
      {"Trained dogs find the bombs.", "Воспитанные собаки находят"},
      {"After a long day, tired workers went home.", "усталые рабочие пошли"},
      {"The doctor cured the patients.", "Врач вылечил пациентов."},
  };
  ExpectFragments(cases);
}

// "like" after another verb, at the start of its clause or between a noun
// and the clause's verb is как; after its subject, an adverb of its
// subject or a modal it is the verb.
TEST_F(PartOfSpeechSentencesTest, LikeAsVerbOrComparison) {
  const FragmentCase cases[] = {
      {"It looks like rain.", "как дождь"},
      {"He sings like a bird.", "Он поёт как птица."},
      {"Like his brother, he is a teacher.", "Как его брат, он учитель."},
      {"Cities like Rome are old.", "Города как Рим старые."},
      {"I like cats.", "Я люблю котов."},
      {"We really like this town.", "Мы действительно любим этот город."},
      {"Do you have anything like that?", "что-нибудь как"},
  };
  ExpectFragments(cases);
}

// "none of", "no one" and "several": ни один из, никто with the verb's не,
// несколько with the genitive plural.
TEST_F(PartOfSpeechSentencesTest, NegativeAndQuantityWords) {
  const FragmentCase cases[] = {
      {"None of the students came.", "Ни один из студентов не пришёл."},
      {"None of them knew the answer.", "Ни один из них не знал"},
      {"No one knows his name.", "Никто не знает своё имя."},
      {"Several boys came.", "Несколько мальчиков"},
  };
  ExpectFragments(cases);
}

// A plural noun that may also be a verb, at the start of its clause, and a
// base form after it that may be a noun: the subject and its verb, also
// after "that" read as the conjunction and in a compound of three nouns;
// a word before the subject that may be an adjective is its adjective.
// "need", "feed" are base forms, not past forms.
TEST_F(PartOfSpeechSentencesTest, PluralSubjectBeforeANounOrVerbWord) {
  const FragmentCase cases[] = {
      {"Plant cells need light.", "нуждаются в свете"},
      {"Female birds need calcium.", "Женские птицы нуждаются в кальции."},
      {"The nurses need gloves.", "нуждаются в перчатках"},
      {"Old dogs need long walks.", "нуждаются"},
      {"She wrote that dogs bark at night.", ", что собаки лают"},
      {"They believe that vaccines work.", ", что вакцины работают."},
      {"Our kitchen water pipes need repair.", "нуждаются в ремонте"},
      {"Plant roots need water.", "Корни растения нуждаются в воде."},
      // A singular subject keeps its verb in the third person.
      {"The town needs a new bridge.", "Город нуждается в новом мосте."},
      // A name that opens its clause is the subject of such a form, unless
      // the clause's verb follows.
      {"Olga needs a pen.", "Ольга нуждается в ручке."},
      {"Google searches are fast.", "поиски быстрые"},
  };
  ExpectFragments(cases);
}

// "twenty" and "thirty" before a noun are numerals; "times" after a count
// is раз.
TEST_F(PartOfSpeechSentencesTest, NumeralsAndCountedTimes) {
  const FragmentCase cases[] = {
      {"We waited for twenty days.", "двадцать дней"},
      {"He read thirty books.", "тридцать книг"},
      {"He was there three times.", "три раза"},
      {"He called five times.", "позвонил пять раз."},
      {"I told you several times.", "несколько раз"},
      {"How many times did he call?", "Сколько раз"},
  };
  ExpectFragments(cases);
}

// A plural that may be a verb is the object right after a verb form, and
// the head of its noun group after a term no dictionary holds, which
// follows it in Russian.
TEST_F(PartOfSpeechSentencesTest, ObjectNounsAfterVerbsAndUnknownTerms) {
  const FragmentCase cases[] = {
      {"The tool is good for editing files.", "редактировать файлы"},
      {"The server accepts IPv6 addresses.", "адреса IPv6"},
      {"The router blocks TCP ports.", "порты TCP"},
      {"He works hard.", "Он работает"},
  };
  ExpectFragments(cases);
}

// A compound after a numeral or an adjective, once the clause has its
// verb, ends on its noun; the numeral counts the compound's head, also
// after "that".
TEST_F(PartOfSpeechSentencesTest, CompoundsAfterNumeralsAndAdjectives) {
  const FragmentCase cases[] = {
      {"The nurse drew two blood samples.", "два образца крови"},
      {"We kept five water samples.", "пять образцов воды"},
      {"She read old server logs.", "старые журналы сервера"},
      {"He wrote that 12 towns closed schools.", ", что 12 городов"},
  };
  ExpectFragments(cases);
}

}  // namespace
