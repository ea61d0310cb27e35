// Auxiliary-verb groups in whole sentences, through the core's exports as
// the engine server drives them: the library is loaded from the program
// folder, a context is opened on the starter dictionary and the built data
// files, and UTF-16 text travels in global memory blocks through
// TranslateMem.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class AuxVerbSentencesTest : public vesk::harness::StarterCoreTest {
 protected:
  void ExpectTranslations(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [english, russian] : cases) {
      SCOPED_TRACE(english);
      EXPECT_EQ(Translate(english), russian);
    }
  }
};

TEST_F(AuxVerbSentencesTest, FutureAndConditional) {
  ExpectTranslations({
      {"I will go.", "Я пойду."},
      {"He would go.", "Он бы пошёл."},
      {"He will not go.", "Он не пойдёт."},
      // "shall" is the future after "I" and "we" and an obligation otherwise.
      {"We shall go.", "Мы пойдём."},
      {"I shall read the book.", "Я прочитаю книгу."},
      {"He shall be told.", "Он должен быть рассказан."},
      // "will not" (and "won't") is one word of the dictionary, "не" +
      // "буд": with a verb it folds, without one it is the future of "быть".
      {"I won't.", "Я не буду."},
      {"He will not work.", "Он не будет работать."},
      {"It won't be easy.", "Не будет легко."},
      {"The door will not be opened.", "Дверь не будет открыта."},
      // Without a verb "shall" is the future after "I" and "we" too, and a
      // "not" after a modal negates the modal.
      {"I shan't.", "Я не буду."},
      {"We shall.", "Мы будем."},
      {"I'll.", "Я буду."},
      {"He shan't.", "Он не должен."},
      {"He can't.", "Он не может."},
  });
}

// The future of a single act takes the perfective; of a repeated or lasting
// act, told by an adverb before the verb or in its clause after it, the
// imperfective with будет. "would" of a past habit is the imperfective past,
// with no бы, unless a condition stands before it.
TEST_F(AuxVerbSentencesTest, ARepeatedOrLastingActKeepsTheImperfective) {
  ExpectTranslations({
      {"I will call you tomorrow.", "Я позвоню вам завтра."},
      {"Every day I will call you.", "Каждый день я буду звонить вам."},
      {"I will always help you.", "Я буду всегда помогать вам."},
      {"We will open the shop.", "Мы откроем магазин."},
      {"We will open the shop every morning.", "Мы будем открывать магазин каждое утро."},
      // "never" tells no repetition: a single act that does not happen.
      {"I will never forget you.", "Я никогда не забуду вас."},
      {"When I was young, I would read every night.", "Когда я был молодой, я читал каждую ночь."},
      {"He would often sit there.", "Он часто сидел там."},
      {"I would read the book.", "Я бы прочитал книгу."},
      {"If I were rich, I would travel every year.", "Если я был богатый, я бы путешествовал каждый год."},
  });
}

// A "not" after can, could, must, should or shall negates the modal before
// its verb too ("не может плавать", never "может не плавать"); "cannot" is
// one word of the dictionary, "не" + "мо"; "may not" keeps "не" on the verb
// (he may not come: он может не прийти); "would not" is "бы не".
TEST_F(AuxVerbSentencesTest, NotAfterAModalNegatesTheModal) {
  ExpectTranslations({
      {"He can't swim.", "Он не может плавать."},
      {"He can not swim.", "Он не может плавать."},
      {"He cannot swim.", "Он не может плавать."},
      {"He cannot.", "Он не может."},
      {"I could not sleep.", "Я не мог спать."},
      {"They couldn't sleep.", "Они не могли спать."},
      {"She could not swim.", "Она не могла плавать."},
      {"He must not go.", "Он не должен ходить."},
      {"You should not go.", "Вы не должны ходить."},
      {"He shall not go.", "Он не должен ходить."},
      {"We shall not go.", "Мы не пойдём."},
      {"He can not swim, but she can.", "Он не может плавать, но она может."},
      {"He cannot be seen.", "Он не может быть увиден."},
      {"He can not be seen.", "Он не может быть увиден."},
      {"He may not go.", "Он может не ходить."},
      {"He can not only swim.", "Он может не только плавать."},
      {"He would not go.", "Он бы не пошёл."},
      {"He will not work.", "Он не будет работать."},
      {"I do not know.", "Я не знаю."},
      {"(I won't.)", "(я не буду.)"},
      {"The work would not have been done.", "Работа не была бы сделана."},
      // In a question the "not" goes with the auxiliary after the subject;
      // "never" negates those modals as "not" does.
      {"Can't he swim?", "Он не может плавать?"},
      {"Mustn't he go?", "Он не должен ходить?"},
      {"Isn't he reading?", "Он не читает?"},
      {"Can he swim?", "Он может плавать?"},
      {"He can never swim.", "Он никогда не может плавать."},
      {"He must never go.", "Он никогда не должен ходить."},
  });
}

