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

struct SentenceCase {
  const char* english;
  const char* russian;
};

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
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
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
