/*
 * Checks the phrase rules on small hand-written sentences by comparing a dump of the word table,
 * or of one word, with the expected text. Sentences are written one word per line as source =
 * translation/code/mark/ending class, with "|" between the readings of an ambiguous word and "@1"
 * for a capital. Tables of cases run a single rule step on one word, so a failure points at that
 * step. The last tests run the whole sweep instead, since what they check depends on the order in
 * which words are visited and on words being inserted or moved. The shared helpers are tested
 * directly on one sentence built for them.
 */
#include "core/en_ru/pre_resolution/pre_resolution_rules.h"

#include <string>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using RuleCase = WordRuleCase;

class PreResolutionRulesTest : public ModelTest {
 protected:
  // The rule is a plain function pointer that takes a word index. A step with another signature
  // has to be wrapped in a lambda without captures, as the test of the second sweep does.
  void CheckAll(const RuleCase* cases, size_t count, void (*rule)(int)) {
    for (size_t k = 0; k < count; ++k) CheckWordRule(cases[k], rule);
  }
};

// The number's last digit decides, with the teens apart: 2 and 23 leave "million" in its singular
// reading, while 12 ends in 2 and still changes it, as do 5 and 100. Numbers spelled as words
// follow the same split, "four" against "five".
TEST_F(PreResolutionRulesTest, MillionAfterANumberTakesThePluralClass) {
  struct Case {
    const char* number;
    bool changed;
  };
  const Case cases[] = {{"5", true},   {"2", false},  {"23", false}, {"12", true},
                        {"one", false}, {"four", false}, {"100", true}, {"five", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The number is translated as "x" in every case, so the rule can tell 5 from 2 by the source
    // word alone. It is run on word 2 and has to look back at word 1.
    Build(std::string(c.number) + " = x/01\nmillion = миллион/33/1/а1 .second:г1\n. = ./!!");
    ApplyIndependentRules(2);
    // A change shows in two fields: the mark goes from 1 to 2, and the ending class а1 is replaced
    // by г1, the class held in .second. The .second field itself stays.
    EXPECT_EQ(DumpWord(2), c.changed ? "million = миллион/33/2/г1 .second:г1"
                                     : "million = миллион/33/1/а1 .second:г1");
  }
}

TEST_F(PreResolutionRulesTest, IndependentRules) {
  // The number after each sentence is the word the rule runs on, yet the whole sentence is
  // compared because a rule may also change neighbours: run on "can" at word 2, it strips the noun
  // reading of "swim" at word 3. Several cases come in pairs that fix a rule's limits. "About"
  // stays ambiguous when the amount lacks class:d. A capital on "China" inside the sentence
  // removes the porcelain, but on the first word, where any word has a capital, it just moves the
  // country to the front.
  const RuleCase cases[] = {
      {"about + amount: the adverb",
       "about = около/11/2 | about = примерно/66\n$50 class:d = $50/01\n. = ./!!", 1,
       "about = примерно/66\n$50 class:d = $50/01\n. = ./!!\n"},
      {"about + amount without the class stays",
       "about = около/11/2 | about = примерно/66\n$50 = $50/01\n. = ./!!", 1,
       "about = около/11/2 | about = примерно/66\n$50 = $50/01\n. = ./!!\n"},
      {"adjective or noun before a verb: the noun",
       "the = */77\nround = кругл/22 | round = круг/33/1/а1\nhelps = помога/4а\n. = ./!!", 2,
       "the = */77\nround = круг/33/1/а1\nhelps = помога/4а\n. = ./!!\n"},
      {"can + verb: the modal",
       "i = я/33/5\ncan = банк/33/3 | can = мо/47/0/к6\nswim = заплыв/33/1 | swim = "
       "плава/4а/0/а1\n. = ./!!",
       2, "i = я/33/5\ncan = мо/47/0/к6\nswim = плава/4а/0/а1\n. = ./!!\n"},
      {"can + verb of mark 1: not the modal",
       "i = я/33/5\ncan = мо/47/0/к6 | can = банк/33/3\nswim = плава/4а/1\n. = ./!!", 2,
       "i = я/33/5\ncan = банк/33/3\nswim = плава/4а/1\n. = ./!!\n"},
      {"article + can: the noun, though a verb follows",
       "a = */77\ncan = мо/47/0/к6 | can = банк/33/3\nis = б/45/1 | is = б/4а/0/дб\n. = ./!!", 2,
       "a = */77\ncan = банк/33/3\nis = б/45/1 | is = б/4а/0/дб\n. = ./!!\n"},
      {"adjective + can: the noun",
       "my = мо/22/\\x01/и3\ncan = мо/47/0/к6 | can = банк/33/3\nstood = сто/4а/2/г6\n. = ./!!", 2,
       "my = мо/22/\\x01/и3\ncan = банк/33/3\nstood = сто/4а/2/г6\n. = ./!!\n"},
      {"demonstrative + can: the rule decides by the verb",
       "this = эт/22/\\x01/и1\ncan = банк/33/3 | can = мо/47/0/к6\nhelp = помога/4а/0/а1\n"
       ". = ./!!",
       2, "this = эт/22/\\x01/и1\ncan = мо/47/0/к6\nhelp = помога/4а/0/а1\n. = ./!!\n"},
      {"China first: кита to the front",
       "@1 china = фарфор/33/1 | china class:\\xA3 = кита/33/1\nis = есть/45\n. = ./!!", 1,
       "@1 china class:\\xA3 = кита/33/1 | china = фарфор/33/1\nis = есть/45\n. = ./!!\n"},
      {"China inside: the country",
       "in = в/11/6\n@1 china = фарфор/33/1 | china class:\\xA3 = кита/33/1\n. = ./!!", 2,
       "in = в/11/6\n@1 china class:\\xA3 = кита/33/1\n. = ./!!\n"},
      {"china in lower case: the porcelain",
       "of = */11/2\nchina = фарфор/33/1 | china class:\\xA3 = кита/33/1\n. = ./!!", 2,
       "of = */11/2\nchina = фарфор/33/1\n. = ./!!\n"},
      {"the last word is no preposition when it can be an adverb",
       "he = он/33/1\ncame = при/4а/4\nin = в/11/6 | in = внутрь/66\n. = ./!!", 3,
       "he = он/33/1\ncame = при/4а/4\nin = внутрь/66\n. = ./!!\n"},
      {"both plural forms: the plain one goes",
       "x = икс/33/1\nforms = форм/33/2/д1 .second:д1 | forms = форм/33/2/д1 .second:б1\n. = ./!!",
       2, "x = икс/33/1\nforms = форм/33/2/д1 .second:б1\n. = ./!!\n"},
      {"will in a question: not the noun",
       "@1 will = вол/33/3/б5 | will = буд/47\nhe = он/33/1\ncome = прий/4а/3\n? = ?/!!", 1,
       "@1 will = буд/47\nhe = он/33/1\ncome = прий/4а/3\n? = ?/!!\n"},
      {"will + a form of be: the noun",
       "his = его/22\nwill = буд/47 | will = вол/33/3/б5\nis base:be = /45\nstrong = "
       "сильн/25\n. = ./!!",
       2, "his = его/22\nwill = вол/33/3/б5\nis base:be = /45\nstrong = сильн/25\n. = ./!!\n"},
      {"does in a question without what: the verb",
       "@1 does = лан/33/2 | does = /48\nhe = он/33/1\nknow = зна/4а/0\n? = ?/!!", 1,
       "@1 does = /48\nhe = он/33/1\nknow = зна/4а/0\n? = ?/!!\n"},
      {"noun after what before a verb",
       "what = что/33/4\nsmell = пах/4а/0 | smell = запах/33/1\ndoes = /48\nit = это/33/4\nhave "
       "= име/4а/0\n? = ?/!!",
       2,
       "what = что/33/4\nsmell = запах/33/1\ndoes = /48\nit = это/33/4\nhave = име/4а/0\n? = "
       "?/!!\n"},
      {"a capitalised name keeps its name readings",
       "see = смотр/4а\n@1 smith = кузнец/33/1 | smith class:n name:n = смит/33/1\n. = ./!!", 2,
       "see = смотр/4а\n@1 smith class:n name:n = смит/33/1\n. = ./!!\n"},
      {"US in capitals before a noun: American",
       "@2 us base:us = американск/22\nteam = команд/33/3/б1\n. = ./!!", 1,
       "us base:us = американск/22/\\ /03\nteam = команд/33/3/б1\n. = ./!!\n"},
      {"US in capitals otherwise: США",
       "@2 us base:us = нас/66\n. = ./!!", 1, "@2 us base:us = США/33\n. = ./!!\n"},
      {"a capitalised word after a name stays in English",
       "@1 john name:n = джон/33/1\n@1 smith = кузнец/33/1 | smith = смит/33/1\nsays = "
       "говор/4а\n. = ./!!",
       1,
       "@1 john name:n = джон/33/1\n@1 Smith = Smith/99/1\nsays = говор/4а\n. = ./!!\n"},
      {"such as + noun or verb: the noun",
       "such\\ as = такой\\ как/55\nwork = работа/4а/0/а1 | work = работ/33/3/б1\n. = ./!!", 1,
       "such\\ as = такой\\ как/55\nwork = работ/33/3/б1\n. = ./!!\n"},
  };
  // One step runs here without the rest of the sweep, so an expected text may keep ambiguities
  // that are not this step's concern, such as the two readings of "is" after "a can".
  CheckAll(cases, std::size(cases), ApplyIndependentRules);
}

TEST_F(PreResolutionRulesTest, AdjectiveNounAndPossessive) {
  // The rule is run on the adjective at word 1 and resolves the word after it. The preposition at
  // word 3 is part of the pattern being tested: "work" before "in" loses its verb reading.
  const RuleCase adjective[] = {
      {"adjective + noun-or-verb + preposition: the noun",
       "new = нов/22\nwork = работа/4а/0 | work = работ/33/3/б1\nin = в/11/6\n. = ./!!", 1,
       "new = нов/22\nwork = работ/33/3/б1\nin = в/11/6\n. = ./!!\n"},
  };
  CheckAll(adjective, std::size(adjective), ApplyAdjectiveNounRule);
  // The possessive at word 1 is the word the rule runs on. In the first case both words are
  // narrowed: "john's" loses its own verb reading and "book" keeps the noun.
  const RuleCase possessive[] = {
      {"possessive + noun-or-verb: the noun",
       "john's extra:s = джон/33/1 | john's = джон/4а\nbook = заказыва/4а/0 | book = "
       "книг/33/3/б2\n. = ./!!",
       1, "john's extra:s = джон/33/1\nbook = книг/33/3/б2\n. = ./!!\n"},
      {"possessive + adjective-or-noun: the noun",
       "john's extra:s = джон/33/1\nround = кругл/22 | round = круг/33/1/а1\n. = ./!!", 1,
       "john's extra:s = джон/33/1\nround = круг/33/1/а1\n. = ./!!\n"},
  };
  CheckAll(possessive, std::size(possessive), ApplyPossessiveRule);
}

TEST_F(PreResolutionRulesTest, AsThroughAndWise) {
  // The index is 0 because the second sweep takes no word and goes over the sentence by itself. In
  // the "-wise" case the word stays in the table with "*" as its translation, so the positions of
  // later words do not shift.
  const RuleCase cases[] = {
      {"as + short adjective: как",
       "as = так\\ как/51 | as = как/55\nready = готовый/22 | ready = готов/25/1/л2\n. = ./!!", 0,
       "as = как/66\nready = готов/25/1/л2\n. = ./!!\n"},
      {"through + noun: the preposition",
       "through = насквозь/66 | through = через/11/4\nthe = */77\nwall = стен/33/3/б1\n. = ./!!",
       0, "through = через/11/4\nthe = */77\nwall = стен/33/3/б1\n. = ./!!\n"},
      {"adjective + -wise: the adjective, wise writes nothing",
       "other = друг/22 | other = другой/33/1\nwise = -иначе/66 | wise = мудр/22\n. = ./!!", 0,
       "other = друг/22\nwise = */99\n. = ./!!\n"},
  };
  // The lambda drops the index to fit the signature CheckAll expects.
  CheckAll(cases, std::size(cases), [](int) { ApplyAsAndThroughRules(); });
}

TEST_F(PreResolutionRulesTest, SharedProcedures) {
  // The words are picked to separate the helpers: "go" mixes a noun with verbs, "goes" has verbs
  // alone, and "bank" lists its plural before its singular. The queries come first, because the
  // calls at the end rewrite words 1 and 2 and would spoil their answers.
  Build(
      "forms = форм/33/2/д1 .second:д1 | forms = форм/33/2/д1 .second:б1\n"
      "go = ход/33/1 | go = ид/4а/2 | go = пойд/4а/3\n"
      "goes = ид/4а | goes = пойд/4а/3\n"
      "the = */77\n"
      "bank = банк/33/2 | bank = банк/33/1\n"
      ". = ./!!");
  EXPECT_TRUE(HasBothPluralForms(1, 1));
  EXPECT_FALSE(HasBothPluralForms(2, 1));
  // The noun reading ход is enough to make this false, although the other two readings are verbs.
  EXPECT_FALSE(AllVerbReadings(2));
  EXPECT_TRUE(AllVerbReadings(3));
  EXPECT_FALSE(VerbMarkIsZeroOrThree(2, 1));  // the first "4а" reading has mark "2"
  EXPECT_FALSE(VerbMarkIsZeroOrThree(1, 1));  // no verb at all
  EXPECT_FALSE(FirstNounIsSingular(5, 1));    // the first noun reading is plural
  EXPECT_TRUE(FirstNounIsSingular(2, 1));
  // The word itself is not what counts, but those before it: "the" at word 4 has "go" and "goes"
  // behind it, while "go" at word 2 is a verb with just a noun before it. Index 0 has nothing
  // before it and must give false.
  EXPECT_TRUE(VerbBefore(4));
  EXPECT_FALSE(VerbBefore(2));
  EXPECT_FALSE(VerbBefore(0));
  // Both readings have the ending class д1. The one whose .second repeats д1 goes, and the one
  // with the different class б1 stays.
  DropPlainPluralForms(1, 1);
  EXPECT_EQ(DumpWord(1), "forms = форм/33/2/д1 .second:б1");
  // The argument is the position after the word that changes: 3 rewrites word 2. Mark 1 in the
  // result comes from the first reading, ход/33/1, so that reading is kept and its text and code
  // are overwritten.
  RenderAsHow(3);
  EXPECT_EQ(DumpWord(2), "go = как/66/1");
}

TEST_F(PreResolutionRulesTest, TheSweepMeetsInsertedAndMovedWords) {
  // The placeholder inserted after "using" and the reordered date are met
  // by the later steps in their new places; nothing is lost.
  Build(
      "he = он/33/1\nwins = выигрыва/4а\nby = по/11/3\nusing = использ/4а/0/в6 | using = "
      "использовани/33/4/в3\nold = стар/22\ntools = инструмент/33/2\non = на/11/6\nmarch = "
      "маршир/4а/0/в6 | march = март/33/1/05\n5 = 5/01\n. = ./!!");
  // The placeholder after "using" moves "on" from word 7 to word 8, so a word count or position
  // taken beforehand would be stale. The date rule then turns "on march 5" into "5 of march". When
  // the sweep reaches "march" at word 10, it finds "of" and a numeral to its left, which marks a
  // date and removes the verb reading.
  ApplyPreResolutionRules();
  EXPECT_EQ(Dump(),
            "he = он/33/1\nwins = выигрыва/4а\nby = посредством/11/2\nusing = "
            "использовани/33/4/в3\n\"\" = */11/2\nold = стар/22\ntools = инструмент/33/2\n"
            "5 = 5/01\nof = */11/2\nmarch = март/33/1/05\n. = ./!!\n");
}

TEST_F(PreResolutionRulesTest, ThankMarksItsForBeforeTheGerundIsMet) {
  Build(
      "@1 thank\\ you base:thank\\ you = спасибо/66\nfor = для/11/2 | for = так\\ как/51\n"
      "coming = прихо/4а/0/а5 | coming = при/4а/3/г2\n. = ./!!");
  // Words are visited from left to right, so "thank you" at word 1 is handled before "coming" at
  // word 3. By then "for" must already carry extra:t and its new text, and "coming" is left with
  // one verb reading whose mark is 4.
  ApplyPreResolutionRules();
  EXPECT_EQ(Dump(),
            "@1 thank\\ you base:thank\\ you = спасибо/66\nfor extra:t = за\\ то,\\ что\\ "
            "вы/33/8\ncoming = прихо/4а/4/а5\n. = ./!!\n");
}

TEST_F(PreResolutionRulesTest, EachWordMeetsOnlyTheFirstChainRuleThatMatches) {
  // "being" is taken by its own rule, never as a gerund; "having" without a
  // participle after it is no gerund either. As gerunds after "for" both
  // would have changed "for".
  const char* sentence =
      "for = для/11/2\nhaving = име/4а/0/а8 | having = /46/0\nfun = весель/33/4\nfor = "
      "для/11/2\nbeing = существ/33/4/в1\nlate = поздно/66\n. = ./!!";
  // "Being" at word 5 reaches its own rule, which changes nothing because neither a noun nor an
  // adjective follows, and the chain stops there. "Having" at word 2 fails the participle test on
  // "fun", and the gerund rule excludes that exact word.
  Build(sentence);
  ApplyPreResolutionRules();
  // The dump ends each word with a line break, which the input lacks after its last word.
  EXPECT_EQ(Dump(), std::string(sentence) + "\n");
}

}  // namespace
}  // namespace vesk
