/*
 * Runs the three sentence rules and their helper tests on small word tables written as text, one
 * word per line, and compares the outcome with expected text or a boolean. The rules take no
 * arguments and work on the shared table of the fixture, so a build must come before each call; a
 * new build replaces the previous table. Rule cases go through RunCases, which builds, applies the
 * rule, dumps the table and checks the model's invariants. Helper tests build a table and then ask
 * about words by position, counted from 1.
 */
#include "core/en_ru/shared/clause_rules.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using ClauseRulesTest = ModelTest;

// Both texts use one notation: source text, "=", then translation, grammar code and mark split by
// "/". " | " separates the readings of a word and " + " the variants within a reading. Since the
// whole table is compared, a case where the rule must do nothing repeats its input as the expected
// text.
struct RuleCase {
  const char* name;
  const char* sentence;
  const char* expected;  // the whole table's dump afterwards
};

// Builds each sentence, runs `rule` and compares the whole table.
void RunCases(const RuleCase* begin, const RuleCase* end, void (*rule)()) {
  // A failed expectation lets the loop go on to the next case, but a failed build ends it, so the
  // cases after a malformed sentence are not run.
  for (const RuleCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(c->name);
    // An empty string means the sentence was accepted. The assertion returns from this function on
    // failure, which needs a void return type, and so the rule never runs on a table that was not
    // built properly.
    ASSERT_EQ(BuildWordTable(c->sentence), "");
    rule();
    EXPECT_EQ(DumpWordTable(), c->expected);
    // The rules delete, insert and move words and drop readings, so the state of the model is
    // checked as well as its text; an empty string means that no invariant is broken.
    EXPECT_EQ(CheckModelInvariants(), "");
  }
}

TEST_F(ClauseRulesTest, MarksCompatible) {
  struct Case {
    const char* m1;
    const char* m2;
    bool expected;
  };
  // The pairs 1/3 and 2/4 are tried in both orders because the relation must be symmetric. "0"
  // goes with itself but not with "3". The last case passes an empty mark, which has no first
  // character to read, and expects a plain false.
  const Case cases[] = {{"0", "0", true}, {"1", "3", true},  {"3", "1", true},  {"2", "4", true},
                        {"4", "2", true}, {"0", "3", false}, {"1", "2", false}, {"3", "4", false},
                        {" ", " ", true}, {"", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.m1) + "/" + c.m2);
    EXPECT_EQ(MarksCompatible(c.m1, c.m2), c.expected);
  }
}

TEST_F(ClauseRulesTest, WordTests) {
  // The positions matter as much as the codes: words 1-2 form the direct pattern, words 3-5 the
  // one with an adverb between, and words 6-7 repeat the direct pattern at the very end of the
  // table.
  Build(
      "seems = x/4а\n"    // 1
      "ready = x/25\n"    // 2
      "seems = x/4а\n"    // 3
      "very = x/66\n"     // 4
      "ready = x/25\n"    // 5
      "seems = x/4а\n"    // 6
      "ready = x/25\n");  // 7: the last word
  EXPECT_TRUE(VerbThenShortAdjective(1));
  // Word 2 is itself the short adjective, so the test fails on the code of w before what follows
  // can count.
  EXPECT_FALSE(VerbThenShortAdjective(2));
  // Word 5 is the short adjective reached over word 4; it qualifies because words 6 and 7 still
  // follow it.
  EXPECT_TRUE(VerbThenShortAdjective(3));   // over an adverb
  EXPECT_FALSE(VerbThenShortAdjective(6));  // the short adjective is the last word

  // Replaces the table above, so the positions start again at 1. The words cover each allowed
  // shape, then three ways to miss them.
  Build(
      "a = x/33\n"
      "b = x/33 + y/99\n"
      "c = x/22 + y/33\n"
      "d = x/33 | d = y/33 + z/99\n"
      "e = x/33 | e = y/4а\n"
      "f = x/22\n"
      "g = x/33 + y/11\n");
  EXPECT_TRUE(NounReadingsOnly(1));
  EXPECT_TRUE(NounReadingsOnly(2));
  EXPECT_TRUE(NounReadingsOnly(3));
  // Two readings are fine as long as each one passes by itself: "33" alone, and "33" with "99".
  EXPECT_TRUE(NounReadingsOnly(4));
  // One verb reading is enough to fail the word, even though its first reading is a noun.
  EXPECT_FALSE(NounReadingsOnly(5));
  // "22" counts only as the companion of a "33" variant, not alone.
  EXPECT_FALSE(NounReadingsOnly(6));
  // A second variant after "33" must be "99"; "11" is refused.
  EXPECT_FALSE(NounReadingsOnly(7));
}

