// Whole English sentences through the core's exports, as the engine server
// sends them: the library is loaded from the program folder, a context is
// opened on the starter dictionary and the built data files, and UTF-16
// text travels in global memory blocks through TranslateMem. These check
// what the three sentence passes make of the starter content together.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class RussianSentencesTest : public vesk::harness::StarterCoreTest {};

using vesk::harness::SentenceCase;

TEST_F(RussianSentencesTest, WordFormsAgreementNumeralsPrepositionsAndNegation) {
  const SentenceCase cases[] = {
      {"He lives in a new house.", "Он живёт в новом доме."},
      {"I saw a young woman.", "Я увидел молодую женщину."},
      {"He bought 2 pens.", "Он купил 2 ручки."},
      {"He bought 5 pens.", "Он купил 5 ручек."},
      {"He bought 21 pens.", "Он купил 21 ручку."},
      {"He bought 11 pens.", "Он купил 11 ручек."},
      {"He bought two pens.", "Он купил две ручки."},
      {"He spoke about the army.", "Он говорил об армии."},
      {"I do not know.", "Я не знаю."},
      {"I did not know.", "Я не знал."},
      {"Nobody knows.", "Никто не знает."},
      {"The man saw nobody.", "Человек никого не видел."},
      {"The cat sat on the mat.", "Кот сидел на коврике."},
      {"I know whether he knows.", "Я знаю, знает ли он."},
      {"He spoke with two women.", "Он говорил с двумя женщинами."},
      // The answer "no" ("нет") negates no verb after it or before it.
      {"No, I won't.", "Нет, я не буду."},
      {"No, he will come.", "Нет, он придёт."},
      {"He said no.", "Он сказал нет."},
      {"No man knows.", "Никакой человек не знает."},
      // An animate subject of a passive stays in the nominative unless the
      // verb's object is a person in the dative (give).
      {"The boy was found.", "Мальчик был найден."},
      {"The girl was found.", "Девочка была найдена."},
  };
  ExpectTranslations(cases);
}

// The endings write ё where Russian stresses it: the present of verbs such
// as жить, брать, прийти, the past of пойти and найти, моё, всё; the
// dictionary stems never hold it.
TEST_F(RussianSentencesTest, EndingsWriteYo) {
  const SentenceCase cases[] = {
      {"She lives here.", "Она живёт здесь."},
      {"We live here.", "Мы живём здесь."},
      {"You live here.", "Вы живёте здесь."},
      {"They live here.", "Они живут здесь."},
      {"He went.", "Он пошёл."},
      {"She went.", "Она пошла."},
      {"You will go.", "Вы пойдёте."},
      {"He found the book.", "Он нашёл книгу."},
      {"She will find the book.", "Она найдёт книгу."},
      {"He will come.", "Он придёт."},
      {"He will take the book.", "Он возьмёт книгу."},
      {"They take books.", "Они берут книги."},
      {"He will begin.", "Он начнёт."},
      {"He will understand.", "Он поймёт."},
      {"She waits.", "Она ждёт."},
      {"He drinks water.", "Он пьёт воду."},
      {"He leads the team.", "Он ведёт команду."},
      {"He lives in my house.", "Он живёт в моём доме."},
      {"He knows everything.", "Он знает всё."},
      {"He spoke about everything.", "Он говорил обо всём."},
      {"I saw the child.", "Я увидел ребёнка."},
  };
  ExpectTranslations(cases);
}

