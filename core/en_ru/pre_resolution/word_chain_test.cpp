/*
 * Checks the word chain one word at a time, on small hand-written models. A test lists cases as
 * text, CheckAll hands them to the shared case checker together with ApplyWordChain, and the
 * model's words after the rule are compared with the expected text. The expected text covers the
 * whole model, so a change to a neighbouring word, an inserted word or a lost variant shows up as
 * well as the change to the current word. Cases whose expected text equals the input matter just
 * as much: they pin down where a rule must hold back.
 */
#include "core/en_ru/pre_resolution/word_chain.h"

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using ChainCase = WordRuleCase;

// Fixture for the chain tests, built on the model test base. It keeps no state of its own, so
// whatever a case works on comes from the text in its row.
class WordChainTest : public ModelTest {
 protected:
  // Runs a table of cases through ApplyWordChain. The count must be the real length of the array,
  // because a pointer carries no size; the callers pass std::size of the table. The word number in
  // a row counts from 1, as the chain requires, so the second word of a row is 2.
  void CheckAll(const ChainCase* cases, size_t count) {
    for (size_t k = 0; k < count; ++k) CheckWordRule(cases[k], ApplyWordChain);
  }
};

// Covers the frequent function words and idioms. Several come in pairs that differ only in a
// neighbour: "should" opening a sentence becomes Если when the end mark is a full stop but stays
// as it was before a question mark, and "i" turns into the letter before "is" but stays the
// pronoun before "go".
TEST_F(WordChainTest, FunctionWords) {
  // A row holds a label, the input words, the number of the current word and the words expected
  // afterwards. Words are separated by line breaks and the variants of one word by " | ". A
  // doubled backslash before a space puts that space inside the word, so "thank you" counts as one
  // word. Rules may act beyond the current word: from "let's" at 1 the chain steps over "now" and
  // narrows "go" at 3 from three variants to пойд. "Used to" keeps its six words, with "to"
  // blanked in place, so later word numbers don't shift.
  const ChainCase cases[] = {
      {"should first in a statement: if",
       "@1 should = долж/47/0/е1 | should = бы/66\nhe = он/33/1\n. = ./!!", 1,
       "@1 should = Если/66/0/е1\nhe = он/33/1\n. = ./!!\n"},
      {"should first in a question stays",
       "@1 should = долж/47/0/е1 | should = бы/66\nhe = он/33/1\n? = ?/!!", 1,
       "@1 should = долж/47/0/е1 | should = бы/66\nhe = он/33/1\n? = ?/!!\n"},
      {"i before a colon is the letter", "point = пункт/33/1\ni = я/33/5\n: = :/**", 2,
       "point = пункт/33/1\ni = I/66/5\n: = :/**\n"},
      {"i before a verb is the pronoun", "i = я/33/5\ngo = ид/4а/0\n. = ./!!", 1,
       "i = я/33/5\ngo = ид/4а/0\n. = ./!!\n"},
      {"i before an -s verb is the letter", "i = я/33/5\nis = есть/45\nround = кругл/22\n. = ./!!",
       1, "i = I/66/5\nis = есть/45\nround = кругл/22\n. = ./!!\n"},
      {"i after am is the pronoun", "am = есть/45\ni = я/33/5\n. = ./!!", 2,
       "am = есть/45\ni = я/33/5\n. = ./!!\n"},
      {"i before thank you is the pronoun: thank you becomes its verb",
       "i = я/33/5\nthank\\ you = спасибо/66\nfor = для/11/2\nhelp = помощ/33/3/б5\n. = ./!!", 1,
       "i = я/33/5\nthank\\ you = спасибо/66\nfor = для/11/2\nhelp = помощ/33/3/б5\n. = ./!!\n"},
      {"i before an adverb and thank is the pronoun",
       "i = я/33/5\nreally = очень/66\nthank = спасибо/99 | thank = благодар/4а/0/37\n. = ./!!", 1,
       "i = я/33/5\nreally = очень/66\nthank = спасибо/99 | thank = благодар/4а/0/37\n. = ./!!\n"},
      {"fax before a number is the noun",
       "fax = факс/33/1 | fax = отправ/4а/0\n5 = 5/01\n. = ./!!", 1,
       "fax = факс/33/1\n5 = 5/01\n. = ./!!\n"},
      {"besides before a noun is the preposition",
       "besides = кроме/11/2 | besides = кроме\\ того/66\nhim = его/33/1\n. = ./!!", 1,
       "besides = кроме/11/2\nhim = его/33/1\n. = ./!!\n"},
      {"like after do not is the verb",
       "do\\ not = не/48\nlike = как/55 | like = люб/4а/0/а4\nit = это/33/4\n. = ./!!", 2,
       "do\\ not = не/48\nlike = люб/4а/0/а4\nit = это/33/4\n. = ./!!\n"},
      {"let's + verb: first person plural",
       "let's = давай/66\nnow = сейчас/66\ngo = ид/4а/0 | go = пойд/4а/3 | go = ход/33/1\n. = ./!!", 1,
       "let's = давай/66\nnow = сейчас/66\ngo = пойд/4а/3 .forms:12\n. = ./!!\n"},
      {"comma + that is",
       "x = икс/33/1\n, = ,/**\nthat = что/52 | that = тот/22\nis = есть/45 | is = /4а\ny = "
       "игрек/33/1\n. = ./!!",
       3, "x = икс/33/1\n, = ,/**\nthat = то\\ есть/52\nis = /99\ny = игрек/33/1\n. = ./!!\n"},
      {"the most + adjective",
       "the\\ most = самый/66\nbeautiful = красив/22 | beautiful = красота/33/3\n. = ./!!", 1,
       "the\\ most = самый/66\nbeautiful = красив/22\n. = ./!!\n"},
      {"most + adjective: the adverb",
       "most = больш/22 | most = наиболее/66\nbeautiful = красив/22\n. = ./!!", 1,
       "most = наиболее/66\nbeautiful = красив/22\n. = ./!!\n"},
      {"used to + verb: обычно, the verb in the past",
       "i = я/33/5\nused = использова/4а/2 | used = использованн/20\nto = к/11/3\ngo = ид/4а/0 | go "
       "= пойд/4а/3 | go = ход/33/1\nhome = дом/33/1\n. = ./!!",
       2,
       "i = я/33/5\nused = обычно/66/2\n* = */99/\ngo = ид/4а/2\nhome = дом/33/1\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
}

// After "without" the conjunction goes onto the word before, so the rule rewrites word 1 while
// standing on word 2.
TEST_F(WordChainTest, BeingAfterWithoutAndBeforeANounGroup) {
  // With "being" first, the word after the noun group decides. In "being a teacher helps" word 4
  // is a verb and "being" is rewritten; with "he" in that place both variants of "being" must
  // survive; a full stop there counts like the verb. The capital mark on the opening word carries
  // over to the new text, giving Б, while the form after "without" is a small б.
  const ChainCase cases[] = {
      {"without being + adjective",
       "without = без/11/2\nbeing = существо/33/4 | being = /45/0\nlate = поздн/22\n. = ./!!", 2,
       "without = без\\ того,\\ чтобы/51/2\nbeing = б/4а/0/дб .second:40 .forms:00 + */11/5\n"
       "late = поздн/22\n. = ./!!\n"},
      {"being + noun + verb",
       "@1 being = существо/33/4 | being = /45/0\na = */77\nteacher = учител/33/1/а4\nhelps = "
       "помога/4а\n. = ./!!",
       1,
       "@1 being = Б/4а/0/дб .second:40 .forms:00 + */11/5\na = */77\nteacher = учител/33/1/а4\n"
       "helps = помога/4а\n. = ./!!\n"},
      {"being + noun + pronoun is left alone",
       "@1 being = существо/33/4 | being = /45/0\na = */77\nteacher = учител/33/1/а4\nhe = "
       "он/33/1\nknows = зна/4а\n. = ./!!",
       1,
       "@1 being = существо/33/4 | being = /45/0\na = */77\nteacher = учител/33/1/а4\nhe = "
       "он/33/1\nknows = зна/4а\n. = ./!!\n"},
      {"being + noun at the sentence end",
       "@1 being = существо/33/4 | being = /45/0\na = */77\nteacher = учител/33/1/а4\n. = ./!!",
       1,
       "@1 being = Б/4а/0/дб .second:40 .forms:00 + */11/5\na = */77\nteacher = "
       "учител/33/1/а4\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
}

// Both orders of day and month must end in the same word order, which is why two rows share one
// expected text.
TEST_F(WordChainTest, OnPlusDateEndsAsNumberGenitiveMarkerMonth) {
  // The former "on" keeps no translation; the month follows in the genitive.
  const char* kExpected =
      "he = он/33/1\ncame = при/4а/4\n5 = 5/01\nof = */11/2\nmarch = март/33/1/05\n. = ./!!\n";
  // The chain stands on "on", word 3. For "on March 5" the words 3 to 5 go from on, march, 5 to 5,
  // of, march: "on" disappears, an "of" appears between number and month, and the total stays at
  // six. The "May" row starts with the month reading as its sole variant, so it tests the
  // reordering and not the choice between modal and month.
  const ChainCase cases[] = {
      {"on 5 March",
       "he = он/33/1\ncame = при/4а/4\non = на/11/6\n5 = 5/01\nmarch = март/33/1/05\n. = ./!!", 3,
       kExpected},
      {"on March 5",
       "he = он/33/1\ncame = при/4а/4\non = на/11/6\nmarch = март/33/1/05\n5 = 5/01\n. = ./!!", 3,
       kExpected},
      {"on May 5: may beside a number is the month",
       "he = он/33/1\ncame = при/4а/4\non = на/11/6\nmay = ма/33/1/а5\n5 = 5/01\n. = ./!!", 3,
       "he = он/33/1\ncame = при/4а/4\n5 = 5/01\nof = */11/2\nmay = ма/33/1/а5\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
  // "on March, 5": the comma writes nothing and ends up after the month.
  Build(
      "he = он/33/1\ncame = при/4а/4\non = на/11/6\nmarch = март/33/1/05\n, = ,/**\n5 = 5/01\n. = "
      "./!!");
  // The same rule with a comma in the date. Seven words go in and seven come out, since the
  // comma's place is kept as a nameless word with empty text.
  ApplyWordChain(3);
  EXPECT_EQ(Dump(),
            "he = он/33/1\ncame = при/4а/4\n5 = 5/01\nof = */11/2\nmarch = март/33/1/05\n\"\" = "
            "/99\n. = ./!!\n");
}

// The two words need different evidence. "May" is a month after "in" even with no number near it,
// while "march" relies on a number or on "of" with an ordinal before it.
TEST_F(WordChainTest, MayAndMarchAsMonthsOrNot) {
  // Rows with the current word at 1 guard the start of the sentence, where no earlier word exists
  // to look at. "May, 5" is still recognised there, because the number is found by looking forward
  // past the comma. In "the 5th of March" the evidence lies two words back, at word 2, with "of"
  // at word 3 between them.
  const ChainCase cases[] = {
      {"May I come in?: the modal, nothing read before the first word",
       "@1 may = мо/47/0/к6 | may = ма/33/1/а5\ni = я/33/5\ncome = прий/4а/3\n? = ?/!!", 1,
       "@1 may = мо/47/0/к6\ni = я/33/5\ncome = прий/4а/3\n? = ?/!!\n"},
      {"5 May: the month",
       "5 = 5/01\nmay = мо/47/0/к6 | may = ма/33/1/а5\n. = ./!!", 2,
       "5 = 5/01\nmay = ма/33/1/а5\n. = ./!!\n"},
      {"in May: the month", "in = в/11/6\nmay = мо/47/0/к6 | may = ма/33/1/а5\n. = ./!!", 2,
       "in = в/11/6\nmay = ма/33/1/а5\n. = ./!!\n"},
      {"May, 5: the month",
       "@1 may = мо/47/0/к6 | may = ма/33/1/а5\n, = ,/**\n5 = 5/01\n. = ./!!", 1,
       "@1 may = ма/33/1/а5\n, = ,/**\n5 = 5/01\n. = ./!!\n"},
      {"March first: no date, the verb",
       "@1 march = март/33/1/05 | march = маршир/4а/0/в6\nnow = сейчас/66\n! = !/!!", 1,
       "@1 march = маршир/4а/0/в6\nnow = сейчас/66\n! = !/!!\n"},
      {"the 5th of March: the month",
       "the = */77\n5th = пят/22/\\x02\nof = */11/2\nmarch = маршир/4а/0/в6 | march = "
       "март/33/1/05\n. = ./!!",
       4,
       "the = */77\n5th = пят/22/\\x02\nof = */11/2\nmarch = март/33/1/05\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
  Build("march = март/33/1/05\n. = ./!!");
  // Asks the month test directly, since a word with a single variant leaves the chain no choice to
  // show. Word 1 has nothing before it and only a full stop after it, so the answer must be false.
  EXPECT_FALSE(MonthInDate(1, true));
}

// The word that follows, and for "no" and "us" the capital letter, decide the outcome.
TEST_F(WordChainTest, OneNoAndUs) {
  // "One" becomes од before a noun, or before a noun-or-verb without -s, becomes кажд before an -s
  // verb, and is left as a textless pronoun before the full stop. For a capitalised "no" the next
  // word matters: a comma gives Нет and a number gives Номер, even when the word opens the
  // sentence. Small "us" is replaced by the stem н, whereas the row marked @2 takes the США
  // variant, whose third field comes out as 6.
  const ChainCase cases[] = {
      {"one + noun: од", "one = один/01 | one = кто-то/33/1\nday = д/33/1/ап\n. = ./!!", 1,
       "one = од/22/\\ /12\nday = д/33/1/ап\n. = ./!!\n"},
      {"one + noun or verb without -s: the noun",
       "one = один/01\nday = д/33/1/ап | day = дн/4а/0\n. = ./!!", 1,
       "one = од/22/\\ /12\nday = д/33/1/ап\n. = ./!!\n"},
      {"One opening the sentence keeps its capital",
       "@1 one = один/01\nday = д/33/1/ап\n. = ./!!", 1, "@1 one = Од/22/\\ /12\nday = д/33/1/ап\n. = ./!!\n"},
      {"one + -s verb: кажд",
       "one = один/01\nknows = знани/33/2 | knows = зна/4а\n. = ./!!", 1,
       "one class:o = кажд/33/1/53\nknows = зна/4а\n. = ./!!\n"},
      {"one alone: a pronoun without text", "one = один/01\n. = ./!!", 1,
       "one = /33/1\n. = ./!!\n"},
      {"one + adjective: adjectives only",
       "one = один/22 | one = один/01\ngood = хорош/22\n. = ./!!", 1,
       "one = один/22\ngood = хорош/22\n. = ./!!\n"},
      {"no + noun: никак", "no = нет/66\nmoney = деньг/33/2/дк\n. = ./!!", 1,
       "no = никак/22/\\ /04\nmoney = деньг/33/2/дк\n. = ./!!\n"},
      {"No, first: нет", "@1 no = нет/66 | no = никакой/22\n, = ,/**\nthanks = спасибо/99\n. = ./!!",
       1, "@1 no = Нет/66\n, = ,/**\nthanks = спасибо/99\n. = ./!!\n"},
      {"No capitalised inside: Номер", "see = смотр/4а\n@1 no = нет/66\n5 = 5/01\n. = ./!!", 2,
       "see = смотр/4а\n@1 no = Номер/66\n5 = 5/01\n. = ./!!\n"},
      {"No 5.: Номер", "@1 no = нет/66\n5 = 5/01\n. = ./!!", 1, "@1 no = Номер/66\n5 = 5/01\n. = ./!!\n"},
      {"no alone: нет", "he = он/33/1\nsaid = сказа/4а/4\nno = нет/66/1\n. = ./!!", 3,
       "he = он/33/1\nsaid = сказа/4а/4\nno = нет/66/1\n. = ./!!\n"},
      {"us: the pronoun stem", "for = для/11/2\nus = нас/33/6 | us = США/99\n. = ./!!", 2,
       "for = для/11/2\nus class:o = н/33/2/2б\n. = ./!!\n"},
      {"US in capitals", "for = для/11/2\n@2 us = нас/33/6 | us = США/99\n. = ./!!", 2,
       "for = для/11/2\n@2 us = США/99/6\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
}

// These rules settle two words in one call, so the expected text has to be read for the neighbour
// too.
TEST_F(WordChainTest, DemonstrativesAndSubjectOrVerb) {
  // Standing on "this", the chain also fixes "work" as the noun, leaving "helps" as the verb. With
  // "these works" it goes the other way: "these" keeps its /33 variant and "works" becomes the
  // verb. In "the bank loan grew" the current word is "loan" at 3; choosing the noun there also
  // moves "bank" at 2 to its /22 variant. "Loans" in the same position keeps both variants, and
  // "bank" is untouched.
  const ChainCase cases[] = {
      {"this + is: the pronoun",
       "@1 this = это/33/4 | this = эт/22/\\ /и1\nis = есть/45\ngood = хорош/22\n. = ./!!", 1,
       "@1 this = это/33/4\nis = есть/45\ngood = хорош/22\n. = ./!!\n"},
      {"this + singular noun-or-verb: the adjective and the noun",
       "this = это/33/4 | this = эт/22/\\ /и1\nwork = работ/33/3/б1 | work = работа/4а/0/а1\n"
       "helps = помога/4а\n. = ./!!",
       1,
       "this = эт/22/\\ /и1\nwork = работ/33/3/б1\nhelps = помога/4а\n. = ./!!\n"},
      {"these + plural noun-or-verb: the adjective and the verb",
       "these = эти/33/2 | these = эт/22/\\ /и1\nworks = работ/33/2/д1 | works = работа/4а\n"
       ". = ./!!",
       1, "these = эти/33/2\nworks = работа/4а\n. = ./!!\n"},
      {"subject or verb after a singular noun group: the noun",
       "the = */77\nbank = банк/33/1/а1 | bank = копи/22\nloan = заём/33/1 | loan = одолжи/4а/0\n"
       "grew = рос/4а/2\n. = ./!!",
       3,
       "the = */77\nbank = копи/22\nloan = заём/33/1\ngrew = рос/4а/2\n. = ./!!\n"},
      {"an -s word after the noun is left alone",
       "the = */77\nbank = банк/33/1/а1\nloans = заём/33/2 | loans = одолжи/4а/0\n. = ./!!", 3,
       "the = */77\nbank = банк/33/1/а1\nloans = заём/33/2 | loans = одолжи/4а/0\n. = ./!!\n"},
  };
  CheckAll(cases, std::size(cases));
}

// Two unrelated rules share this test: "-ing" words after "for", and "thanks you" held as a single
// word.
TEST_F(WordChainTest, GerundsAndThanksYou) {
  // A gerund row grows by one word: "for reading books." goes from four to five, with a nameless
  // genitive word placed right after the gerund. Code holding word numbers past that point must
  // allow for the shift. The preposition before it also changes, from за to для. "Something" and
  // "according to" must not trigger the insertion. "Thanks you" gains the object вас as a second
  // part of the same word, so the count stays the same, and this happens only when a subject
  // stands before it.
  const ChainCase cases[] = {
      {"an -ing form after for gets a genitive slot",
       "for = за/11/4\nreading base:read = чтени/33/4/в3\nbooks = книг/33/2/д3\n. = ./!!", 2,
       "for = для/11/2\nreading base:read = чтени/33/4/в3\n\"\" = */11/2\nbooks = книг/33/2/д3\n"
       ". = ./!!\n"},
      {"a guessed -ing word counts as a gerund",
       "for = за/11/4\nevening span:-1 = evening/33/1\nclasses = класс/33/2/г1\n. = ./!!", 2,
       "for = для/11/2\nevening span:-1 = evening/33/1\n\"\" = */11/2\nclasses = класс/33/2/г1\n"
       ". = ./!!\n"},
      {"something is no gerund: nothing is inserted",
       "for = для/11/2\nsomething base:something = что-то/33/4\nnew = нов/22/\\ /а1\n. = ./!!", 2,
       "for = для/11/2\nsomething base:something = что-то/33/4\nnew = нов/22/\\ /а1\n. = ./!!\n"},
      {"a dictionary phrase whose first word ends in -ing is no gerund",
       "for = для/11/2\naccording\\ to span:2 base:according\\ to = согласно/11/3\n"
       "rules = правил/33/2\n. = ./!!",
       2,
       "for = для/11/2\naccording\\ to span:2 base:according\\ to = согласно/11/3\n"
       "rules = правил/33/2\n. = ./!!\n"},
      {"thanks you after a singular subject: благодар + вас",
       "he = он/33/1\nthanks\\ you span:2 base:thank\\ you = спасибо/66\n. = ./!!", 2,
       "he = он/33/1\nthanks\\ you span:2 base:thank\\ you = благодар/4а/0/37 .second:49 + вас/99/\n"
       ". = ./!!\n"},
      {"thanks you after a plural subject as well",
       "they = они/33/2\nthanks\\ you span:2 base:thank\\ you = спасибо/66\n. = ./!!", 2,
       "they = они/33/2\nthanks\\ you span:2 base:thank\\ you = благодар/4а/0/37 .second:49 + вас/99/\n"
       ". = ./!!\n"},
      {"thanks you with no subject stays спасибо",
       "@1 thanks\\ you span:2 base:thank\\ you = спасибо/66\n! = !/!!", 1,
       "@1 thanks\\ you span:2 base:thank\\ you = спасибо/66\n! = !/!!\n"},
  };
  CheckAll(cases, std::size(cases));
}

}  // namespace
}  // namespace vesk
