/*
 * Runs the gerund and "thank" rules on short sentences written in the model's text notation. A
 * sentence has one word per line, counted from 1; " | " parts the readings of a word, " + " the
 * variants of a reading, and "/" the translation, code and marks of a variant. A case holds a
 * label, the sentence, the number of the word the rule acts on and the expected dump. Each rule
 * runs alone, so the "extra:t" mark that RenderThank leaves on "for" is written by hand in later
 * tables. The full-sentence and participle checks build their sentence directly.
 */
#include "core/en_ru/pre_resolution/gerund_rules.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using RuleCase = WordRuleCase;
using GerundRulesTest = ModelTest;

// The word before decides. After "he" (mark 1) "thanks" keeps only its verb, after "very", which
// is no subject, only спасибо. "thank you" turns into благодар + вас after "we" (mark 6) but stays
// after "he". At the start of a sentence the verb reading goes when спасибо is coded 99, while
// with code 66 both readings stay.
TEST_F(GerundRulesTest, ThankTakesItsSubjectAndMarksTheReason) {
  // The last two cases place "for" directly after the thank word and after its object "him". In
  // both it ends as the single reading за/11/4 with the extra code "t"; the readings для and так
  // как are gone, so later rules find one preposition and the mark.
  const RuleCase cases[] = {
      {"Thanks! at the start is the interjection",
       "@1 thanks = спасибо/99 | thanks = благодар/4а/0/37\n! = !/!!", 1,
       "@1 thanks = спасибо/99\n! = !/!!\n"},
      {"a first word with other readings keeps them",
       "@1 thanks = спасибо/66 | thanks = благодар/4а/0/37\n! = !/!!", 1,
       "@1 thanks = спасибо/66 | thanks = благодар/4а/0/37\n! = !/!!\n"},
      {"thanks after a singular subject is the verb",
       "he = он/33/1\nthanks = спасибо/99 | thanks = благодар/4а/0/37\nyou = в/33/8/0б\n. = ./!!", 2,
       "he = он/33/1\nthanks = благодар/4а/0/37\nyou = в/33/8/0б\n. = ./!!\n"},
      {"thanks after no subject loses its verb reading",
       "very = очень/66\nthanks = спасибо/99 | thanks = благодар/4а/0/37\n. = ./!!", 2,
       "very = очень/66\nthanks = спасибо/99\n. = ./!!\n"},
      {"thank you after a plural subject: благодар + вас",
       "we = мы/33/6\nthank\\ you = спасибо/66 .row:3 .col:4\n. = ./!!", 2,
       "we = мы/33/6\nthank\\ you = благодар/4а/0/37 .second:49 + вас/99/\n. = ./!!\n"},
      {"thank you after a singular subject stays",
       "he = он/33/1\nthank\\ you = спасибо/66\n. = ./!!", 2,
       "he = он/33/1\nthank\\ you = спасибо/66\n. = ./!!\n"},
      {"the for right after thank you becomes за",
       "@1 thank\\ you = спасибо/66\nfor = для/11/2 | for = так\\ как/51\nyour = ваш/22/\\ /и4\n"
       "help = помощ/33/3/б5\n. = ./!!",
       1,
       "@1 thank\\ you = спасибо/66\nfor extra:t = за/11/4\nyour = ваш/22/\\ /и4\n"
       "help = помощ/33/3/б5\n. = ./!!\n"},
      {"the for after the object becomes за",
       "i = я/33/5\nthank = благодар/4а/0/37\nhim = его/33/1\nfor = для/11/2\nhelp = помощ/33/3/б5\n"
       ". = ./!!",
       2,
       "i = я/33/5\nthank = благодар/4а/0/37\nhim = его/33/1\nfor extra:t = за/11/4\n"
       "help = помощ/33/3/б5\n. = ./!!\n"},
  };
  // The table rules share the shape void(int), so the rule itself is passed along with the case.
  // HasParticipleReading and InsertPlaceholderWord take two arguments and are called directly
  // further down.
  for (const RuleCase& c : cases) CheckWordRule(c, RenderThank);
}