// Plurals that drop or gain a vowel or change their stem.
TEST_F(RussianSentencesTest, IrregularPlurals) {
  const SentenceCase cases[] = {
      {"I saw two girls.", "Я увидел двух девочек."},
      {"I saw the girls.", "Я увидел девочек."},
      {"He spoke with the girls.", "Он говорил с девочками."},
      {"I have two friends.", "У меня есть два друга."},
      {"I have five friends.", "У меня есть пять друзей."},
      {"He spoke with his friends.", "Он говорил со своими друзьями."},
      {"I saw his sons.", "Я увидел его сыновей."},
      {"I saw five sons.", "Я увидел пять сыновей."},
      {"He has three brothers.", "У него есть три брата."},
      {"He spoke with his brothers.", "Он говорил со своими братьями."},
      {"I bought five chairs.", "Я купил пять стульев."},
      {"He sat on the chairs.", "Он сидел на стульях."},
      {"He wrote five letters.", "Он написал пять писем."},
      {"The house has five windows.", "Дом имеет пять окон."},
      {"The children sleep.", "Дети спят."},
  };
  ExpectTranslations(cases);
}

// "be" by its own English form and subject: the present is written as
// nothing, "was" and "were" are the past of their subject.
TEST_F(RussianSentencesTest, FormsOfBe) {
  const SentenceCase cases[] = {
      {"He is a student.", "Он студент."},
      {"We are students.", "Мы студенты."},
      {"I am here.", "Я здесь."},
      {"He is not a student.", "Он не студент."},
      {"He was there.", "Он был там."},
      {"She was there.", "Она была там."},
      {"They were here.", "Они были здесь."},
  };
  ExpectTranslations(cases);
}

// Questions lose their do-auxiliary (it lends the verb its person) and keep
// a modal before the verb; a verb that governs the accusative ("have"
// before a noun group is the verb иметь) puts its object into it; the
// "-ing" present takes its subject's person.
TEST_F(RussianSentencesTest, QuestionsObjectsAndThePresentAfterBe) {
  const SentenceCase cases[] = {
      {"Does he know?", "Он знает?"},
      {"Do you know whether he knows?", "Вы знаете, знает ли он?"},
      {"Can you swim?", "Вы можете плавать?"},
      {"They book a room.", "Они заказывают комнату."},
      {"He is reading a book.", "Он читает книгу."},
      {"They are reading books.", "Они читают книги."},
      {"She does not know.", "Она не знает."},
      {"I have a book.", "У меня есть книга."},
      {"He has a new car.", "У него есть новая машина."},
      {"Do you have a book?", "У вас есть книга?"},
      {"I want to read the book.", "Я хочу читать книгу."},
      {"She likes to read.", "Она любит читать."},
      {"We went to the house.", "Мы пошли в дом."},
      {"The woman who lives here is my mother.", "Женщина, которая живёт здесь моя мать."},
      {"The man who lives in the house is old.", "Человек, который живёт в доме старый."},
  };
  ExpectTranslations(cases);
}

// The perfect: "have" before a past participle (also behind "not" or an
// adverb) is the auxiliary, which has no Russian word; the verb is the past
// of its subject, the perfective where the verb has one. Before a noun
// group, at the clause's end and before "to" it stays a word of its own.
TEST_F(RussianSentencesTest, ThePerfectWritesNoAuxiliary) {
  const SentenceCase cases[] = {
      {"She has seen him.", "Она увидела его."},
      {"I have done it.", "Я сделал его."},
      {"He has gone.", "Он пошёл."},
      {"They have bought a house.", "Они купили дом."},
      {"I had seen him.", "Я увидел его."},
      {"We have seen him.", "Мы увидели его."},
      {"She has opened the window.", "Она открыла окно."},
      {"I have worked here.", "Я работал здесь."},
      {"I have given him a book.", "Я дал ему книгу."},
      {"Have you seen him?", "Вы увидели его?"},
      {"I have not seen him.", "Я не увидел его."},
      {"I haven't seen him.", "Я не увидел его."},
      {"She has not gone.", "Она не пошла."},
      {"I have never seen him.", "Я никогда не увидел его."},
      {"He has already done it.", "Он уже сделал его."},
      // Not the auxiliary: the verb иметь, and "have to" is the obligation.
      {"He has always a book.", "Он имеет всегда книгу."},
      {"Yes, I have.", "Да, я имею."},
      {"I have to go.", "Я должен пойти."},
      {"She has to go.", "Она должна пойти."},
      {"They had to go.", "Они должны были пойти."},
      {"He has been there.", "Он был там."},
      {"The work would have been done.", "Работа была бы сделана."},
  };
  ExpectTranslations(cases);
}

