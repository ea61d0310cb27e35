/*
 * Checks the verb pass on short sentences written in a compact notation, one slot per line with
 * its English text, Russian stem, code, mark and forms. Two table tests build a sentence, run the
 * whole pass and compare the English text that comes out. The other two build the word table first
 * and then either look at one slot's code and mark after the pass, or call the prepend helper
 * directly without it.
 */
#include "core/ru_en/sentence_pass/english_verb_groups.h"

#include <gtest/gtest.h>

#include "core/ru_en/english_text/rendering_fields.h"
#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

class EnglishVerbGroupsTest : public RussianEnglishTest {};

// For know, the forms alone choose the auxiliary: 31 gives does not, 01 did not, 32 do not. Mark 3
// on the verb makes a future, shall not for 11 and will not for 31. Before есть, a 4б verb or a
// short adjective the negation is built on be, with no do. The last row has no verb to negate, so
// a plain not stays.
TEST_F(EnglishVerbGroupsTest, NegationOfTheVerbGroup) {
  const EnglishCase cases[] = {
      {"a third-person singular present: does not",
       "@1 He = он/33/1\nnot = не/66\nknow = зна/4а/0/а1 .forms:31\n. = ./!!",
       "He does not know ."},
      {"a past: did not",
       "@1 He = он/33/1\nnot = не/66\nknow = зна/4а/0/а1 .forms:01\n. = ./!!",
       "He did not know ."},
      {"a plural present: do not",
       "@1 They = они/33/2\nnot = не/66\nknow = зна/4а/0/а1 .forms:32\n. = ./!!",
       "They do not know ."},
      {"a perfective first person: shall not",
       "@1 I = я/33/5\nnot = не/66\nread = проч/4а/3/а1 .forms:11\n. = ./!!",
       "I shall not read ."},
      {"a perfective third person: will not",
       "@1 He = он/33/1\nnot = не/66\nread = проч/4а/3/а1 .forms:31\n. = ./!!",
       "He will not read ."},
      {"before is: the form of be takes not",
       "@1 He = он/33/1\nnot = не/66\nis = есть/4а/0\nhere = здесь/66\n. = ./!!",
       "He is not here ."},
      {"before a passive verb",
       "@1 House = дом/33/1\nnot = не/66\nbuilt = стро/4б/0/а1 .forms:31\n. = ./!!",
       "House is not built ."},
      {"before a short adjective",
       "@1 He = он/33/1\nnot = не/66\nready = готов/25 .forms:11\n. = ./!!", "He is not ready ."},
      {"at the sentence end", "@1 Why = почему/66\nnot = не/66\n. = ./!!", "Why not ."},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, and the trace puts the row's name into the
  // failure message.
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, RenderEnglishModals), c.english);
  }
}

// A short adjective's first digit is a form, not a person, so 11 after He reads is. Forms 00 are
// the infinitive: to read after want, but bare at the sentence start, after will and after must.
// In the We row pronoun and verb share one slot, so shall has to go inside its text.
TEST_F(EnglishVerbGroupsTest, AuxiliariesAndForms) {
  const EnglishCase cases[] = {
      {"the third person singular takes its -s form",
       "@1 He = он/33/1\nread = чита/4а/0/а1 .forms:31\n. = ./!!", "He reads ."},
      {"have becomes has", "@1 He = он/33/1\nhave = име/4а/0/а1 .forms:31\n. = ./!!", "He has ."},
      {"be becomes is", "@1 He = он/33/1\nbe = явля/4а/0/а1 .forms:31\n. = ./!!", "He is ."},
      {"a sentence-initial first person perfective after We",
       "@1 We\\ read = проч/4а/3/а1 .forms:12\n. = ./!!", "We shall read ."},
      {"a first person perfective inside the sentence",
       "@1 I = я/33/5\nread = проч/4а/3/а1 .forms:11\n. = ./!!", "I shall read ."},
      {"a third person perfective: will",
       "@1 He = он/33/1\nread = проч/4а/3/а1 .forms:31\n. = ./!!", "He will read ."},
      {"a passive verb takes its form of be",
       "@1 House = дом/33/1\nbuilt = стро/4б/0/а1 .forms:31\n. = ./!!", "House is built ."},
      {"a passive past plural",
       "@1 Houses = дом/33/2\nbuilt = стро/4б/0/а1 .forms:02\n. = ./!!", "Houses were built ."},
      {"a short adjective, singular",
       "@1 He = он/33/1\nready = готов/25 .forms:11\n. = ./!!", "He is ready ."},
      {"a short adjective, plural",
       "@1 They = они/33/2\nready = готов/25 .forms:12\n. = ./!!", "They are ready ."},
      {"an infinitive after a verb takes to",
       "@1 I = я/33/5\nwant = хоч/4а/0/а1 .forms:11\nread = чита/4а/0/а1 .forms:00\n. = ./!!",
       "I want to read ."},
      {"an infinitive that opens an instruction is the imperative",
       "@1 Read = чита/4а/0/а1 .forms:00\n. = ./!!", "Read ."},
      {"an infinitive after will takes none",
       "@1 I = я/33/5\nwill = буд/47/0/е4 .forms:11\nread = чита/4а/0/а1 .forms:00\n. = ./!!",
       "I will read ."},
      {"the future before a noun: will be",
       "@1 He = он/33/1\nwill = буд/4а/0/е4 .forms:31\nteacher = учител/33/1\n. = ./!!",
       "He will be teacher ."},
      {"долж reads must",
       "@1 He = он/33/1\nshould = долж/25 | must = долж/25\nread = чита/4а/0/а1 .forms:00\n"
       ". = ./!!",
       "He must read ."},
  };
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, RenderEnglishModals), c.english);
  }
}

TEST_F(EnglishVerbGroupsTest, NegationMarksThePersonOfItsGroup) {
  BuildRussian("@1 He = он/33/1\nnot = не/66\nknow = зна/4а/0/а1 .forms:31\n. = ./!!");
  RenderEnglishModals();
  // The English text cannot show the mark, so the slot is read directly; He is slot 1 and the
  // negation, built with code 66, is slot 2.
  EXPECT_EQ(CodeOf(2), "48");
  EXPECT_EQ(MarkOf(2), "1");
}

TEST_F(EnglishVerbGroupsTest, PrependKeepsCapitalsAndApostrophes) {
  BuildRussian("@1 Book = книг/33/3\n@2 HOUSE = дом/33/1\n@4 'Moscow class:\\xA3 = москв/33/3\n"
               "roof = крыш/33/3\n. = ./!!");
  PrependEnglishWord(1, "the");
  PrependEnglishWord(2, "the");
  // The apostrophe moves to the front, while the small "of" leaves the capital of Moscow alone.
  PrependEnglishWord(3, "of");
  PrependEnglishWord(4, "the");
  // A second call with the same word must change nothing, or the text would read "the the roof".
  PrependEnglishWord(4, "the");
  EXPECT_EQ(EnglishText(), "The book THE HOUSE 'of Moscow the roof .");
}

}  // namespace
}  // namespace vesk