// The number in a case is that of the -ing word, not of the word governing it: for "before not
// knowing" it is 3, and the rule reaches back over "not" to word 1. The two words must change
// together, since a clause opener such as перед тем как needs the verb reading and до needs the
// noun.
TEST_F(GerundRulesTest, GerundAfterItsGoverningWord) {
  // When both readings exist, "before" takes the verb and "after" the noun. With a verb alone,
  // "after" becomes после того как and the mark turns from 0 to 2, because Russian allows no
  // infinitive there. A reading coded 88 is preferred after "without" (не спрашивая) and "when".
  // "for" keeps прочита, mark 3, over чита, mark 0, while the "thanks" case keeps the mark 0
  // reading and turns it into 4.
  const RuleCase cases[] = {
      {"before + verb: a clause",
       "before = до/11/2 | before = раньше/66\nreading = чита/4а/0/а1 | reading = чтени/33/4/в3\n. = ./!!",
       2, "before = перед\\ тем\\ как/51/\nreading = чита/4а/0/а1\n. = ./!!\n"},
      {"before + noun only: до with the genitive",
       "before = раньше/66 | before = до/11/2\nreading = чтени/33/4/в3\n. = ./!!", 2,
       "before = до/11/2\nreading = чтени/33/4/в3\n. = ./!!\n"},
      {"instead of + verb: a clause of its own",
       "instead\\ of = вместо/11/2\nworking = работа/4а/0/а1 | working = работ/33/3/б1\n. = ./!!", 2,
       "instead\\ of = вместо\\ того,\\ чтобы/51/\nworking = работа/4а/0/а1\n. = ./!!\n"},
      {"instead of + noun: the preposition stays",
       "instead\\ of = вместо/11/2\nworking = работ/33/3/б1\n. = ./!!", 2,
       "instead\\ of = вместо/11/2\nworking = работ/33/3/б1\n. = ./!!\n"},
      {"before not + verb",
       "before = до/11/2\nnot = не/66\nknowing = зна/4а/0/а1 | knowing = знани/33/4/в3\n. = ./!!", 3,
       "before = перед\\ тем\\ как/51/\nnot = не/66\nknowing = зна/4а/0/а1\n. = ./!!\n"},
      {"after + noun wins over the verb",
       "after = после/11/2\nwalking = гул/4а/0/а7 | walking = прогулк/33/3/б2\n. = ./!!", 2,
       "after = после/11/2\nwalking = прогулк/33/3/б2\n. = ./!!\n"},
      {"after + verb only: a clause in the past, no infinitive",
       "after = после/11/2\nleaving = уход/4а/0/а5\n. = ./!!", 2,
       "after = после\\ того\\ как/52/\nleaving = уход/4а/2/а5\n. = ./!!\n"},
      {"without + verb",
       "without = без/11/2\nasking = спрашива/4а/0/а1 | asking = про/4а/3/ж2\n. = ./!!", 2,
       "without = без\\ того,\\ чтобы/51/2\nasking = спрашива/4а/0/а1 | asking = про/4а/3/ж2\n"
       ". = ./!!\n"},
      {"without + verb-derived form: не and the verbal adverb",
       "without = без/11/2\nasking = спрашива/4а/0/а1 | asking = спрашивая/88\n. = ./!!", 2,
       "without = не/99/\nasking = спрашивая/88\n. = ./!!\n"},
      {"in + verb: the preposition governs то of a clause",
       "in = в/11/6\nlearning = уч/4а/0/а3\n. = ./!!", 2,
       "in = в\\ том,\\ чтобы/51/\nlearning = уч/4а/0/а3\n. = ./!!\n"},
      {"about + verb: о том, чтобы",
       "about = о/11/6\nleaving = уход/4а/0/а5 | leaving = уход/33/1/а1\nthe = */77\n", 2,
       "about = о\\ том,\\ чтобы/51/\nleaving = уход/4а/0/а5\nthe = */77\n"},
      {"in + a word before a noun is left alone",
       "in = в/11/6\nvarying = меня/4а/0/а1 | varying = меняющ/20/\\ /а4\namounts = количеств/33/2/ж1\n. = ./!!",
       2,
       "in = в/11/6\nvarying = меня/4а/0/а1 | varying = меняющ/20/\\ /а4\namounts = количеств/33/2/ж1\n. = ./!!\n"},
      {"for + verb with a perfective reading keeps the perfective",
       "for = для/11/2\nreading = чита/4а/0/а1 | reading = прочита/4а/3/а1\n. = ./!!", 2,
       "for = для\\ того,\\ чтобы/51/\nreading = прочита/4а/3/а1\n. = ./!!\n"},
      {"when + verb-derived form: when writes nothing",
       "when = когда/51\nleaving = уход/4а/0/а5 | leaving = уходя/88\n. = ./!!", 2,
       "when = /99/\nleaving = уходя/88\n. = ./!!\n"},
      {"thank ... for + verb without the mark of RenderThank",
       "thanks = спасибо/99\nfor = для/11/2\ncoming = прихо/4а/0/а5 | coming = при/4а/3/г2\n. = ./!!",
       3, "thanks = спасибо/99\nfor = за\\ то,\\ что\\ Вы/33/8\ncoming = прихо/4а/4/а5\n. = ./!!\n"},
      {"a gerund subject before a noun group and a verb",
       "@1 reading = чита/4а/0/а1 + */11/4 | reading = чтени/33/4/в3\nbooks = книг/33/2/д3\n"
       "helps = помога/4а\n. = ./!!",
       1,
       "@1 reading = чита/4а/0/а1 .forms:00 + */11/4\nbooks = книг/33/2/д3\nhelps = помога/4а\n"
       ". = ./!!\n"},
      {"a gerund that is no subject is left alone",
       "@1 reading = чита/4а/0/а1 + */11/4 | reading = чтени/33/4/в3\nis = есть/45\n. = ./!!", 1,
       "@1 reading = чита/4а/0/а1 + */11/4 | reading = чтени/33/4/в3\nis = есть/45\n. = ./!!\n"},
  };
  // Two cases, "in varying amounts" and "reading is", expect exactly what they were given, so a
  // rule that reaches too far fails as well. The cases at word 1 have no governing word; there
  // "books" and the verb "helps" after it make "reading" a subject.
  for (const RuleCase& c : cases) CheckWordRule(c, RenderGerundPhrase);
}