TEST_F(ClauseRulesTest, DeterminedNounFollows) {
  struct Case {
    const char* name;
    const char* after;  // the words after word 1, then ". = ./!!"
    bool expected;
  };
  // Several cases differ from a passing one in a single point. "very old book" passes, while "very
  // book" fails for want of an adjective. "it" has the permitted mark "4" and fails by its source
  // text. The doubled backslash leaves the escape \x01 in the string for the table notation to
  // turn into the byte.
  const Case cases[] = {
      {"a noun", "book = x/33/1", true},
      {"a plural noun is not determined", "books = x/33/2", false},
      {"he, she and it are not", "it = x/33/4", false},
      {"adjectives joined by a conjunction", "big = x/22\nand = x/55\nold = x/22\nbook = x/33/3",
       true},
      {"adjectives joined by a comma", "big = x/22\n, = ,/**\nold = x/22\nbook = x/33/3", true},
      {"an adverb and an adjective", "very = x/66\nold = x/22\nbook = x/33/1", true},
      {"an adverb must lead to an adjective", "very = x/66\nbook = x/33/1", false},
      {"a first adjective marked 0x01", "big = x/22/\\x01\nbook = x/33/1", false},
      {"a verb", "is = x/45", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The closing stop keeps w+1 from being the last word, which would give false by itself. For
    // "a noun" the table is that, book, stop: w+1 is 2 of 3 words.
    Build(std::string("that = x/22\n") + c.after + "\n. = ./!!\n");
    EXPECT_EQ(DeterminedNounFollows(1), c.expected);
  }
  // The same words as in the first case but without the stop: word 2 is now the last, and the
  // answer turns from true to false.
  Build("that = x/22\nbook = x/33/1\n");  // w+1 is the last word
  EXPECT_FALSE(DeterminedNounFollows(1));
}

TEST_F(ClauseRulesTest, QuestionRule) {
  // In these cases only do, does and did leave the table; modals, "have" and "be" are kept and,
  // where a subject follows, moved behind it. "does he like" becomes "he likes": the "s" goes into
  // the source text, while translation and mark "0" stay. "did you see" changes marks instead, in
  // both readings of the verb: "0" becomes "2" and "3" becomes "4". Where a word is ambiguous, the
  // rule also drops readings, as with "fish" after "like".
  const RuleCase cases[] = {
      {"a do-auxiliary of the third person is removed and lends its s",
       "does = */48/1\nhe = он/33/1\nlike = нрав/4а/0\napples = яблок/33/2\n? = ?/!!\n",
       "he = он/33/1\nlikes = нрав/4а/0\napples = яблок/33/2\n? = ?/!!\n"},
      {"a phrase gets its s after the first word",
       "does = */48/1\nhe = он/33/1\nlook\\ after = присматрива/4а/0 + за/11/5\n? = ?/!!\n",
       "he = он/33/1\nlooks\\ after = присматрива/4а/0 + за/11/5\n? = ?/!!\n"},
      {"a modal is kept: moved before the verb",
       "can = мо/47/0\nyou = ты/33/7\nswim = плава/4а/0\n? = ?/!!\n",
       "you = ты/33/7\ncan = мо/47/0\nswim = плава/4а/0\n? = ?/!!\n"},
      {"a past do-auxiliary turns the verb's marks to the past",
       "did = */48/3\nyou = ты/33/7\nsee = вид/4а/0 | see = увид/4а/3\nit = его/33/4\n? = ?/!!\n",
       "you = ты/33/7\nsee = вид/4а/2 | see = увид/4а/4\nit = его/33/4\n? = ?/!!\n"},
      {"coordinated verbs each get the auxiliary",
       "can = мо/47/0\nyou = ты/33/7\nswim = плава/4а/0\nand = и/55\ndance = танцева/4а/0\n"
       "? = ?/!!\n",
       "you = ты/33/7\ncan = мо/47/0\nswim = плава/4а/0\nand = и/55\ncan = мо/47/0\n"
       "dance = танцева/4а/0\n? = ?/!!\n"},
      {"a noun-or-verb after the verb is a noun",
       "do = */48/0\nyou = ты/33/7\nlike = любит/4а/0\nfish = рыб/33/3 | fish = лов/4а/0\n"
       "? = ?/!!\n",
       "you = ты/33/7\nlike = любит/4а/0\nfish = рыб/33/3\n? = ?/!!\n"},
      {"an ambiguous auxiliary loses its verb readings",
       "have = име/4а/0 | have = име/46/0\nyou = ты/33/7\nseen = вид/4а/4\n? = ?/!!\n",
       "you = ты/33/7\nhave = име/46/0\nseen = вид/4а/4\n? = ?/!!\n"},
      {"\"what\" before a verb",
       "what = какой/22 | what = что-то/33\nis = б/45/1\nit = это/33/4\n"
       "? = ?/!!\n",
       "what = что/99\nis = б/45/1\nit = это/33/4\n? = ?/!!\n"},
      {"\"well\" at the start is no noun",
       "well = хорошо/66 | well = колодец/33\n, = ,/**\n"
       "can = мо/47/0\nyou = ты/33/7\nswim = плава/4а/0\n"
       "? = ?/!!\n",
       "well = хорошо/66\n, = ,/**\nyou = ты/33/7\ncan = мо/47/0\nswim = плава/4а/0\n? = ?/!!\n"},
      {"no auxiliary: nothing changes", "you = ты/33/7\nswim = плава/4а/0\n? = ?/!!\n",
       "you = ты/33/7\nswim = плава/4а/0\n? = ?/!!\n"},
      {"\"be there\": the auxiliary stays and a noun-or-verb after it is the noun",
       "are base:be = б/45/2/дб | are base:be = */4а/0\nthere = там/66\n"
       "books = книг/33/2 | books = заказыва/4а\non = на/11/6\ntable = стол/33/1\n? = ?/!!\n",
       "are base:be = б/45/2/дб\nthere = там/66\nbooks = книг/33/2\non = на/11/6\n"
       "table = стол/33/1\n? = ?/!!\n"},
      {"\"be there\" before a verb: the auxiliary stays",
       "is base:be = б/45/1/дб\nthere = там/66\nanybody = кто-нибудь/33/1\nwho = кто/33/1\n"
       "knows = зна/4а\n? = ?/!!\n",
       "is base:be = б/45/1/дб\nthere = там/66\nanybody = кто-нибудь/33/1\nwho = кто/33/1\n"
       "knows = зна/4а\n? = ?/!!\n"},
      {"another word after \"be\" is the subject before the predicate",
       "are base:be = б/45/2/дб\nthey = они/33/2\nbooks = книг/33/2 | books = заказыва/4а\n"
       "? = ?/!!\n",
       "they = они/33/2\nare base:be = б/45/2/дб\nbooks = книг/33/2 | books = заказыва/4а\n"
       "? = ?/!!\n"},
  };
  RunCases(std::begin(cases), std::end(cases), ResolveCommonWords);
}

TEST_F(ClauseRulesTest, StatementRule) {
  // A copy makes the table one word longer: in "he can read and write" the second "can" becomes
  // word 6 and "write" moves from 6 to 7. With "wrote" nothing is copied, since its mark "2" does
  // not go with the "0" of "read". The copy of plain "be" keeps code and mark but has an empty
  // translation, and the ambiguous "strong" after it is reduced to its short adjective reading.
  const RuleCase cases[] = {
      {"a copula before the second short adjective",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\nand = и/55\nstrong = силен/25\n. = ./!!\n",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\nand = и/55\nis = б/45/1/дб\n"
       "strong = силен/25\n. = ./!!\n"},
      {"without the conjunction nothing is copied",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\nstrong = силен/25\n. = ./!!\n",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\nstrong = силен/25\n. = ./!!\n"},
      {"a comma joins like a conjunction",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\n, = ,/**\nstrong = силен/25\n. = ./!!\n",
       "he = он/33/1\nis = б/45/1/дб\nbig = велик/25\n, = ,/**\nis = б/45/1/дб\n"
       "strong = силен/25\n. = ./!!\n"},
      {"a copied plain be has no word of its own",
       "be = б/45/0/дб\nbig = велик/25\nand = и/55\nstrong = силен/25 | strong = сильн/22\n"
       ". = ./!!\n",
       "be = б/45/0/дб\nbig = велик/25\nand = и/55\nbe = /45/0\nstrong = силен/25\n"
       ". = ./!!\n"},
      {"a modal before the second verb of the same aspect",
       "he = он/33/1\ncan = мо/47/0\nread = чита/4а/0\nand = и/55\nwrite = писа/4а/0\n. = ./!!\n",
       "he = он/33/1\ncan = мо/47/0\nread = чита/4а/0\nand = и/55\ncan = мо/47/0\n"
       "write = писа/4а/0\n. = ./!!\n"},
      {"not before a verb of another tense",
       "he = он/33/1\ncan = мо/47/0\nread = чита/4а/0\nand = и/55\nwrote = писа/4а/2\n. = ./!!\n",
       "he = он/33/1\ncan = мо/47/0\nread = чита/4а/0\nand = и/55\nwrote = писа/4а/2\n. = ./!!\n"},
  };
  RunCases(std::begin(cases), std::end(cases), ResolveCommonWords);
}

TEST_F(ClauseRulesTest, ReorderNounCompounds) {
  // A run of n nouns comes out reversed with n-1 markers between them, so three nouns and a stop
  // grow from 4 words to 6. In the cases where something ends the run, a single noun is left, and
  // a run of one changes nothing. In the last case "@1" stays with "Stone" in its new place, while
  // the translation loses its capital because it no longer opens the sentence.
  const RuleCase cases[] = {
      {"two nouns", "stone = камень/33/1\nwall = стена/33/3\n. = ./!!\n",
       "wall = стена/33/3\n* = */11/2/0\nstone = камень/33/1\n. = ./!!\n"},
      {"three nouns: third, marker, second, marker, first",
       "stone = камень/33/1\nwall = стена/33/3\npaper = бумага/33/3\n. = ./!!\n",
       "paper = бумага/33/3\n* = */11/2/0\nwall = стена/33/3\n* = */11/2/0\n"
       "stone = камень/33/1\n. = ./!!\n"},
      {"an adjective before the compound stays first",
       "big = больш/22\nstone = камень/33/1\nwall = стена/33/3\n. = ./!!\n",
       "big = больш/22\nwall = стена/33/3\n* = */11/2/0\nstone = камень/33/1\n. = ./!!\n"},
      {"excluded sources end the run", "mr = мистер/33/1\nsmith = смит/33/1\n. = ./!!\n",
       "mr = мистер/33/1\nsmith = смит/33/1\n. = ./!!\n"},
      {"a pronoun mark ends the run", "stone = камень/33/1\nwe = мы/33/6\n. = ./!!\n",
       "stone = камень/33/1\nwe = мы/33/6\n. = ./!!\n"},
      {"a noun that may be a verb ends the run",
       "stone = камень/33/1\nwall = стена/33/3 | wall = огоражива/4а/0\n. = ./!!\n",
       "stone = камень/33/1\nwall = стена/33/3 | wall = огоражива/4а/0\n. = ./!!\n"},
      {"a name without a possessive ends the run",
       "stone = камень/33/1\nsmith name:n = смит/33/1\n. = ./!!\n",
       "stone = камень/33/1\nsmith name:n = смит/33/1\n. = ./!!\n"},
      {"a translation word that is not a marker ends the run",
       "stone = камень/33/1\nwall = стена/33/3 + дом/33\n. = ./!!\n",
       "stone = камень/33/1\nwall = стена/33/3 + дом/33\n. = ./!!\n"},
      {"a capital leaves the sentence start",
       "@1 Stone = Камень/33/1\nwall = стена/33/3\n. = ./!!\n",
       "wall = стена/33/3\n* = */11/2/0\n@1 Stone = камень/33/1\n. = ./!!\n"},
  };
  RunCases(std::begin(cases), std::end(cases), ReorderNounCompounds);
}

TEST_F(ClauseRulesTest, FullTableReordersWithoutMarker) {
  std::string sentence;
  // Code "99" is no noun, so the fillers stay outside the compound and only take up room: 97 of
  // them plus the three words below make 100.
  for (int i = 0; i < 97; ++i) sentence += "x = x/99\n";
  sentence += "stone = камень/33/1\nwall = стена/33/3\n. = ./!!\n";
  Build(sentence);
  // The case proves something only when the table has no room for a marker, so the count is
  // asserted before the rule runs.
  ASSERT_EQ(Words().word_count(), 100);
  ReorderNounCompounds();
  // The marker is left out, but the two nouns must still change places: "wall" goes to 98 and
  // "stone" to 99, with the stop remaining at 100.
  EXPECT_EQ(Words().word_count(), 100);
  EXPECT_EQ(DumpWord(98), "wall = стена/33/3");
  EXPECT_EQ(DumpWord(99), "stone = камень/33/1");
}

TEST_F(ClauseRulesTest, ReorderKeepsMarkupWithItsWord) {
  // Items of the writer's kinds move with their word.
  MarkupKindSet kinds;
  // Kinds 5 and 6 are the second numbers of the items [1:5] and [1:6] below. Each noun has its
  // own, so the dump shows whether an item went along with its word or stayed at the old position;
  // the inserted marker must carry none.
  kinds.set(5);
  kinds.set(6);
  InstallWriter(kinds);
  Build("[1:5] stone = камень/33/1\n[1:6] wall = стена/33/3\n. = ./!!\n");
  ReorderNounCompounds();
  EXPECT_EQ(Dump(), "[1:6] wall = стена/33/3\n* = */11/2/0\n[1:5] stone = камень/33/1\n. = ./!!\n");
}

TEST_F(ClauseRulesTest, ResolveRelativeWords) {
  // The rule mostly works by dropping readings, and the number of words stays the same. The same
  // three readings of "that" end as "22" at the start, "20" after a noun group and "56" after a
  // verb with .clause:1, so the words before it decide. "after that" is different: both words are
  // rewritten to code "99" with new translations. For "see" with marks "0" and "3", "did not"
  // before it keeps the "3" reading, otherwise the "0" reading stays.
  const RuleCase cases[] = {
      {"\"that\" first in the sentence",
       "that = тот/22 | that = что/56 | that = который/20\nis = б/45/1\ngood = хорош/25\n. = "
       "./!!\n",
       "that = тот/22\nis = б/45/1\ngood = хорош/25\n. = ./!!\n"},
      {"\"that\" after a noun group at the start is relative",
       "the = */77\nbook = книг/33/3\nthat = тот/22 | that = что/56 | that = который/20\n"
       "i = я/33/5\nread = чита/4а/0\n. = ./!!\n",
       "the = */77\nbook = книг/33/3\nthat = который/20\ni = я/33/5\nread = чита/4а/0\n. = ./!!\n"},
      {"\"that\" after a verb taking a clause is the conjunction",
       "he = он/33/1\nsaid = сказа/4а/4 .clause:1\n"
       "that = тот/22 | that = что/56 | that = который/20\nit = он/33/4\nrains = ид/4а/0\n"
       ". = ./!!\n",
       "he = он/33/1\nsaid = сказа/4а/4 .clause:1\nthat = что/56\nit = он/33/4\nrains = ид/4а/0\n"
       ". = ./!!\n"},
      {"\"that\" before a determined noun keeps its adjective reading",
       "i = я/33/5\nlike = люб/4а/0\nthat = тот/22 | that = что/56\nbook = книг/33/3\n. = ./!!\n",
       "i = я/33/5\nlike = люб/4а/0\nthat = тот/22\nbook = книг/33/3\n. = ./!!\n"},
      {"\"after that\"",
       "we = мы/33/6\nleft = уш/4а/4\nafter = после/11/2 | after = после\\ того\\ как/51\n"
       "that = тот/22 | that = что/56\n. = ./!!\n",
       "we = мы/33/6\nleft = уш/4а/4\nafter = после/99/2\nthat = чего/99\n. = ./!!\n"},
      {"\"who\" after a noun is relative",
       "the = */77\nman = человек/33/1\nwho = кто/33 | who = который/20\ncame = пришел/4а/4\n"
       ". = ./!!\n",
       "the = */77\nman = человек/33/1\nwho = который/20\ncame = пришел/4а/4\n. = ./!!\n"},
      {"\"who\" at the start asks",
       "who = кто/33 | who = который/20\ncame = пришел/4а/4\n? = ?/!!\n",
       "who = кто/33\ncame = пришел/4а/4\n? = ?/!!\n"},
      {"after \"did not\" the perfective stays",
       "he = он/33/1\ndid\\ not = не/48/2\nsee = вид/4а/0 | see = увид/4а/3\nit = его/33/4\n"
       ". = ./!!\n",
       "he = он/33/1\ndid\\ not = не/48/2\nsee = увид/4а/3\nit = его/33/4\n. = ./!!\n"},
      {"elsewhere the imperfective stays",
       "they = они/33/2\nsee = вид/4а/0 | see = увид/4а/3\nit = его/33/4\n. = ./!!\n",
       "they = они/33/2\nsee = вид/4а/0\nit = его/33/4\n. = ./!!\n"},
      {"after \"which\" with no other verb the word is the verb",
       "the = */77\nthing = вещь/33/3\nwhich = который/22\nworks = работает/4а/0 | "
       "works = работы/33/2\n. = ./!!\n",
       "the = */77\nthing = вещь/33/3\nwhich = который/22\nworks = работает/4а/0\n. = ./!!\n"},
  };
  RunCases(std::begin(cases), std::end(cases), ResolveRelativeWords);
}

}  // namespace
}  // namespace vesk
