// Whole Russian sentences through the core's exports in the Russian-to-
// English direction: the library is loaded from the program folder, a
// context is opened for direction 1 on the built dictionary and data files,
// and UTF-16 text travels in global memory blocks through TranslateMem.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class EnglishSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open("DIC/gen_", 1), 0);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  std::string Translate(const std::string& russian) { return core_.TranslateText(russian); }

  // Runs a sentence table (sentence_table.h) through Translate.
  void ExpectTranslations(std::span<const vesk::harness::SentenceCase> cases,
                          vesk::harness::Expect expect = vesk::harness::Expect::kWhole,
                          std::source_location where = std::source_location::current()) {
    vesk::harness::RunSentenceTable(
        cases, [this](const std::string& sentence) { return Translate(sentence); }, expect, where);
  }

  vesk::harness::LoadedCore core_;
  size_t blocks_before_ = 0;
};

using vesk::harness::SentenceCase;

TEST_F(EnglishSentencesTest, SubjectVerbNegationArticlesAndWordOrder) {
  const SentenceCase cases[] = {
      {"Читаю.", "I read."},
      {"Читаем.", "We read."},
      {"Он не читал.", "He did not read."},
      {"Он не знает.", "He does not know."},
      {"Он читал бы.", "He would read."},
      {"Москва - город.", "Moscow is a city."},
      {"Крыша дома.", "The roof of the house."},
      {"Книга брата лежит.", "The brother's book lies."},
      {"Эти книги.", "These books."},
      {"5 книг.", "5 books."},
      {"Он ничего не видит.", "He sees nothing."},
      {"Я видел, как он выходил.", "I saw him going out."},
      {"У него есть книга.", "He has a book."},
      {"У брата нет машины.", "The brother does not have a car."},
      {"Она любит не только книги, но и фильмы.", "She loves not only books but also films."},
      {"Если он придет, то я читаю.", "If he will come, then I read."},
  };
  ExpectTranslations(cases);
}

// Words the inverted senses and the hand-written closed classes give, and
// the possessor of "у" as the English subject.
TEST_F(EnglishSentencesTest, PronounsNumeralsAndEverydayWordsAreKnown) {
  const SentenceCase cases[] = {
      {"Я вижу тебя.", "I see you."},
      {"Мы дали ему книгу.", "We gave him a book."},
      {"Два стола.", "Two tables."},
      {"Он купил нож.", "He bought a knife."},
      {"Она ест яблоко.", "She eats an apple."},
      {"У меня есть кошка.", "I have a cat."},
      {"У нас есть стол.", "We have a table."},
      {"Он любит свою жену.", "He loves his wife."},       // свой by its subject
      {"Она видит себя.", "She sees herself."},            // себя by its subject
      {"Я получил письмо от друга.", "I got a letter from the friend."},
  };
  ExpectTranslations(cases);
}

// Every common noun group gets its article by its place and kind.
TEST_F(EnglishSentencesTest, NounGroupsTakeTheirArticles) {
  const SentenceCase cases[] = {
      {"Стол стоит в комнате.", "The table stands in the room."},  // the subject; after a preposition
      {"Она ест яблоко.", "She eats an apple."},                   // an object: a / an
      {"Я пью воду.", "I drink water."},                           // a mass noun
      {"Мы читаем книги.", "We read books."},                      // a plural
      {"Мой брат купил машину.", "My brother bought a car."},      // a possessive
      {"Окно этого дома.", "The window of this house."},           // a demonstrative
      {"Два стола.", "Two tables."},                               // a number
      {"Москва - большой город.", "Moscow is a big city."},        // a name; a predicate noun
      {"Крыша дома.", "The roof of the house."},                   // an "of" genitive
  };
  ExpectTranslations(cases);
}

// что after a verb of saying, thinking or knowing is "that"; before a verb
// it stays the subject "what".
TEST_F(EnglishSentencesTest, ThatAfterVerbsOfSaying) {
  const SentenceCase cases[] = {
      {"Я знаю, что он хороший врач.", "I know that he is a good doctor."},
      {"Она думает, что книга новая.", "She thinks that the book is new."},
      {"Я знаю, что лежит на столе.", "I know, what lies on the table."},
      {"Оказалось, что она врач.", "It turned out that she is a doctor."},  // a predicate adverb
      {"Кот спит, а собака играет.", "The cat sleeps, and the dog plays."},
  };
  ExpectTranslations(cases);
}