TEST_F(GerundRulesTest, NounGerundGetsAGenitiveSlotAfterIt) {
  // The governing word changes its case mark along with its translation: по/11/3 becomes
  // посредством/11/2, and когда/51 becomes при/11/6. "evening" has only a noun reading and still
  // gets the slot after it.
  const RuleCase cases[] = {
      {"by using tools",
       "[1:5] by = по/11/3\nusing = использ/4а/0/в6 | using = использовани/33/4/в3\n[1:7] tools = "
       "инструмент/33/2\n. = ./!!",
       2,
       "[1:5] by = посредством/11/2\nusing = использовани/33/4/в3\n\"\" = */11/2\n[1:7] tools = "
       "инструмент/33/2\n. = ./!!\n"},
      {"when + noun: при",
       "when = когда/51\nreading = чтени/33/4/в3\nbooks = книг/33/2/д3\n. = ./!!", 2,
       "when = при/11/6\nreading = чтени/33/4/в3\n\"\" = */11/2\nbooks = книг/33/2/д3\n. = ./!!\n"},
      {"for + noun: для",
       "for = за/11/4\nevening = вечер/33/1/а1\nclasses = класс/33/2/г1\n. = ./!!", 2,
       "for = для/11/2\nevening = вечер/33/1/а1\n\"\" = */11/2\nclasses = класс/33/2/г1\n. = ./!!\n"},
  };
  // The slot goes in at i + 1, so the -ing word keeps its number and only the words behind it
  // shift.
  for (const RuleCase& c : cases) CheckWordRule(c, RenderGerundPhrase);
}

