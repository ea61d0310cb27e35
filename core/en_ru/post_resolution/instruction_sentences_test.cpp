// Whole sentences through the core's exports: instructions (a sentence or a
// line that starts with a bare verb, as a manual's option descriptions do),
// the noun after a determiner, the clause English writes without "that",
// and the past participle after its noun.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace vesk {
namespace {

class InstructionSentencesTest : public harness::StarterCoreTest {};

using harness::SentenceCase;

TEST_F(InstructionSentencesTest, ABareVerbOpeningASentenceOrALineIsACommand) {
  const SentenceCase cases[] = {
      {"Read the letter.", "Прочитайте письмо."},
      {"Write your name.", "Напишите ваше имя."},
      {"Take the book.", "Возьмите книгу."},
      // A prohibition takes the imperfective.
      {"Do not open the window.", "Не открывайте окно."},
      {"Don't read the letter.", "Не читайте письмо."},
      // Lines of a manual: after option names, or after an opening phrase
      // (without a stop, in the infinitive).
      {"-a, --all do not open the door", "-a, --all не открывать дверь"},
      {"with -l, read the letter", "С -l, прочитать письмо"},
      {"In the morning, open the window.", "В утре, откройте окно."},
      {"--all with -l, read the letter", "--all с -l, прочитать письмо"},
      {"do not book the room", "Не заказывать комнату"},
      {"Open doors slowly.", "Откройте двери медленно."},
      // A statement stays one, and a heading in capitals is a name.
      {"He reads the book.", "Он читает книгу."},
      {"NAME ls", "ИМЯ ls"},
      // A lone word before an option names a command.
      {"file -b", "Файл -b"},
      {"water --all", "Вода --all"},
      // A sentence that opens with a capital before an option addresses
      // its reader.
      {"Use -q to work quietly.", "Используйте -q чтобы работать спокойно."},
      {"Read -n lines.", "Прочитайте -n линии."},
  };
  ExpectTranslations(cases);
}

// A line that ends without a stop names what a command or an option does:
// its verb, and the verbs joined to it, are in the infinitive. A sentence
// with a stop, and a request with "please", address the reader.
TEST_F(InstructionSentencesTest, ALineWithoutAStopTakesTheInfinitive) {
  const SentenceCase cases[] = {
      {"Read the letter", "Прочитать письмо"},
      {"Take the book and write the letter", "Взять книгу и написать письмо"},
      {"Do not open the window", "Не открывать окно"},
      {"-w, --write  write the letter", "-w, --write  написать письмо"},
      // A word after "and" that may be a verb, before an object or as the
      // last word of a description, is a verb joined to the command.
      {"Read the letter and exit", "Прочитать письмо и выйти"},
      {"Read the letter and print it.", "Прочитайте письмо и напечатайте его."},
      {"Print the name and address.", "Напечатайте имя и адрес."},
      {"Read the letter.", "Прочитайте письмо."},
      {"Please read the letter", "Пожалуйста прочитайте письмо"},
  };
  ExpectTranslations(cases);
}

// A verb stressed on its stem makes the imperative in -ьте (-йте after a
// vowel), not the second person plural of its future: проверьте, not
// проверите. A verb stressed on its ending keeps -ите.
TEST_F(InstructionSentencesTest, TheImperativeOfAStemStressedVerbEndsInSoftSign) {
  const SentenceCase cases[] = {
      {"Check the file.", "Проверьте файл."},
      {"Prepare the report.", "Подготовьте отчет."},
      {"Throw the ball.", "Бросьте шар."},
      {"Do not bother him.", "Не беспокойте его."},
      {"Delete the file.", "Удалите файл."},
      {"Speak slowly.", "Говорите медленно."},
      // резать keeps its stem's stress: режьте, not режите; "see" sends
      // the reader to look.
      {"Cut the bread.", "Разрежьте хлеб."},
      {"See the next letter.", "Смотрите следующее письмо."},
      {"Please see the letter.", "Пожалуйста смотрите письмо."},
      // The statement keeps its person.
      {"We check the file.", "Мы проверяем файл."},
  };
  ExpectTranslations(cases);
}

// A past participle after its noun, with its own words after it or before
// the clause's verb, is a shortened relative clause, set off by commas;
// where it is the clause's only verb it stays the verb.
TEST_F(InstructionSentencesTest, APastParticipleAfterItsNounIsNoFiniteVerb) {
  const SentenceCase cases[] = {
      {"The program written by the team is good.", "Программа, написанная командой, хорошая."},
      {"We read the books written by him.", "Мы читаем книги, написанные им."},
      {"The files created by the script are large.", "Файлы, созданные скриптом, большие."},
      // It agrees with its noun; the words after it are its own.
      {"They took the letters written in May.", "Они взяли письма, написанные в мае."},
      {"The student took the book written by a woman.", "Студент взял книгу, написанную женщиной."},
      // The clause's only verb.
      {"The team created the files.", "Команда создала файлы."},
      {"The man stopped at the door.", "Человек остановил в двери."},
  };
  ExpectTranslations(cases);
}

// A form that is only a participle ("given", "shown") is never a finite
// past, also after a plural that may be a verb; after a command's object a
// participle before "for" or "by" is one too, and "used to" after a noun
// that a preposition or a command governs is the participle and its
// purpose, not a habit of the past.
TEST_F(InstructionSentencesTest, AParticipleAfterACommandsObject) {
  const SentenceCase cases[] = {
      {"Read the rules given in the letter.", "Прочитайте правила, данные в письме."},
      {"Check the books given by the teacher.", "Проверьте книги, данные учителем."},
      {"Open the doors shown in the picture.", "Откройте двери, показанные"},
      {"Take the key used for the door.", "Возьмите ключ, использованный для двери."},
      {"Take the key used to open the door.", "Возьмите ключ использованный"},
      // A subject keeps its habit.
      {"She used to sing.", "Она обычно пела."},
      {"The old man used to sing songs.", "Старый человек обычно пел"},
  };
  ExpectTranslations(cases, harness::Expect::kStart);
}

// A verb whose translation has no perfective makes the present passive
// participle after its noun (наблюдать: наблюдаемый), agreeing with it,
// with the doer in the instrumental; a subject before the verb keeps it the
// verb. A participial adjective of the dictionary takes the phrase's
// commas and the bare instrumental too.
TEST_F(InstructionSentencesTest, AnImperfectiveAfterItsNounIsThePresentPassiveParticiple) {
  const SentenceCase cases[] = {
      {"The birds observed by the children were small.",
       "Птицы, наблюдаемые детьми, были маленькими."},
      {"The damage caused by the storm was large.", "Вред, вызываемый бурей, был большим."},
      {"The man observed the stars.", "Человек наблюдал звезды."},
      // An adjective the dictionary gives the English form wins, and heads
      // its phrase as a participle does.
      {"Children infected with measles stay at home.", "Дети, инфицированные корью, остаются дома."},
      {"People interested in art came.", "Люди, заинтересованные в искусстве, пришли."},
      {"The changes were observed in May.", "Изменения наблюдались в мае."},
  };
  ExpectTranslations(cases);
}

// After a form of "be" a verb's base form names a state: the short
// participle of its perfective. A word that is also an adjective is that
// adjective, never a verb.
TEST_F(InstructionSentencesTest, ABaseFormAfterBeIsTheShortParticiple) {
  const SentenceCase cases[] = {
      {"The box was shut.", "Коробка была закрыта."},
      {"The file is open.", "Файл открытый."},
      {"The shops are open.", "Магазины открытые."},
      {"The door was open.", "Дверь была открытой."},
      {"Is the door open?", "Дверь открытая?"},
      // With an object after it, or after "to", the word is the verb.
      {"I want to open the door.", "Я хочу открывать дверь."},
  };
  ExpectTranslations(cases);
}

TEST_F(InstructionSentencesTest, AfterAPossessiveOrADeterminerComesTheNoun) {
  const SentenceCase cases[] = {
      {"This study is new.", "Это исследование новое."},
      {"Their work is hard.", "Их работа трудная."},
      {"Our work is hard.", "Наша работа трудная."},
      {"I bought many books.", "Я купил много книг."},
      // Where the word after it is a verb, it stays one.
      {"My friends work here.", "Мои друзья работают здесь."},
      // The last noun of a compound after the clause's verb is the noun
      // and the head: the noun before it follows in the genitive.
      {"Read the server logs.", "Прочитайте журналы сервера."},
      {"We checked the file permissions.", "Мы проверили разрешения файла."},
      {"The server logs errors.", "Сервер записывает ошибки."},
  };
  ExpectTranslations(cases);
}

TEST_F(InstructionSentencesTest, ReportedSpeechTakesCommaThatAndKeepsItsTense) {
  const SentenceCase cases[] = {
      // English leaves "that" out; Russian writes ", что".
      {"I know he lives here.", "Я знаю, что он живёт здесь."},
      {"I think it works.", "Я думаю, что оно работает."},
      // The clause's subject stays in the nominative, whatever the verb
      // before it governs.
      {"I believe it happened.", "Я верю, что оно произошло."},
      // A name is a subject as a pronoun is; without a verb after it, the
      // object.
      {"I know Gorrister was here.", "Я знаю, что Горристер был здесь."},
      {"I hope Anna comes.", "Я надеюсь, что Анна приходит."},
      {"I know Anna.", "Я знаю Анну."},
      // Without a verb after it the pronoun is the object.
      {"I know you.", "Я знаю вас."},
      // After a past verb of saying the clause keeps the present.
      {"She said she lived in Moscow.", "Она сказала, что она живёт в Москве."},
      {"He said that he worked here.", "Он сказал, что он работает здесь."},
      {"He knew she read books.", "Он знал, что она читает книги."},
      // So do a past progressive, "did not" and a past "be" before what
      // the subject is; a passive keeps its past.
      {"He said they were building a bridge.", "Он сказал, что они строят мост."},
      {"He said he didn't like cats.", "Он сказал, что он не любит котов."},
      {"She said she was happy.", "Она сказала, что она счастливая."},
      {"She said she was a teacher.", "Она сказала, что она учитель."},
      {"They announced they were starting a new project.",
       "Они объявили, что они начинают новый проект."},
      // The subject after "that" is in the nominative and the verb agrees
      // with it.
      {"I know that the door was closed.", "Я знаю, что дверь была закрыта."},
      {"I know that the boy was ill.", "Я знаю, что мальчик был больным."},
  };
  ExpectTranslations(cases);
}

// A bare verb before a noun that cannot be a verb and ends its group (a
// preposition, an adverb or a comma after it) opens an instruction; a
// clause that has its verb after the noun is a statement.
TEST_F(InstructionSentencesTest, AnInstructionBeforeABareNounObject) {
  const SentenceCase cases[] = {
      {"Sort entries alphabetically.", "Отсортируйте записи в алфавитном порядке."},
      {"List information about the disk.", "Перечислите информацию о диске."},
      {"Hand hygiene in hospitals is important.", "Гигиена руки в больницах важная."},
  };
  ExpectTranslations(cases);
}

// A bare verb before a noun compound that ends the sentence or its group
// opens an instruction: a singular noun before a base form is no subject
// of it, whatever number its Russian word has (консервы).
TEST_F(InstructionSentencesTest, AnInstructionBeforeANounCompound) {
  const SentenceCase cases[] = {
      {"Preserve fruit quality and colour", "Сохранить качество плода и цвет"},
      {"Book room numbers", "Заказать числа комнаты"},
  };
  ExpectTranslations(cases);
}

}  // namespace
}  // namespace vesk