// A dative pronoun before a predicate of state, need or liking is the
// English subject; a predicative adverb in -о after быть takes "it".
TEST_F(EnglishSentencesTest, DativeExperiencersAndPredicatives) {
  const SentenceCase cases[] = {
      {"Мне холодно.", "I am cold."},
      {"Мне нужно время.", "I need time."},
      {"Нам надо идти.", "We must go."},
      {"Было поздно.", "It was late."},
      {"Я иду домой.", "I go home."},
  };
  ExpectTranslations(cases);
}

// A "не" the бы rule settled is written once; a personal pronoun before a
// genitive takes no article.
TEST_F(EnglishSentencesTest, SettledNegationAndPronounsBeforeAGenitive) {
  EXPECT_EQ(Translate("Я не сделал бы это."), "I would not make it.");
  for (const char* russian : {"Он не дома.", "Она не дома.", "Они не дома."}) {
    SCOPED_TRACE(russian);
    EXPECT_FALSE(Translate(russian).starts_with("The "));
  }
}

// The instrumental reads by what governs it, and a short passive participle
// takes the subject's number.
TEST_F(EnglishSentencesTest, InstrumentalAndShortParticiples) {
  const SentenceCase cases[] = {
      {"Она работает врачом.", "She works as a doctor."},
      {"Он режет хлеб ножом.", "He cuts bread with a knife."},
      {"Он стал учителем.", "He became a teacher."},
      {"Дом построен.", "The house is built."},
      {"Письмо написано братом.", "The letter is written by the brother."},
  };
  ExpectTranslations(cases);
}

// A question puts its auxiliary before the subject: a moved form of "be",
// "have" or a modal, "do" for a plain verb, the copula for a clause without
// a verb; a question word that is the subject keeps the order.
TEST_F(EnglishSentencesTest, QuestionsTakeTheAuxiliaryBeforeTheSubject) {
  const SentenceCase cases[] = {
      {"Ты знаешь его?", "Do you know him?"},
      {"Где он живёт?", "Where does he live?"},
      {"Он читал книгу?", "Did he read a book?"},
      {"Когда ты придёшь?", "When will you come?"},
      {"Ты не видел мою собаку?", "Didn't you see my dog?"},
      {"У тебя есть собака?", "Do you have a dog?"},
      {"Это твоя книга?", "Is this your book?"},
      {"Он врач?", "Is he a doctor?"},
      {"Ты голоден?", "Are you hungry?"},
      {"Кто читает книгу?", "Who reads a book?"},
      {"Он читает книгу.", "He reads a book."},
  };
  ExpectTranslations(cases);
  // A word no dictionary knows may be the verb: no copula is put in.
  EXPECT_FALSE(Translate("Он правда хрюмкнул?").starts_with("Is "));
}

// у + possessor without есть has the thing when the clause has no verb of
// its own; a numeral of several words is one English number; a short
// adjective is read through its full form; a first-person verb after a
// leading "не" gets its pronoun.
TEST_F(EnglishSentencesTest, PossessionNumeralsShortAdjectivesAndNegatedFirstPerson) {
  const SentenceCase cases[] = {
      {"У меня машина.", "I have a car."},
      {"У нас новый стол.", "We have a new table."},
      {"У окна стоит стол.", "At the window stands a table."},  // a verb: a place
      {"Двадцать один день.", "Twenty-one days."},
      {"Сто двадцать пять книг.", "A hundred and twenty-five books."},
      {"Он купил тридцать две книги.", "He bought thirty-two books."},
      {"Я купил двести книг.", "I bought two hundred books."},
      {"Он готов.", "He is ready."},
      {"Я уверен.", "I am certain."},
      {"Она больна.", "She is sick."},
      {"Мы рады.", "We are glad."},
      {"Не знаю.", "I do not know."},
      {"Не знаем этого.", "We do not know it."},
      {"Он читает мою книгу.", "He reads my book."},  // мою before its noun: my
      {"Он работает со мной.", "He works with me."},
      {"Многие люди читают.", "Many people read."},
      {"Он говорит так, как будто знает.", "He says as if knows."},  // так, как будто: as if
      {"Как будто он спит.", "As if he sleeps."},
  };
  ExpectTranslations(cases);
}

// A clause without a verb gets the copula after its pronoun subject, or
// before the adjective that ends a noun subject's clause; a word no
// dictionary knows may be the verb. The singular imperative reads as the
// plural one.
TEST_F(EnglishSentencesTest, CopulaOfVerblessClausesAndTheImperative) {
  const SentenceCase cases[] = {
      {"Он в школе.", "He is at school."},
      {"Они здесь.", "They are here."},
      {"Это моя книга.", "This is my book."},
      {"Дом новый, а машина старая.", "The house is new, and the car is old."},
      {"Я тут хрюмкну.", "I here khriumknu."},
      {"Читай книгу.", "Read a book."},
      {"Иди домой.", "Go home."},
      // Frequent adverbs: their everyday sense, and the whole word before a
      // case of a noun (уже: already, not уж).
      {"Я уже знаю.", "I already know."},
      {"Брат уже спит.", "The brother already sleeps."},  // after a noun too
      {"Он уже дома.", "He is already at home."},
      {"Он всегда читает.", "He always reads."},
      {"Куда ты идёшь?", "Where do you go?"},
      {"Я живу в доме.", "I live in the house."},
  };
  ExpectTranslations(cases);
}

