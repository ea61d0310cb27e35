/*
 * Runs RenderRussianConjunctions on small sentences in word notation and checks the result at two
 * levels. The table compares the English of whole sentences, both where a construction is
 * rewritten and where it is incomplete and the words must stay. The two tests after it read the
 * word model itself, because codes and marks do not show in the English.
 */
#include "core/ru_en/sentence_pass/russian_conjunctions.h"

#include <gtest/gtest.h>

#include "core/ru_en/sentence_pass/english_output_test_support.h"

namespace vesk {
namespace {

// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class RussianConjunctionsTest : public RussianEnglishTest {};

TEST_F(RussianConjunctionsTest, Constructions) {
  // Cases that must change nothing can use words the rules would not write, so that a wrong
  // rewrite shows: не только is given as "no merely", where the rule would write "not only".
  // Blanked words are absent from the expected text, which is why "At" disappears from the у
  // cases. The capital asked for by "@1" shows only when word 1 still has a text: "As he said ."
  // but "he has book ."
  const EnglishCase cases[] = {
      {"если ..., то ...",
       "@1 If = если/52\nhe = он/33/1 .forms:11\nreads = чита/4а/0/01 .forms:31\n, = ,/**\n"
       "that = т/22/\\x02/17 .forms:14\nI = я/33/5 .forms:11\nread = чита/4а/0/01 .forms:11\n"
       ". = ./!!",
       "If he reads , then I read ."},
      {"если without то: есть after a singular noun",
       "@1 If = если/52\nbook = книг/33/3/11 .forms:11\nis = есть/4а/0\n, = ,/**\n"
       "we = мы/33/6 .forms:11\nread = чита/4а/0/01 .forms:12\n. = ./!!",
       "If book exists , we read ."},
      {"если without то: есть after a plural noun",
       "@1 If = если/52\nbooks = книг/33/2/11 .forms:12\nis = есть/4а/0\n, = ,/**\n"
       "we = мы/33/6 .forms:11\nread = чита/4а/0/01 .forms:12\n. = ./!!",
       "If books exist , we read ."},
      {"если: a verb after есть keeps it",
       "@1 If = если/52\nbook = книг/33/3/11 .forms:11\nis = есть/4а/0\n"
       "read = чита/4а/0/01 .forms:12\n. = ./!!",
       "If book is read ."},
      {"если without a noun after it changes nothing",
       "@1 If = если/52\nreads = чита/4а/0/01 .forms:31\n. = ./!!", "If reads ."},
      {"у + pronoun + нет: first person, the pronoun the subject",
       "@1 At = у/11/2\nme = я/33/5 .forms:21\nno = нет/66\nbook = книг/33/3/11 .forms:21\n"
       ". = ./!!",
       "I do not have book ."},
      {"у + noun + нет: singular",
       "@1 At = у/11/2\nbrother = брат/33/1/01 .forms:21\nno = нет/66\n"
       "book = книг/33/3/11 .forms:21\n. = ./!!",
       "brother does not have book ."},
      {"у + noun + есть",
       "@1 At = у/11/2\nhe = он/33/1 .forms:21\nis = есть/4а/0 .forms:31\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "he has book ."},
      {"у + plural noun + есть",
       "@1 At = у/11/2\nthey = они/33/2 .forms:22\nis = есть/4а/0 .forms:31\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "they have book ."},
      {"у + noun + был",
       "@1 At = у/11/2\nhe = он/33/1 .forms:21\nwas = б/4а/0/дб .forms:01\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "he had book ."},
      {"у + noun + не был",
       "@1 At = у/11/2\nhe = он/33/1 .forms:21\nwas\\ not = не/66 + б/4а/0/дб .forms:01\n"
       "book = книг/33/3/11 .forms:21\n. = ./!!",
       "he did not have book ."},
      {"у + noun + будет",
       "@1 At = у/11/2\nhe = он/33/1 .forms:21\nwill = б/4а/0/дб .forms:31\n"
       "book = книг/33/3/11 .forms:11\n. = ./!!",
       "he will have book ."},
      {"у without a noun changes nothing",
       "@1 At = у/11/2\nis = есть/4а/0 .forms:31\n. = ./!!", "At is ."},
      {"не только ..., но и ...",
       "@1 He = он/33/1 .forms:11\nloves = люб/4а/0/02 .forms:31\nnot = не/99\n"
       "only = только/66\nbooks = книг/33/2/11 .forms:1242\n, = ,/**\nbut = но/55\nand = и/55\n"
       "papers = газет/33/2/11 .forms:1242\n. = ./!!",
       "He loves not only books but also papers ."},
      {"не только without a comma changes nothing",
       "@1 He = он/33/1 .forms:11\nloves = люб/4а/0/02 .forms:31\nno = не/99\n"
       "merely = только/66\nbooks = книг/33/2/11 .forms:1242\nand = и/55\n"
       "papers = газет/33/2/11 .forms:1242\n. = ./!!",
       "He loves no merely books and papers ."},
      {"как ..., так и ...",
       "@1 How = как/52\nbooks = книг/33/2/11 .forms:12\n, = ,/**\nso = так/66\nand = и/55\n"
       "papers = газет/33/2/11 .forms:12\nlie = леж/4а/0/02 .forms:32\n. = ./!!",
       "books as well as papers lie ."},
      {"так, как: as",
       "@1 So = так/66\n, = ,/**\nhow = как/52\nhe = он/33/1 .forms:11\n"
       "said = говор/4а/0/02 .forms:01\n. = ./!!",
       "As he said ."},
      {"так, как будто keeps its words",
       "@1 So = так/66\n, = ,/**\nhow = как/52\nif = будто/55\nhe = он/33/1 .forms:11\n"
       ". = ./!!",
       "So , how if he ."},
      {"так, как at the very end reads nothing past the sentence",
       "@1 So = так/66\n, = ,/**\nhow = как/52", "So , how"},
      {"то, что: what",
       "@1 That = т/22/\\x02/17 .forms:14\n, = ,/**\nwhat = что/52\nhe = он/33/1 .forms:11\n"
       "said = говор/4а/0/02 .forms:01\n. = ./!!",
       "What he said ."},
      {"там, где: where",
       "@1 There = там/66\n, = ,/**\nwhere = где/52\nhe = он/33/1 .forms:11\n"
       "lives = жив/4а/0/02 .forms:31\n. = ./!!",
       "Where he lives ."},
      {"перед тем, как",
       "@1 Before\\ that = перед/11/5 + тем/33\n, = ,/**\nhow = как/52\nhe = он/33/1 .forms:11\n"
       "came = приш/4а/3/02 .forms:01\n. = ./!!",
       "Before that he came ."},
      {"известно, что",
       "@1 Known = известн/25\n, = ,/**\nwhat = что/52\nhe = он/33/1 .forms:11\n"
       "came = приш/4а/3/02 .forms:01\n. = ./!!",
       "It is known that he came ."},
      {"для того, чтобы",
       "@1 For = для/11/2\nthat = т/33/4/17\n, = ,/**\nin\\ order\\ to = чтобы/56\n"
       "read = чита/4а/0/01 .forms:00\n. = ./!!",
       "in order to read ."},
      {"ж/д: railway",
       "@1 Railway = ж/33\n\\/ = \\//()\nroad = д/33\n. = ./!!", "railway ."},
      {"давайте: a perfective verb after it reads as the present",
       "@1 Let's = давайте/66\nread = проч/4а/3/01 .forms:12\n. = ./!!", "Let's read ."},
  };
  // One case traced: in у + noun + не был, the third word holds two variants, не and б. The first
  // is skipped as an adverb, the second has pair 01, which is past, and не before it makes the
  // result "did not have" instead of "had".
  for (const EnglishCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EnglishAfter(c.notation, RenderRussianConjunctions), c.english);
  }
}

TEST_F(RussianConjunctionsTest, HiddenWordsAreCodedAsParticles) {
  // The sentence fits the rule for так, как: the comma is word 2, как is word 3 with a single
  // reading, and a word follows it. Without that fourth word the rule would not apply, as the
  // table case that ends on как shows.
  BuildRussian(
      "@1 So = так/66\n, = ,/**\nhow = как/52\nhe = он/33/1 .forms:11\n"
      "said = говор/4а/0/02 .forms:01\n. = ./!!");
  RenderRussianConjunctions();
  // The dump shows the stem and code along with the text: так remains the stem while the word now
  // reads "As" and has become a subordinator, code 52.
  EXPECT_EQ(DumpWord(1), "@1 As = так/52");
  EXPECT_EQ(Words().FirstReading(2).source.view(), "*");
  // как came in with code 52. Had it kept that code, the model would hold a second subordinator
  // after "As", and scans that stop at one would stop at a word with no text.
  EXPECT_EQ(Words().FirstReading(3).ReadVariant(1).code.view(), "99");
}

// The table case for давайте expects "Let's read", and its verb already reads "read" in the input,
// so the English alone does not prove that the mark changed. This test looks at the mark directly:
// 3 must have become 0.
TEST_F(RussianConjunctionsTest, LetUsVerbLosesItsPerfectiveMark) {
  BuildRussian("@1 Let's = давайте/66\nread = проч/4а/3/01 .forms:12\n. = ./!!");
  RenderRussianConjunctions();
  // The verb is word 2, straight after давайте, so the search for the first word that is not a
  // particle ends there at once.
  EXPECT_EQ(Words().FirstReading(2).ReadVariant(1).mark.view(), "0");
}

}  // namespace
}  // namespace vesk