// "him", "her", "it", "them" decline; after a preposition they take their
// forms with н, and "about" is о before them.
TEST_F(RussianSentencesTest, ObjectPronounsAfterPrepositionsAndVerbs) {
  const SentenceCase cases[] = {
      {"I went with him.", "Я пошёл с ним."},
      {"He looked at them.", "Он смотрел на них."},
      {"We spoke about it.", "Мы говорили о нём."},
      {"I thought about her.", "Я думал о ней."},
      {"I went with them.", "Я пошёл с ними."},
      {"I live without them.", "Я живу без них."},
      {"One of them came.", "Один из них пришёл."},
      {"I saw it.", "Я увидел его."},
      {"I saw her.", "Я увидел её."},
      {"I saw him.", "Я увидел его."},
      {"He came with me.", "Он пришёл со мной."},
      // "this" with no noun after it is the pronoun это.
      {"This is for her.", "Это для неё."},
      {"He spoke about this.", "Он говорил об этом."},
      {"I know this.", "Я знаю это."},
      {"This book is new.", "Эта книга новая."},
  };
  ExpectTranslations(cases);
}

TEST_F(RussianSentencesTest, PrepositionBeforeAPronounAndSentencesThatStartWithAVerb) {
  std::string with_me = Translate("He came with me.");
  EXPECT_NE(with_me.find("со мной."), std::string::npos) << with_me;
  // A verb at the start has no word before it; the sentence still translates.
  std::string open = Translate("Open the door.");
  EXPECT_NE(open.find("дверь."), std::string::npos) << open;
}

// An adjective, ordinal or determiner whose noun no dictionary knows, or
// that stands without a noun, takes a whole form: the masculine singular,
// in the case of a preposition before it. "First" before a comma is the
// adverb.
TEST_F(RussianSentencesTest, AdjectivesWithoutAKnownNounTakeAWholeForm) {
  const SentenceCase cases[] = {
      {"A new florbix.", "Новый florbix."},
      {"The big glorbware.", "Большой glorbware."},
      {"That zindle is good.", "Тот zindle хороший."},
      {"The General Public License", "Общая общественная лицензия"},
      {"We stayed in a small florbhouse.", "Мы оставались в маленьком florbhouse."},
      {"First, we eat.", "Сначала, мы едим."},
  };
  ExpectTranslations(cases);
}

// A word no dictionary knows comes out exactly as written, with no Russian
// ending glued on; the words around it read as they would around a known
// word, and "it" keeps its word.
TEST_F(RussianSentencesTest, UnknownWordsGetNoRussianEnding) {
  const SentenceCase cases[] = {
      {"It is glorbible.", "Это glorbible."},
      {"It was glorbible.", "Это было glorbible."},
      {"Is it frobnicable?", "Это frobnicable?"},
      {"That is unfrobbable.", "Это unfrobbable."},
      {"The work is frobnicable.", "Работа frobnicable."},
      // The same sentence with a known adjective.
      {"It is possible.", "Возможно."},
  };
  ExpectTranslations(cases);
}