// The singular imperative of every class, a perfective one without "will";
// a plural short form makes its subject plural (the adverb дома gives way
// to the noun); a noun subject before the copula takes its article.
TEST_F(EnglishSentencesTest, ImperativesPluralShortFormsAndSubjectArticles) {
  const SentenceCase cases[] = {
      {"Пиши письмо.", "Write a letter."},
      {"Ищи ключ.", "Seek a key."},
      {"Напиши ответ.", "Write an answer."},  // perfective: no "will"
      {"Возьми книгу.", "Take a book."},
      {"Мой отец здесь.", "My father here."},  // мой stays the possessive
      {"Давай посмотрим.", "Let's look."},
      {"Дома построены.", "The houses are built."},
      {"Окна открыты.", "The windows are opened."},
      {"Письма написаны.", "The letters are written."},
      {"Дом построен.", "The house is built."},
      {"Врач добрый.", "The doctor is good."},
      {"Кошка большая.", "The cat is big."},
      {"Он перечитал письмо.", "He re-read a letter."},  // the past after the hyphen
  };
  ExpectTranslations(cases);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

// Thirty everyday sentences and what the core makes of them, sentence by
// sentence (testdata/everyday_ru.txt and everyday_en.txt).
TEST_F(EnglishSentencesTest, EverydaySentencesMatchTheGoldenFile) {
  std::string folder = std::string(VESK_SOURCE_DIR) + "/core/ru_en/testdata/";
  std::vector<std::string> russian = ReadLines(folder + "everyday_ru.txt");
  std::vector<std::string> english = ReadLines(folder + "everyday_en.txt");
  ASSERT_EQ(russian.size(), 30u);
  ASSERT_EQ(english.size(), russian.size());
  for (size_t k = 0; k < russian.size(); ++k) {
    SCOPED_TRACE(russian[k]);
    EXPECT_EQ(Translate(russian[k]), english[k]);
  }
}

// Names read the other way: the names source gives every case form of a
// name (Тома, Москве); a capitalised word no dictionary knows loses the case
// ending of a name and is spelt by the transcription read backwards; the
// written capital decides between a name and the common word (Том, том).
TEST_F(EnglishSentencesTest, NamesKnownAndUnknown) {
  const SentenceCase cases[] = {
      {"Том читает.", "Tom reads."},
      {"Я видел Тома.", "I saw Tom."},
      {"Мэри читает книгу.", "Mary reads a book."},
      {"Мы живём в Москве.", "We live in Moscow."},
      {"Мы были в Бостоне.", "We were in Boston."},
      {"Я видел Джонсона.", "I saw Johnson."},
      {"Я читал первый том.", "I read the first volume."},
      // In the first place before a negation and its verb.
      {"Том не пришёл.", "Tom did not come."},
      {"Книга Тома лежит здесь.", "Tom's book lies here."},
      {"Мы были в Окхавене.", "We were in Okhaven."},
      {"Мы были у Горристера.", "We were at Gorrister."},
      // Every case of a name the dictionary lacks, read by the word before.
      {"Я видел Горристера.", "I saw Gorrister."},
      {"Я звонил Горристеру.", "I called Gorrister."},
      {"Я видел Горристера и Окхавена.", "I saw Gorrister and Okhaven."},
      {"Он пришёл из Дорнелы.", "He came from Dornela."},
      // Names of several words, in the case forms of their declinable words.
      {"Они живут в Нью-Йорке.", "They live in New York."},
      {"Он работал в Соединённых Штатах.", "He worked in the United States."},
      {"Мы плавали в Чёрном море.", "We swam in the Black Sea."},
      {"Они жили в Лос-Анджелесе.", "They lived in Los Angeles."},
  };
  ExpectTranslations(cases);
}

// A predicate without a verb: a name before a short adjective, a predicate
// adverb before a что clause (it is ... that), and прав, the short form of
// правый, as the predicate after its subject but the noun elsewhere.
TEST_F(EnglishSentencesTest, PredicatesWithoutAVerb) {
  const SentenceCase cases[] = {
      {"Том болен.", "Tom is sick."},
      {"Том рад.", "Tom is glad."},
      {"Важно, что мы здесь.", "It is important that we are here."},
      {"Ясно, что она права.", "It is clear that she is right."},
      {"Мы правы.", "We are right."},
      {"Учитель был прав.", "The teacher was right."},
      {"У него нет прав.", "He does not have rights."},
      {"Они знают свои права.", "They know their rights."},
      {"Было важно.", "It was important."},
      // An adverb between the subject and its adjective: the copula before
      // one of degree, after one of time.
      {"Певец очень популярен.", "The singer is very popular."},
      {"Погода сегодня хорошая.", "The weather today is good."},
      {"Новая машина брата дорогая.", "The new car of the brother is expensive."},
      // такой: "so" before an adjective alone, "such a" before a singular
      // noun group, "such" before a plural one.
      {"Он такой умный.", "He is so smart."},
      {"Это такой хороший день.", "This is such a good day."},
      {"Мы видели такие старые дома.", "We saw such old houses."},
  };
  ExpectTranslations(cases);
}

// The instrumental after a passive with быть is its agent, "by" before the
// agent and not before the participle; after быть alone it is the
// predicate.
TEST_F(EnglishSentencesTest, TheAgentOfAPassiveTakesBy) {
  const SentenceCase cases[] = {
      {"Статья была написана журналистом.", "The article was written by the journalist."},
      {"Дом был быстро построен рабочими.", "The house was quickly built by workers."},
      {"Книга написана мной.", "The book is written by me."},
      {"Она была учителем.", "She was a teacher."},
  };
  ExpectTranslations(cases);
}

// A numeral counts the noun after it: no "of" before the genitive it
// governs, no second plural of лет, and a numeral that is also a noun
// (десять) is the numeral there; у + possessor + a counted or as-written
// noun without a verb is "have".
TEST_F(EnglishSentencesTest, CountedNouns) {
  const SentenceCase cases[] = {
      {"У меня три сестры.", "I have three sisters."},
      {"У него кашель.", "He has a cough."},
      {"Мы ждали тридцать секунд.", "We waited thirty seconds."},
      {"Она работала здесь пять лет.", "She worked here five years."},
      {"Я купил пять книг.", "I bought five books."},
      {"Комната двух братьев.", "The room of two brothers."},
  };
  ExpectTranslations(cases);
}

// A negative word and не negate once in English.
TEST_F(EnglishSentencesTest, NegativeWordsNegateOnce) {
  const SentenceCase cases[] = {
      {"Мой брат никогда не был в Париже.", "My brother never was in Paris."},
      {"Никто не пришёл.", "Nobody did come."},
      {"Мы никогда не курим.", "We never do smoke."},
      // Without a negative word не stays "not".
      {"Я не знаю.", "I do not know."},
  };
  ExpectTranslations(cases);
}

// Where the rest of the sentence is not at stake, the name alone: the name
// before adverbs and a negation, and the doer after a passive participle
// without its instrumental ending.
TEST_F(EnglishSentencesTest, NamesBeforeAdverbsAndAfterPassiveParticiples) {
  const SentenceCase cases[] = {
      {"Том сегодня не работает.", "Tom "},
      {"Мэри вчера не пришла.", "Mary "},
      {"Дом был построен Горристером.", " Gorrister."},
      {"Книга написана Дорнелой.", " Dornela."},
  };
  ExpectTranslations(cases, vesk::harness::Expect::kHolds);
}

// An instruction: a verb of the second person plural that opens its
// sentence is the imperative of either aspect, and so is a verb joined to
// it; an infinitive that opens a sentence with no predicate of its own is
// one too. With "вы" the same form is the future.
TEST_F(EnglishSentencesTest, InstructionsReadAsImperatives) {
  const SentenceCase cases[] = {
      {"Извините меня.", "Excuse me."},
      {"Откройте файл и сохраните его.", "Open a file and save it."},
      {"Не забудьте сохранить файл.", "Do not forget to save a file."},
      {"Закрыть окно.", "Close a window."},
      {"Вы откроете окно.", "You will open a window."},
      {"Не удалось сохранить файл.", "Could not save a file."},
      {"Невозможно сохранить файл.", "Unable to save a file."},
  };
  ExpectTranslations(cases);
}

// Senses the ranking of the inverted dictionary and the hand-written
// choices give: the computing sense of a message's words, love, and во.
TEST_F(EnglishSentencesTest, PresentDaySensesOfFrequentWords) {
  const SentenceCase cases[] = {
      {"Введите пароль.", "Enter a password."},
      {"Используйте квадратные скобки.", "Use square brackets."},
      {"Я люблю тебя.", "I love you."},
      {"Во время работы он спал.", "During the work he slept."},
      {"Служба не запущена.", "The service is not launched."},
      {"Укажите заголовок пакета.", "Specify the header of the package."},
  };
  ExpectTranslations(cases);
}

// The words of manual pages and program messages in their present-day
// sense, which is also the sense of computing (help, output, line,
// message, directory, frame, tuple), and the phrases they come in.
TEST_F(EnglishSentencesTest, SensesOfManualPagesAndMessages) {
  const SentenceCase cases[] = {
      {"Справка по параметрам.", "The help on options."},
      {"Программа выводит строку.", "The program prints a line."},
      {"Сообщение об ошибке.", "The message about the error."},
      {"Каталог не найден.", "The directory is not found."},
      {"Кадры фильма.", "The frames of the film."},
      {"Кортеж значений.", "The tuple of values."},
      {"Опции программы.", "The options of the program."},
      {"Перечисление цветов.", "The enumeration of colors."},
      {"Мы пришли к выводу.", "We came to the conclusion."},
      {"В зависимости от версии.", "Depending on the version."},
      {"Учётная запись заблокирована.", "The account is blocked."},
      {"Файл удалён.", "The file is removed."},
      {"Доступ запрещён.", "The access is forbidden."},
      {"Число имеет 8 бит.", "The number has 8 bits."},
      {"Младший бит установлен.", "Least significant bit is set."},
      {"Мой старший брат.", "My elder brother."},
      {"Это влияет на работу.", "This affects work."},
      {"Результаты теста.", "The results of the test."},
      {"Элементы списка.", "The elements of the list."},
      {"Нити выполнения.", "The threads of the execution."},
      {"Спасибо за помощь.", "Thank you for the help."},
      {"Она сообщила о проблеме.", "She reported about the problem."},
  };
  ExpectTranslations(cases);
  const SentenceCase phrases[] = {
      {"В противном случае файл удаляется.", "Otherwise "},
      {"В качестве разделителя используется пробел.", "As a separator "},
  };
  ExpectTranslations(phrases, vesk::harness::Expect::kStart);
  // An adjective and its noun read as one English noun are a noun: after
  // another noun they are its genitive, not a predicate.
  const SentenceCase nouns[] = {
      {"Строительство железной дороги.", " is "},
      {"Размер рабочего стола.", " is "},
  };
  ExpectTranslations(nouns, vesk::harness::Expect::kLacks);
}

// A prefixed verb that is imperfective (содержать, изменять, находить)
// reads in the present, not as a future; a noun-or-verb right after a
// finite verb is the noun (правила: rules), while a subject before it
// keeps the verb and an infinitive stays one.
TEST_F(EnglishSentencesTest, PrefixedImperfectivesAndNounsAfterAVerb) {
  const SentenceCase cases[] = {
      {"Файл содержит строки.", "The file contains lines."},
      {"Программа изменяет настройки.", "The program changes settings."},
      {"Находит файлы.", "Finds files."},
      {"Он нарушил правила.", "He violated rules."},
      {"Мы изучили правила.", "We learnt rules."},
      {"Она правила машиной.", "She drove a car."},
      {"Я хочу знать правду.", "I want to know a truth."},
  };
  ExpectTranslations(cases);
}

// A clause after a verb of saying that leaves its subject out takes the
// main clause's, in the future of the past after a past verb; он and она
// of a thing named before them in the sentence are "it".
TEST_F(EnglishSentencesTest, LeftOutSubjectsAndPronounsOfThings) {
  const SentenceCase cases[] = {
      {"Мальчик сказал, что не придёт.", "The boy said that he would not come."},
      {"Он говорит, что придёт.", "He says that he will come."},
      {"Я купил лампу, но она не работает.", "I bought a lamp, but it does not work."},
      {"Брат купил машину, и он доволен.", "The brother bought a car, and he is content."},
  };
  ExpectTranslations(cases);
}

// Forms no entry reads as written: the participles of a verb in -ть
// (-тый, -аемый), an adverb after its clause's verb, оба and the adjectives
// of letters.
TEST_F(EnglishSentencesTest, ParticiplesAdverbsAndPronounForms) {
  const SentenceCase cases[] = {
      {"Забытый пароль.", "The forgotten password."},
      {"Поддерживаемые форматы.", "Supported formats."},
      {"Он пишет интерактивно.", "He writes interactively."},
      {"Оба файла.", "Both files."},
      {"Строчные буквы.", "Lowercase letters."},
      {"Было холодно.", "It was cold."},
  };
  ExpectTranslations(cases);
}

}  // namespace