// When no place is left for the slot, the rule still has to translate the preposition and choose
// the reading; only the genitive slot is given up.
TEST_F(GerundRulesTest, FullSentenceRefusesThePlaceholderAndStillRendersTheRest) {
  std::string sentence = "by = по/11/3\nusing = использовани/33/4/в3\n";
  // Two words stand already and the full stop is added last, so the loop adds kSlots - 3 fillers.
  // With 100 slots that is 2 + 97 + 1 = 100.
  for (int k = 3; k < WordTable::kSlots; ++k) sentence += "x = икс/99\n";
  sentence += ". = ./!!";
  Build(sentence);
  // Stops the test here if the table is not full, since the insertion would then succeed and the
  // checks below would prove nothing.
  ASSERT_EQ(Words().word_count(), WordTable::kSlots);
  RenderGerundPhrase(2);
  EXPECT_EQ(Words().word_count(), WordTable::kSlots);
  // The new preposition stays although the insertion was refused.
  EXPECT_EQ(DumpWord(1), "by = посредством/11/2");
  // Word 3 is where the slot would have gone; finding the first filler there shows that no word
  // was shifted.
  EXPECT_EQ(DumpWord(3), "x = икс/99");
  // Place 1 is within the allowed range, so only the full table can cause the refusal.
  EXPECT_FALSE(InsertPlaceholderWord(1, '2'));
}

// The object between the thank word and "for" becomes the subject of the clause: "him" gives он
// with mark 1, "us" gives мы with mark 6. With "thank you" there is no separate object, and the
// pronoun is вы with mark 8. The verb ends with mark 4 whether it had 0 or 3; of two verb readings
// the one with mark 0 is kept.
TEST_F(GerundRulesTest, ThankForGerundNamesTheThankedPerson) {
  // With no thank word in the sentence the phrase ends at что and its mark stays empty. In the
  // last case "coming" has a noun reading, which wins over the verb, so no clause is built and
  // "for" becomes plain за with mark 4.
  const RuleCase cases[] = {
      {"thank you: вы, found by the first word of the base",
       "@1 thank\\ you base:thank\\ you = спасибо/66\nfor extra:t = за/11/4\n"
       "coming = прихо/4а/0/а5 | coming = при/4а/3/г2\n. = ./!!",
       3,
       "@1 thank\\ you base:thank\\ you = спасибо/66\nfor extra:t = за\\ то,\\ что\\ вы/33/8\n"
       "coming = прихо/4а/4/а5\n. = ./!!\n"},
      {"thanks you (the verb after a subject): вы as well",
       "she = она/33/3\nthanks\\ you base:thank\\ you = благодар/4а/0/37 + вас/99\n"
       "for extra:t = за/11/4\ncoming = прихо/4а/0/а5 | coming = при/4а/3/г2\n. = ./!!",
       4,
       "she = она/33/3\nthanks\\ you base:thank\\ you = благодар/4а/0/37 + вас/99\n"
       "for extra:t = за\\ то,\\ что\\ вы/33/8\ncoming = прихо/4а/4/а5\n. = ./!!\n"},
      {"thank him: он with his mark",
       "@1 thank base:thank = благодар/4а/0/37\nhim = его/33/1\nfor extra:t = за/11/4\n"
       "coming = при/4а/3/г2\n. = ./!!",
       4,
       "@1 thank base:thank = благодар/4а/0/37\nhim = его/33/1\nfor extra:t = за\\ то,\\ что\\ "
       "он/33/1\ncoming = при/4а/4/г2\n. = ./!!\n"},
      {"thank us: мы",
       "@1 thank base:thank = благодар/4а/0/37\nus = нас/33/6\nfor extra:t = за/11/4\n"
       "coming = при/4а/3/г2\n. = ./!!",
       4,
       "@1 thank base:thank = благодар/4а/0/37\nus = нас/33/6\nfor extra:t = за\\ то,\\ что\\ "
       "мы/33/6\ncoming = при/4а/4/г2\n. = ./!!\n"},
      {"no thank word: the phrase ends after что, no trailing blank",
       "he = он/33/1\nwaits = жд/4а\nfor extra:t = за/11/4\ncoming = при/4а/3/г2\n. = ./!!", 4,
       "he = он/33/1\nwaits = жд/4а\nfor extra:t = за\\ то,\\ что/33/\ncoming = при/4а/4/г2\n"
       ". = ./!!\n"},
      {"a noun gerund: за + accusative",
       "@1 thank\\ you = спасибо/66\nfor extra:t = для/11/2 | for = так\\ как/51\n"
       "coming = прихо/4а/0/а5 | coming = приезд/33/1/а1\n. = ./!!",
       3,
       "@1 thank\\ you = спасибо/66\nfor extra:t = за/11/4\ncoming = приезд/33/1/а1\n. = ./!!\n"},
  };
  for (const RuleCase& c : cases) CheckWordRule(c, RenderGerundPhrase);
}