// The "be" of a progressive writes nothing: the "-ing" form carries the
// tense, the imperfective past after "was", "were" and "had been", the
// present after "is" and "have been".
TEST_F(AuxVerbSentencesTest, ProgressiveTakesTheTenseOfBe) {
  ExpectTranslations({
      {"He is reading.", "Он читает."},
      {"He was reading.", "Он читал."},
      {"They were reading books.", "Они читали книги."},
      {"He was not reading.", "Он не читал."},
      {"He had been reading.", "Он читал."},
      {"I have been working here.", "Я работаю здесь."},
      {"The house was being built.", "Дом строился."},
  });
}

// The perfect's "have" writes nothing; a participle that reads like its
// base form ("read", "put") is then the past, the perfective where the verb
// has one, as "seen" is.
TEST_F(AuxVerbSentencesTest, PerfectOfAVerbWhoseParticipleIsItsBaseForm) {
  ExpectTranslations({
      {"She has seen him.", "Она увидела его."},
      {"We have read the book.", "Мы прочитали книгу."},
      {"She has read the book.", "Она прочитала книгу."},
      {"We have not read the book.", "Мы не прочитали книгу."},
      {"They have put the book.", "Они положили книгу."},
      {"I have a book.", "У меня есть книга."},
  });
}

// A question that opens with "would": "would" folds before "be", and the
// word that now opens the sentence is written with a capital.
TEST_F(AuxVerbSentencesTest, QuestionThatOpensWithWould) {
  ExpectTranslations({
      {"Would it be done?", "Оно было бы сделано?"},
      {"Would the house be built?", "Дом был бы построен?"},
  });
}