// "her" before its noun group is the possessive её, written before the noun
// like его and их and never capitalised inside a sentence; after the verb a
// possessive whose owner is the clause's subject reads свой.
TEST_F(RussianSentencesTest, PossessivesStayBeforeTheirNounAndReadSvoyForTheSubject) {
  const SentenceCase cases[] = {
      {"I saw her friend.", "Я увидел её друга."},
      {"Her friend came.", "Её друг пришёл."},
      {"I know her new friend.", "Я знаю её нового друга."},
      {"She took her books.", "Она взяла свои книги."},
      {"Her book is new.", "Её книга новая."},
      {"I saw her.", "Я увидел её."},
      {"This is for her.", "Это для неё."},
      {"She took her book.", "Она взяла свою книгу."},
      {"He helps his friends.", "Он помогает своим друзьям."},
      {"The girl is playing with her brother.", "Девочка играет со своим братом."},
      {"He spent all his money.", "Он потратил все свои деньги."},
      // The first and second persons too; one's own body part takes none.
      {"I took my book.", "Я взял свою книгу."},
      {"You forgot your keys.", "Вы забыли свои ключи."},
      {"We washed our hands.", "Мы вымыли руки."},
      {"She opened her eyes.", "Она открыла глаза."},
      {"My hands are cold.", "Мои руки холодные."},
      {"She took my book.", "Она взяла мою книгу."},
      // Another owner, or the possessive of a later clause's subject.
      {"I forgot his name.", "Я забыл его имя."},
      {"His daughter writes letters.", "Его дочь пишет письма."},
      {"He said that his house is big.", "Он сказал, что его дом большой."},
  };
  ExpectTranslations(cases);
}

// A quotation that opens on a word that writes nothing opens on the next
// written word, and a quotation closed after the full stop closes up to it.
TEST_F(RussianSentencesTest, QuotationMarksStayWithTheWrittenWords) {
  const SentenceCase cases[] = {
      {"\"The boy reads.\"", "\"Мальчик читает.\""},
      {"\"Boy reads.\"", "\"Мальчик читает.\""},
      {"\"A boy reads,\" he said.", "\"Мальчик читает,\" он сказал."},
      {"He said \"yes\".", "Он сказал \"да\"."},
      {"The \"new\" house.", "\"Новый\" дом."},
  };
  ExpectTranslations(cases);
}

// The о forms of the prepositions follow the written word, not the
// dictionary stem: со before с, з, ж, ш, л and a consonant and before щ,
// ко дню, во втором; без keeps its plain form before a pronoun.
TEST_F(RussianSentencesTest, PrepositionFormsFollowTheWrittenWord) {
  const SentenceCase cases[] = {
      {"He spoke with the school.", "Он говорил со школой."},
      {"She went without me.", "Она пошла без меня."},
      {"He works without us.", "Он работает без нас."},
      {"I came to the day.", "Я пришёл ко дню."},
      {"He came to the house.", "Он пришёл к дому."},
      {"I live in the second house.", "Я живу во втором доме."},
      {"He came with me.", "Он пришёл со мной."},
      {"She went to the doctor.", "Она пошла к врачу."},
  };
  ExpectTranslations(cases);
}

// Everyday senses: home after a verb of motion is домой and at home дома;
// to + a person after give, send, show, tell or write is the dative alone;
// a personal pronoun before a second object of give is the dative; like,
// love, start + -ing take the infinitive.
TEST_F(RussianSentencesTest, EverydaySensesOfHomeToAndTheGerund) {
  const SentenceCase cases[] = {
      {"He went home.", "Он пошёл домой."},
      {"My parents are at home.", "Мои родители дома."},
      {"We eat at home.", "Мы едим дома."},
      {"The boy gave the book to his friend.", "Мальчик дал книгу своему другу."},
      {"I gave it to him.", "Я дал его ему."},
      {"He told the story to the children.", "Он рассказал историю детям."},
      {"He came to the house.", "Он пришёл к дому."},
      {"I gave her the book.", "Я дал ей книгу."},
      {"I gave him the book.", "Я дал ему книгу."},
      {"He likes working.", "Он любит работать."},
      {"She started reading.", "Она начала читать."},
      {"They were reading.", "Они читали."},
  };
  ExpectTranslations(cases);
}

