// Whole English sentences through the core's exports that need the phrase
// rules after the elimination: there-is questions, the reported future,
// want + object + infinitive, the dative of an animate object, imperatives
// after "please", and a long sentence cut at the clause break right at
// "please ,". The library is loaded from the program folder with the
// starter dictionary and the built data files, as the engine server does.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

class PhraseRuleSentencesTest : public vesk::harness::StarterCoreTest {};

using vesk::harness::SentenceCase;

TEST_F(PhraseRuleSentencesTest, QuestionsComplementsObjectsAndImperatives) {
  const SentenceCase cases[] = {
      {"Was there a letter?", "Было ли письмо?"},
      {"Is there a letter?", "Есть ли письмо?"},
      {"He said that he would come.", "Он сказал, что он придёт."},
      {"I want him to go.", "Я хочу, чтобы он пошёл."},
      {"Please, close the window.", "Пожалуйста, закройте окно."},
      // The comma before "что" is written right after the verb.
      {"I saw him coming.", "Я видел, что он приходит."},
      // "было бы" with nothing after "be" keeps no ending of its own.
      {"It would be.", "Оно было бы."},
      {"It will be easy.", "Будет легко."},
      {"It was easy.", "Было легко."},
      // Before a clause or "to" and its verb "it" has no word either: the
      // adjective says how the clause is.
      {"It is important to read the book.", "Важно читать книгу."},
      {"It is clear that he came.", "Ясно, что он пришёл."},
      {"It was possible to help him.", "Было возможно помогать ему."},
      // A noun after "it is" keeps это.
      {"It is a good book.", "Это - хорошая книга."},
  };
  ExpectTranslations(cases);
}

// "It is" + a passive of knowing, believing or saying before a clause, and
// "it is" + a word that may be an adjective before a clause: no subject,
// Russian's own impersonal words. A subject that is known or said to do
// something keeps its verb, in the present, with the source of the fact
// set off by commas.
TEST_F(PhraseRuleSentencesTest, ImpersonalPassivesAndAdjectivesBeforeAClause) {
  const SentenceCase cases[] = {
      {"It is known that cats sleep a lot.", "Известно, что коты спят "},
      {"It was known that the bridge was weak.", "Было известно, что мост был слабым."},
      {"It is believed that the virus came from bats.", "Считается, что вирус пришёл из летучих мышей."},
      {"It was believed that the earth was flat.", "Считалось, что земля была "},
      {"It is said that the house is old.", "Говорят, что дом старый."},
      {"It is essential to stay at home.", "Необходимо оставаться дома."},
      {"It is necessary to feed the cat.", "Необходимо кормить кота."},
      {"The virus is known to cause fever.", "Вирус, как известно, вызывает температуру."},
      {"He is said to live in a small village.", "Он, как говорят, живёт в маленькой деревне."},
      {"These birds are believed to travel far.", "Эти птицы, как считается, путешествуют далеко."},
      // "to be" before what the subject is writes nothing; the adjective
      // agrees with the subject.
      {"The lake is known to be deep.", "Озеро, как известно, глубокое."},
      {"The old bridge is said to be very dangerous.", "Старый мост, как говорят, очень опасный."},
      {"He is believed to be a good doctor.", "Он, как считается, хороший врач."},
  };
  ExpectTranslations(cases, vesk::harness::Expect::kStart);
}

// The animate object takes the dative and the second object the accusative.
TEST_F(PhraseRuleSentencesTest, AnimateAndInanimateObjects) {
  std::string russian = Translate("She gave the girl a pen.");
  EXPECT_NE(russian.find("девочке ручку."), std::string::npos) << russian;
}

// The elimination drops the reflexive, participle and short-form readings of
// "gave" after a subject, so that the perfective past is written.
TEST_F(PhraseRuleSentencesTest, GaveThePerfectivePast) {
  EXPECT_EQ(Translate("She gave the girl a pen."), "Она дала девочке ручку.");
}

// A word found in no dictionary is written as its own text, whatever its
// guessed readings make of it: no Russian ending is glued on, and an -ing
// word after a perception verb and its object is read as a common verb's
// -ing form (a clause with "что").
TEST_F(PhraseRuleSentencesTest, UnknownWordsKeepTheirOwnText) {
  const SentenceCase cases[] = {
      {"I heard him blorking.", "Я слышал, что он blorking."},
      {"I saw the blorking dog.", "Я увидел blorking собаку."},
      {"I saw the blorked dog.", "Я увидел blorked собаку."},
      {"I heard him singing.", "Я слышал, что он поёт."},
      {"The dog barks.", "Собака лает."},
      {"She blorked.", "Она blorked."},
  };
  ExpectTranslations(cases);
}

// "One of" is "один из" and, opening the sentence, its subject: it takes
// the gender of its noun and the verb agrees with it.
TEST_F(PhraseRuleSentencesTest, OneOfIsTheSubject) {
  const SentenceCase cases[] = {
      {"One of the students came.", "Один из студентов пришёл."},
      {"One of the women came.", "Одна из женщин пришла."},
      {"One of my books is red.", "Одна из моих книг красная."},
      {"One of us came.", "Один из нас пришёл."},
  };
  ExpectTranslations(cases);
}

// After an article or a possessive "can" is the noun even when a verb
// follows; after a subject it stays the modal.
TEST_F(PhraseRuleSentencesTest, CanAfterADeterminerIsTheNoun) {
  const SentenceCase cases[] = {
      {"A can is on the table.", "Банка на столе."},
      {"My can stood on the table.", "Моя банка стояла на столе."},
      {"The dog can swim.", "Собака может плавать."},
  };
  ExpectTranslations(cases);
}

// Reflexive verbs of the dictionary (смеяться, пытаться) take the English
// endings as any other verb.
TEST_F(PhraseRuleSentencesTest, ReflexiveVerbsTakeTheEnglishEndings) {
  const SentenceCase cases[] = {
      {"She smiled.", "Она улыбнулась."},
      {"He tries.", "Он пытается."},
      {"They laughed.", "Они смеялись."},
      {"He is trying.", "Он пытается."},
  };
  ExpectTranslations(cases);
}

// 120 words without a full stop: the 99th word entered closes a clause, and
// "please ," stands right there; the imperative rule must stay inside the
// sentence piece.
TEST_F(PhraseRuleSentencesTest, PleaseAtTheClauseBreak) {
  for (int please_at : {97, 98, 99}) {
    SCOPED_TRACE(please_at);
    std::string english;
    int words = 0;
    while (words < 120) {
      if (words + 1 == please_at) {
        english += "please, ";
        words += 2;
        continue;
      }
      english += (words % 2 == 0) ? "he " : "came ";
      ++words;
    }
    english += "close the window.";
    std::string russian = Translate(english);
    EXPECT_EQ(russian.rfind("<", 0), std::string::npos) << russian;
    EXPECT_NE(russian.find("окно."), std::string::npos) << russian;
  }
}

}  // namespace