// The fold of a passive leaves the verb's reflexive form or its short
// participle, for irregular verbs too; the exact forms come from the
// synthesis and are checked below.
TEST_F(AuxVerbSentencesTest, PassivesKeepTheReflexiveOrTheShortParticiple) {
  struct {
    const char* english;
    std::vector<std::string> parts;
  } cases[] = {
      {"The house is being built.", {"строи", "ся"}},
      {"The house was built.", {"построен"}},
      {"The work would have been done.", {"бы", "сделан"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    std::string russian = Translate(c.english);
    for (const std::string& part : c.parts) {
      EXPECT_NE(russian.find(part), std::string::npos) << russian << " lacks " << part;
    }
  }
}

// Waits for the synthesis of the passive: the present of "be" written as
// nothing with a present reflexive verb, the past "был" of "was", and the
// short participle agreeing with its subject.
TEST_F(AuxVerbSentencesTest, Passives) {
  ExpectTranslations({
      {"The house is being built.", "Дом строится."},
      {"The house was built.", "Дом был построен."},
      {"The work would have been done.", "Работа была бы сделана."},
      {"The letter was written.", "Письмо было написано."},
      {"The books were written.", "Книги были написаны."},
      {"The door was not opened.", "Дверь не была открыта."},
      {"The work must be done.", "Работа должна быть сделана."},
      {"The letter was sent.", "Письмо было отправлено."},
      {"The work will never be done.", "Работа никогда не будет сделана."},
      {"The work must never be done.", "Работа никогда не должна быть сделана."},
      {"They were killed.", "Они были убиты."},
      // The reflexive past carries the tense of "was being": no "был".
      {"The house was being built.", "Дом строился."},
      {"The houses were being built.", "Дома строились."},
      {"The house was not being built.", "Дом не строился."},
      // After a numeral the participle agrees with the plural the
      // numeral's noun stands for.
      {"Two houses must be built.", "Два дома должны быть построены."},
      {"Three letters were written.", "Три письма были написаны."},
  });
}

// An adverb or "not" between "has" and "been" leaves the passive whole: the adverb
// stands before the Russian verb, "has" writes nothing. A form of "have"
// before an adverb and anything else stays as it was.
TEST_F(AuxVerbSentencesTest, AdverbBetweenHaveAndBeen) {
  ExpectTranslations({
      {"The schools have also been closed.", "Школы также были закрыты."},
      {"The door has already been opened.", "Дверь уже была открыта."},
      {"The letters had recently been sent.", "Письма недавно были отправлены."},
      // "not" between them is read after "been" as well.
      {"The schools have not been closed.", "Школы не были закрыты."},
      {"The letter has not been sent.", "Письмо не было отправлено."},
      {"They have also seen it.", "Они также увидели его."},
  });
}

// A verb whose past and participle are written as its base form ("read",
// "put", "cut") folds in every auxiliary group as "written" does, and after
// he, she or it without its -s it is the past.
TEST_F(AuxVerbSentencesTest, VerbsWhoseParticipleIsTheirBaseFormFoldInEveryGroup) {
  ExpectTranslations({
      {"He would have read the book.", "Он бы прочитал книгу."},
      {"He will have read the book.", "Он прочитает книгу."},
      {"The books were read.", "Книги были прочитаны."},
      {"The book was read.", "Книга была прочитана."},
      {"The book has been read.", "Книга была прочитана."},
      {"The book will be read.", "Книга будет прочитана."},
      {"The book is read.", "Книга читается."},
      {"He had read the book.", "Он прочитал книгу."},
      {"He has cut the bread.", "Он разрезал хлеб."},
      {"He read the book.", "Он прочитал книгу."},
      {"She read the letter.", "Она прочитала письмо."},
      // With an auxiliary before the subject, or after I, it stays the base.
      {"Did he read the book?", "Он прочитал книгу?"},
      {"Can he read?", "Он может прочитать?"},
      {"I read books.", "Я читаю книги."},
  });
}

// "'d" is "would" before a base verb and "had" before a past participle or
// "better", passing an adverb such as "never".
TEST_F(AuxVerbSentencesTest, ContractedDIsWouldBeforeABaseVerbAndHadBeforeAParticiple) {
  ExpectTranslations({
      {"He'd go.", "Он бы пошёл."},
      {"I'd never go.", "Я никогда бы не пошёл."},
      {"I'd like some tea.", "Я бы хотел некоторый чай."},
      {"I'd seen it before.", "Я увидел его раньше."},
      {"I'd never seen it.", "Я никогда не увидел его."},
      {"She'd written a letter.", "Она написала письмо."},
      {"We'd read the book.", "Мы прочитали книгу."},
  });
}

// "could have" folds into мог and the infinitive; "Will he go?" and "Won't
// he go?" put the subject first and the perfective in its future; "Have
// you a book?" asks with the verb of possession.
TEST_F(AuxVerbSentencesTest, CouldHaveTheQuestionOfWillAndHaveOfPossession) {
  ExpectTranslations({
      {"He could have gone.", "Он мог пойти."},
      {"He could not have gone.", "Он не мог пойти."},
      {"He could have read the book.", "Он мог прочитать книгу."},
      {"He should have written.", "Он должен был написать."},
      {"Won't he go?", "Он не пойдёт?"},
      {"Will he go?", "Он пойдёт?"},
      {"He won't go.", "Он не пойдёт."},
      {"Have you a book?", "У вас есть книга?"},
      {"Has he a car?", "У него есть машина?"},
      {"Have you seen my pen?", "Вы увидели мою ручку?"},
  });
}

}  // namespace