// "having" loses its име reading and keeps the one coded 46, and "helped" keeps помо with mark 4
// out of three readings. In the second case no thank word stands before "for", so both words keep
// their readings even though "having" has the same two.
TEST_F(GerundRulesTest, HavingAfterThankFor) {
  const RuleCase cases[] = {
      {"thank you for having helped",
       "@1 thank\\ you = спасибо/66\nfor extra:t = за/11/4\nhaving = име/4а/0/а8 | having = /46/0\n"
       "helped = помога/4а/2/а1 | helped = помо/4а/4/б6 | helped = помощник/33/1\n. = ./!!",
       3,
       "@1 thank\\ you = спасибо/66\nfor extra:t = за\\ то,\\ что\\ вы/33/8\nhaving = /46/0\n"
       "helped = помо/4а/4/б6\n. = ./!!\n"},
      {"having without thank for is left alone",
       "he = он/33/1\nfor = для/11/2\nhaving = /46/0 | having = име/4а/0/а8\n"
       "helped = помо/4а/4/б6\n. = ./!!",
       3,
       "he = он/33/1\nfor = для/11/2\nhaving = /46/0 | having = име/4а/0/а8\n"
       "helped = помо/4а/4/б6\n. = ./!!\n"},
  };
  for (const RuleCase& c : cases) CheckWordRule(c, RenderThankForHaving);
  Build("x = x/33\nhelped = помога/4а/2/а1 | helped = помощник/33/1\n. = ./!!");
  // The first reading has code 4а and mark 2 in variant 1, which is enough; the noun reading
  // beside it does not matter.
  EXPECT_TRUE(HasParticipleReading(2, 1));
  // Both readings have a single variant, so asking for variant 2 gives false.
  EXPECT_FALSE(HasParticipleReading(2, 2));
  EXPECT_FALSE(HasParticipleReading(1, 1));
}

TEST_F(GerundRulesTest, BeingBecomesAVerbalAdverbWithAnInstrumentalSlot) {
  // The number of variants in the first reading decides. One variant is extended to two. Two are
  // overwritten, and the markup .row:4 survives. Three are left as they are, and only the later
  // readings go. The "@1" case gets a capital Б, the unmarked one a small б, though both act on
  // word 1.
  const RuleCase cases[] = {
      {"one variant: the array grows to two",
       "being = существ/33/4/в3 | being = сущ/4а/0\nlate = поздн/22\n. = ./!!", 1,
       "being = б/4а/0/дб .second:40 .forms:00 + */11/5\nlate = поздн/22\n. = ./!!\n"},
      {"two variants: written in place",
       "@1 being = x/33 .row:4 + y/99\nlate = поздн/22\n. = ./!!", 1,
       "@1 being = Б/4а/0/дб .second:40 .row:4 .forms:00 + */11/5\nlate = поздн/22\n. = ./!!\n"},
      {"three variants: only the first reading stays",
       "being = a/33 + b/99 + c/99 | being = d/4а\n. = ./!!", 1,
       "being = a/33 + b/99 + c/99\n. = ./!!\n"},
  };
  for (const RuleCase& c : cases) CheckWordRule(c, RenderBeing);
}

}  // namespace
}  // namespace vesk