// "cost" is the verb стоить after its subject and before an amount; send,
// show, tell and write put a person in the dative as give does.
TEST_F(RussianSentencesTest, CostIsAVerbAndVerbsOfTellingTakeADativePerson) {
  const SentenceCase cases[] = {
      {"It costs ten dollars.", "Оно стоит десять долларов."},
      {"The book costs five dollars.", "Книга стоит пять долларов."},
      {"How much does it cost?", "Сколько оно стоит?"},
      {"The cost is high.", "Стоимость высокая."},
      {"She sent me a letter.", "Она отправила мне письмо."},
      {"He told me the story.", "Он рассказал мне историю."},
      {"I told him.", "Я рассказал ему."},
      {"She sent the letter.", "Она отправила письмо."},
  };
  ExpectTranslations(cases);
}

// "one of" as the object of a verb is in the accusative, animate when its
// noun is.
TEST_F(RussianSentencesTest, OneOfAsAnObject) {
  const SentenceCase cases[] = {
      {"I saw one of the students.", "Я увидел одного из студентов."},
      {"One of the students came.", "Один из студентов пришёл."},
  };
  ExpectTranslations(cases);
}

// A gerund opening the sentence before "is" or "was" and an adjective is
// the infinitive, the adjective the predicative adverb; a base verb ending
// in -ing stays a command.
TEST_F(RussianSentencesTest, GerundAsSubjectReadsAsTheInfinitive) {
  const SentenceCase cases[] = {
      {"Swimming is good.", "Плавать хорошо."},
      {"Reading was interesting.", "Читать было интересно."},
      {"Reading is very interesting.", "Читать очень интересно."},
      {"Bring the book.", "Принесите книгу."},
  };
  ExpectTranslations(cases);
}

// Names: those of the names source in their established Russian form, an
// animate noun of their gender; a capitalised word no dictionary knows is
// transcribed and declined (a man's name in a consonant takes the endings,
// one in another vowel does not); the written capital decides between a name
// and the common word of the same spelling.
TEST_F(RussianSentencesTest, NamesKnownAndTranscribed) {
  const SentenceCase cases[] = {
      {"Tom is reading.", "Том читает."},
      {"I saw Tom.", "Я увидел Тома."},
      {"I gave Mary the book.", "Я дал Мэри книгу."},
      {"Tom's book is here.", "Книга Тома здесь."},
      {"We live in London.", "Мы живём в Лондоне."},
      {"She lives in Barcelona.", "Она живёт в Барселоне."},
      {"I spoke with Anna.", "Я говорил с Анной."},
      {"I saw Mark.", "Я увидел Марка."},
      {"China is big.", "Китай большой."},
      {"He lives in China.", "Он живёт в Китае."},
      {"The old china is here.", "Старый фарфор здесь."},
      {"I like Google and Microsoft.", "Я люблю Google и Microsoft."},
      {"The EU and the UN are here.", "ЕС и ООН здесь."},
      {"Frank Gorrister is here.", "Фрэнк Горристер здесь."},
      {"I saw Tom Gorrister.", "Я увидел Тома Горристера."},
      {"I saw Gorrister.", "Я увидел Горристера."},
      {"I spoke with Gorrister.", "Я говорил с Горристером."},
      {"I gave Gorrister the book.", "Я дал Горристеру книгу."},
      {"Gorrister is here.", "Горристер здесь."},
      {"She lives in Tarvola.", "Она живёт в Тарволе."},
      {"I saw Quimby.", "Я увидел Квимби."},
      {"She lives near Kobuto.", "Она живёт около Кобуто."},
  };
  ExpectTranslations(cases);
}

// Names of several words are one name: its adjectives agree with its name
// word in every case, and the later words keep the dictionary's capitals.
// A brand that is also a common word is the brand where it is written with
// a capital inside the sentence, and in the first place before a verb
// alone.
TEST_F(RussianSentencesTest, NamesOfSeveralWordsAndBrands) {
  const SentenceCase cases[] = {
      {"She lives in New York.", "Она живёт в Нью-Йорке."},
      {"They live in the United States.", "Они живут в Соединенных Штатах."},
      {"We visited New Zealand.", "Мы посещали Новую Зеландию."},
      {"The Pacific Ocean is big.", "Тихий океан большой."},
      {"I use Windows and Python.", "Я использую Windows и Python."},
      {"Apple is a company.", "Apple компания."},
      {"An apple is green.", "Яблоко зеленое."},
  };
  ExpectTranslations(cases);
}

// A word the core does not translate is written exactly as it came, letter
// case and all; a dropped "The" leaves the capital to the next word.
TEST_F(RussianSentencesTest, UntranslatedWordsKeepTheirWrittenForm) {
  const SentenceCase cases[] = {
      {"She bought an iPhone.", "Она купила iPhone."},
      {"We use SARS-CoV-2 and H2O here.", "Мы используем SARS-CoV-2 и H2O здесь."},
      {"We like K&R and 68K.", "Мы любим K&R и 68K."},
      {"Install OpenSSH now.", "Установите OpenSSH сейчас."},
      {"Options: [-46AaCfGgKk] here.", "Параметры: [-46AaCfGgKk] здесь."},
      {"The iPhone is new.", "iPhone новый."},
      {"The old house is big.", "Старый дом большой."},
      {"The dog", "Собака"},
  };
  ExpectTranslations(cases);
}

// A predicative adjective after the past of "be" and after become, seem and
// remain takes the instrumental; adjectives joined by "and" agree alike.
TEST_F(RussianSentencesTest, PredicativeAdjectivesTakeTheInstrumentalAndAgreeAlike) {
  const SentenceCase cases[] = {
      {"The weather was cold and windy.", "Погода была холодной и ветреной."},
      {"His hands were dirty.", "Его руки были грязными."},
      {"She seems happy.", "Она кажется счастливой."},
      {"He became rich.", "Он стал богатым."},
      {"The boy was tall and thin.", "Мальчик был высоким и тонким."},
      // The present keeps the nominative; an adjective without a subject
      // noun is the adverb.
      {"The house is big and old.", "Дом большой и старый."},
      {"It was easy.", "Было легко."},
  };
  ExpectTranslations(cases);
}

// Subjects joined by "and" take the plural verb; with "I" the first person.
TEST_F(RussianSentencesTest, SubjectsJoinedByAndTakeThePlural) {
  const SentenceCase cases[] = {
      {"The cat and the dog sleep.", "Кот и собака спят."},
      {"My brother and his wife live in Moscow.", "Мой брат и его жена живут в Москве."},
      {"The boy and the girl went home.", "Мальчик и девочка пошли домой."},
      // Objects joined by "and" are no subject.
      {"I saw the boy and the girl.", "Я увидел мальчика и девочку."},
  };
  ExpectTranslations(cases);
}

// The thing an action is done with takes the bare instrumental; company and
// what a thing comes with keep с.
TEST_F(RussianSentencesTest, AnInstrumentTakesTheBareInstrumental) {
  const SentenceCase cases[] = {
      {"He opened the door with a key.", "Он открыл дверь ключом."},
      {"He wrote the letter with a pen.", "Он написал письмо ручкой."},
      {"She came with a friend.", "Она пришла с другом."},
      {"I drink tea with milk.", "Я пью чай с молоком."},
      {"He spoke with the teacher.", "Он говорил с учителем."},
  };
  ExpectTranslations(cases);
}

// "related to", "based on", "known as": the Russian participle governs its
// own preposition and case (связанный с + instrumental); after its noun
// the phrase is set off with commas, after a form of "be" the participle
// takes its short form by the subject.
TEST_F(RussianSentencesTest, AParticipleGovernsItsOwnPreposition) {
  const SentenceCase cases[] = {
      {"The problems related to the new law are serious.", "Проблемы, связанные с новым законом, серьезные."},
      {"A drug known as aspirin reduces pain.", "Лекарство, известное как аспирин, уменьшает боль."},
      {"We read several books based on real events.", "Мы читаем несколько книг, основанных на реальных событиях."},
      {"Her illness is related to stress.", "Её болезнь связана со стрессом."},
      {"This method is known as the old way.", "Этот метод известен как старый способ."},
      {"The film is based on a true story.", "Фильм основан на истинной истории."},
      {"The stories were based on old songs.", "Истории были основаны на старых песнях."},
      // After "it", "this", "that" the neuter.
      {"This is based on old data.", "Это основано на старых данных."},
      {"It is based on a true story.", "Основано на истинной истории."},
      {"That is related to the weather.", "Это связано с погодой."},
  };
  ExpectTranslations(cases);
}

// "for" before a length of time is the bare accusative, or в течение +
// genitive before a count in digits; "in" a length is за, or через in a
// clause about the future. A numeral written as a word declines after a
// preposition (в пяти домах, с восемью) and keeps its nominative-accusative
// after a verb.
TEST_F(RussianSentencesTest, LengthsOfTimeAndNumeralsAfterPrepositions) {
  const SentenceCase cases[] = {
      {"He slept for two hours.", "Он спал два часа."},
      {"We lived there for a year.", "Мы жили там год."},
      {"The patients stayed in the hospital for 14 days.", "Пациенты оставались в больнице в течение 14 дней."},
      {"For 40 days he walked.", "В течение 40 дней он гулял."},
      {"The bridge was built in two months.", "Мост был построен за два месяца."},
      {"In two days we will leave.", "Через два дня мы уйдём."},
      {"This gift is for a friend.", "Этот подарок для друга."},
      {"He spoke with nine doctors.", "Он говорил с девятью врачами."},
      {"He lives in five houses.", "Он живёт в пяти домах."},
      {"I gave it to seven children.", "Я дал его к семи детям."},
      {"She came with eight friends.", "Она пришла с восемью друзьями."},
      {"He saw ten birds.", "Он увидел десять птиц."},
      {"The plan includes five steps.", "План включает пять шагов."},
  };
  ExpectTranslations(cases);
  // Thousands of a unit of time count in the register of reports.
  EXPECT_EQ(Translate("For thousands of years, people lived here.").rfind("В течение тысяч ", 0), 0u);
}

// What a passive is done with takes the bare instrumental, after a full or
// short participle and after a present passive; a Russian verb that joins
// things keeps с. The present passive stays in the present (never the
// perfective future).
TEST_F(RussianSentencesTest, WhatAPassiveIsDoneWithTakesTheBareInstrumental) {
  const SentenceCase cases[] = {
      {"The walls covered with snow were white.", "Стены, покрытые снегом, были белыми."},
      {"The fields were covered with ice.", "Поля были покрыты льдом."},
      {"The bottles are filled with oil.", "Бутылки заполняются нефтью."},
      {"The roads are covered with snow.", "Дороги покрываются снегом."},
      {"The old bridge is connected with the new road.", "Старый мост соединяется с новой дорогой."},
  };
  ExpectTranslations(cases);
}


// "this", "that" with no noun and "what" as a subject take the neuter verb;
// a relative "that" takes its noun's. A negative subject puts не on every
// kind of verb, "be" and the reflexive among them.
TEST_F(RussianSentencesTest, NeuterAndNegativeSubjects) {
  const SentenceCase cases[] = {
      {"This led to a big fire.", "Это привело к большому пожару."},
      {"That was a long winter.", "Это была длинная зима."},
      {"What happened here?", "Что произошло здесь?"},
      {"Nobody was at home.", "Никто не был дома."},
      {"Nobody knew the answer.", "Никто не знал ответ."},
      {"Nothing changed in the village.", "Ничего не менялось в деревне."},
      {"Nothing moved.", "Ничего не перемещалось."},
      {"None of the children were ill.", "Ни один из детей не был больным."},
      // A passive of a verb with a perfective is the short participle after
      // был: не goes on был.
      {"Nobody was infected.", "Никто не был заражен."},
  };
  ExpectTranslations(cases);
}

}  // namespace
