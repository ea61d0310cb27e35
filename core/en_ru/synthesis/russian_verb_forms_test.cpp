/*
 * Feeds small annotated sentences to the pass that puts Russian verbs, modals, participles and
 * adjectives into the form their subject or neighbour asks for, and compares the resulting text. A
 * case builds the sentence in the shared word model, runs one rendering function with a
 * SynthesisWalk that carries the state of the pass, and reads the answer back from that model.
 * Endings come from a small paradigm table defined at the top, so an expected word is the stem in
 * the notation plus one cell of that table. Some tests add rows of their own, and these must be
 * installed before the rendering call that looks them up.
 */
#include "core/en_ru/synthesis/russian_verb_forms.h"

#include <gtest/gtest.h>

#include <string>

#include "core/en_ru/synthesis/paradigm_test_table.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

// A row is a group, a paradigm code, a sub-index and the endings, numbered from 1. In the rows of
// eleven the columns are: infinitive, third plural, third singular, past masculine, past plural,
// past feminine, past neuter, first singular, first plural, second singular, second plural. Stem
// changes live in the endings: пи with "4а" "б1" gives писать from column 1 and пишет from column
// 3. BuildParticipleEnding reads columns 2 and 9 of "4а" by number, so reordering a row breaks
// participles as well as verbs.
void InstallParadigms() {
  // Rows of eight are indexed by the subject's mark itself: 1 masculine, 2 plural, 3 feminine, 4
  // neuter, then я, мы, ты, вы. So долж with "е1" gives должна for mark 3 and должны for mark 6.
  // Group "25" has both shapes: "а2" keeps its short participle endings in the past columns 4..7,
  // while "л2" goes by mark. In "40" the last two cells make the verbal adverbs, читая and
  // прочитав.
  ParadigmTestTable()
      .Add("4а", "а1", '0', {"ть", "ют", "ет", "л", "ли", "ла", "ло", "ю", "ем", "ешь", "ете"})
      .Add("4а", "б1", '0',
           {"сать", "шут", "шет", "сал", "сали", "сала", "сало", "шу", "шем", "шешь", "шете"})
      .Add("4а", "дб", '0',
           {"ыть", "удут", "удет", "ыл", "ыли", "ыла", "ыло", "уду", "удем", "удешь", "удете"})
      .Add("4б", "а2", '0',
           {"иться", "ятся", "ится", "ился", "ились", "илась", "илось", "юсь", "имся", "ишься",
            "итесь"})
      .Add("45", "дб", '0',
           {"ыть", "удут", "удет", "ыл", "ыли", "ыла", "ыло", "уду", "удем", "удешь", "удете"})
      .Add("47", "е1", '0', {"ен", "ны", "на", "но", "ен", "ны", "ен", "ны"})
      .Add("48", "а1", '0', {"ть", "ют", "ет", "л", "ли", "ла", "ло", "ю", "ем", "ешь", "ете"})
      .Add("47", "е4", '0', {"ет", "ут", "ет", "ет", "у", "ем", "ешь", "ете"})
      .Add("47", "к6", '0', {"жет", "гут", "жет", "жет", "гу", "жем", "жешь", "жете"})
      .Add("47", "е5", '0', {"г", "гли", "гла", "гло", "г", "гли", "г", "гли"})
      .Add("25", "а2", '0', {"-", "-", "-", "ен", "ены", "ена", "ено", "ен", "ены", "ен", "ены"})
      .Add("25", "л2", '0', {"-", "ы", "а", "о", "-", "ы", "-", "ы"})
      .Add("40", "а1", '0', {"-", "-", "йте", "н", "я", "в"})
      .Add("33", "б2", '0', {"а", "и", "е", "у", "ой", "е"})
      .Install();
}

class RussianVerbFormsTest : public ParadigmModelTest<InstallParadigms> {
 protected:
  // The walk is created inside the callback, so no state passes from one sentence to the next. The
  // word model keeps the rendered sentence after the return; tests that look at Words() or
  // SentenceText() afterwards depend on that.
  static std::string Render(const std::string& notation) {
    return SentenceAfter(notation, [] {
      SynthesisWalk walk;
      RenderRussianVerbForms(walk);
    });
  }
};

// One row of expectations for a search type, the second argument of FindSubjectColumn. A 0 is
// outside the paradigm columns, and FindRussianEnding answers such a column with an empty ending.
struct ColumnCase {
  int type;
  int columns[9];  // by the subject's mark 1..8, then without a subject
};

// Types 2 and 4 return the subject's mark unchanged, as the rows of eight need, and differ only
// without a subject: 1 against 0. Types 1, 3 and 5 choose among the past columns 4..7. Type 7 is
// the present: mark 1 gives column 3 (пишет), mark 6 gives 9 (пишем), and no subject gives the
// third plural, 2. Type 6 matches it except for marks 1, 3, 4 and 7, where it gives 2.
TEST_F(RussianVerbFormsTest, SubjectSearchTypesGiveTheFormColumn) {
  const ColumnCase cases[] = {
      {1, {4, 5, 6, 7, 4, 0, 0, 0, 4}},   {2, {1, 2, 3, 4, 5, 6, 7, 8, 1}},
      {3, {4, 5, 6, 7, 4, 5, 4, 5, 0}},   {4, {1, 2, 3, 4, 5, 6, 7, 8, 0}},
      {5, {4, 5, 6, 7, 4, 5, 4, 5, 4}},   {6, {2, 2, 2, 2, 8, 9, 2, 11, 2}},
      {7, {3, 2, 3, 3, 8, 9, 10, 11, 2}},
  };
  for (const ColumnCase& c : cases) {
    for (int m = 1; m <= 9; ++m) {
      SCOPED_TRACE("type " + std::to_string(c.type) + " mark " + std::to_string(m));
      // The ninth round leaves the subject line out, which moves the verb from word 2 to word 1;
      // the word number passed below has to follow. The form 1 makes the noun nominative, without
      // which marks 1..4 would not count as a subject.
      std::string subject = m <= 8 ? "S = s/33/" + std::to_string(m) + " .forms:1\n" : "";
      Build(subject + "v = v/4а/0\n. = ./!!");
      // A new walk for every round, because the search also reads flags from it, as the
      // third_person check at the end of this test shows.
      SynthesisWalk walk;
      EXPECT_EQ(FindSubjectColumn(m <= 8 ? 2 : 1, c.type, walk), c.columns[m - 1]);
    }
  }
  // A noun that is neither personal nor nominative is no subject; the search
  // then looks after the verb.
  Build("S = s/33/3 .forms:4\nv = v/4а/0\nT = t/33/6\n. = ./!!");
  // S has only form 4, the accusative, so it is passed over although it stands right before the
  // verb. T has mark 6, a first person plural, and is accepted after the verb without any form
  // given: type 7 turns 6 into column 9.
  SynthesisWalk walk;
  EXPECT_EQ(FindSubjectColumn(2, 7, walk), 9);
  // With no subject at all, type 7 would give column 2, the third plural. The flag changes that to
  // 3, the third singular.
  walk.third_person = true;
  Build("v = v/4а/0\n. = ./!!");
  EXPECT_EQ(FindSubjectColumn(1, 7, walk), 3);
}

// One sentence and its expected text. The name is only the trace label printed when the case
// fails.
struct FormCase {
  const char* name;
  // One word per line: the English, then stem/code/mark/ending class. A "|" separates alternative
  // readings, a "+" joins the variants of one reading, and a "*" as the stem writes nothing. A
  // backslash before a space keeps it inside its field, either as a blank mark or within an
  // English entry of several words, which still counts as one word. After a noun, .forms lists the
  // cases it may stand in.
  const char* notation;
  // Punctuation marks are words too, hence the space before them. Nouns are not inflected by these
  // functions and verbs without an ending class get no ending, so bare stems such as "работ" or
  // "хоч" are the correct expectation here.
  const char* russian;
};

// Covers how the words of a clause influence one another: a subject picks the verb's column, a
// modal turns the verb after it into an infinitive, and "not" moves in front of some modals but
// not others. Many cases come in pairs that differ in one word, so a change to one rule should be
// checked against its counterpart.
TEST_F(RussianVerbFormsTest, VerbsModalsAndFixedWords) {
  // Two traces. "They can write": mark 2 takes cell 2 of "47" "к6", мо + гут, and the verb after
  // the modal takes column 1, пи + сать. "She should" with #: mark 3 gives долж + на from "е1",
  // and the added auxiliary follows the same subject, была. Signs given as extra (#, $, @, %) ask
  // for such an added form of быть; without one the modal stands alone before its verb.
  const FormCase cases[] = {
      {"third person singular from the English -s",
       "He = он/33/1 .forms:1\nwrites = пи/4а/\\ /б1\n. = ./!!", "он пишет ."},
      {"first person plural", "We = мы/33/6\nwrite = пи/4а/0/б1\n. = ./!!", "мы пишем ."},
      {"past feminine", "She = она/33/3 .forms:1\nwrote = пи/4а/2/б1\n. = ./!!", "она писала ."},
      {"past of a first person", "I = я/33/5\nwrote = пи/4а/4/б1\n. = ./!!", "я писал ."},
      {"a pair of first forms 1 2 is the first plural",
       "Let's = */99\nwrite = пи/4а/0/б1 .forms:12\n. = ./!!", "пишем ."},
      {"a modal and its infinitive", "They = они/33/2 .forms:1\ncan = мо/47/0/к6\nwrite = пи/4а/0/б1\n. = ./!!",
       "они могут писать ."},
      {"be takes its own subject's form", "I = я/33/5\nknew = зна/4а/2/а1\nthey = они/33/2 .forms:1\n"
                                          "were = б/45/4/дб\n. = ./!!",
       "я знал они были ."},
      {"shall with # takes the future auxiliary",
       "I = я/33/5\nshall extra:# = долж/47/0/е1\nwrite = пи/4а/0/б1\n. = ./!!",
       "я должен буду писать ."},
      // A modal whose verb is left out: "not" after it at the clause end
      // negates the modal, and "shall" after "I" or "we" is the future.
      {"shall not after I without a verb is the future",
       "I = я/33/5\nshall = долж/47/0/е1\nnot = не/66\n. = ./!!", "я не буду ."},
      {"shall after we without a verb", "We = мы/33/6\nshall = долж/47/0/е1\n. = ./!!",
       "мы будем ."},
      {"shall not after he is the obligation",
       "He = он/33/1 .forms:1\nshall = долж/47/0/е1\nnot = не/66\n. = ./!!", "он не должен ."},
      {"can not before a comma",
       "He = он/33/1 .forms:1\ncan = мо/47/0/к6\nnot = не/66\n, = ,/**\nI = я/33/5\n"
       "can = мо/47/0/к6\n. = ./!!",
       "он не может , я могу ."},
      // Before its verb "not" negates can, could, must, should and shall
      // themselves; after may and might it stays on the verb.
      {"can not before a verb negates the modal",
       "He = он/33/1 .forms:1\ncan = мо/47/0/к6\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "он не может писать ."},
      {"could not before a verb negates the modal",
       "She = она/33/3 .forms:1\ncould = мо/47/2/е5\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "она не могла писать ."},
      {"must not before a verb negates the modal",
       "They = они/33/2 .forms:1\nmust = долж/47/0/е1\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "они не должны писать ."},
      {"should not before a verb negates the modal",
       "I = я/33/5\nshould = долж/47/0/е1\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "я не должен писать ."},
      {"shall not after he before a verb negates the modal",
       "He = он/33/1 .forms:1\nshall = долж/47/0/е1\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "он не должен писать ."},
      {"may not before a verb stays on the verb",
       "He = он/33/1 .forms:1\nmay = мо/47/0/к6\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "он может не писать ."},
      {"not before the verb of might stays",
       "He = он/33/1 .forms:1\nmight = мо/47/2/е5\nnot = не/66\nwrite = пи/4а/0/б1\n. = ./!!",
       "он мог не писать ."},
      {"not only after can stays",
       "He = он/33/1 .forms:1\ncan = мо/47/0/к6\nnot = не/66\nonly = только/66\n"
       "write = пи/4а/0/б1\n. = ./!!",
       "он может не только писать ."},
      {"a not that does not follow the modal stays",
       "He = он/33/1 .forms:1\ncan = мо/47/0/к6\nwrite = пи/4а/0/б1\nnot = не/66\n. = ./!!",
       "он может писать не ."},
      {"shall before a verb is left to the folds",
       "I = я/33/5\nshall = долж/47/0/е1\nwrite = пи/4а/0/б1\n. = ./!!", "я должен писать ."},
      {"should with # takes the past auxiliary",
       "She = она/33/3 .forms:1\nshould extra:# = долж/47/0/е1\nwrite = пи/4а/0/б1\n. = ./!!",
       "она должна была писать ."},
      {"had to by the subject", "They = они/33/2 .forms:1\nhad\\ to = долж/47/0/е1\nwrite = пи/4а/0/б1\n. = ./!!",
       "они должны были писать ."},
      {"$ adds быть", "It = оно/33/4 .forms:1\nmust extra:$ = долж/47/0/е1\nbe = */45\n. = ./!!",
       "оно должно было быть ."},
      {"@ adds быть without a past", "It = оно/33/4 .forms:1\ncan extra:@ = мо/47/0/к6\n. = ./!!",
       "оно может быть ."},
      {"a modal of two words takes its auxiliary once, on its last word",
       "It = оно/33/4 .forms:1\ncannot extra:@ = не/47/0 + мо/47/0/к6\n. = ./!!",
       "оно не может быть ."},
      {"would with %", "She = она/33/3 .forms:1\nwould extra:% = буд/47/4/е4\n. = ./!!",
       "она была бы ."},
      {"a short adjective by its subject", "She = она/33/3 .forms:1\nis = */45\nready = готов/25/\\ /л2\n"
                                           ". = ./!!",
       "она готова ."},
      {"and", "A = а/33/1 .forms:1\nand = и/55 | and = а/55\nB = б/33/1\n. = ./!!", "а и б ."},
      {"too before an adjective", "It = оно/33/4 .forms:1\nis = */45\ntoo = также/66\nbig = велик/25/\\ /л2\n"
                                  ". = ./!!",
       "оно слишком велико ."},
      {"too at the end", "Me = я/33/5\ntoo = слишком/66\n. = ./!!", "я также ."},
      {"to after a comma is чтобы", "He = он/33/1 .forms:1\nwrites = пи/4а/\\ /б1\n, = ,/**\n"
                                    "to = к/11/3\nknow = зна/4а/0/а1\n. = ./!!",
       "он пишет , чтобы знать ."},
      {"to after a verb stays", "I = я/33/5\nwant = хоч/4а/0\nto = */99\nknow = зна/4а/0/а1\n. = ./!!",
       "я хоч знать ."},
      {"a verbal adverb", "Reading = чита/88/3/а1\n, = ,/**\nhe = он/33/1 .forms:1\n"
                          "writes = пи/4а/\\ /б1\n. = ./!!",
       "читая , он пишет ."},
      {"a verbal adverb after having", "Having = */99\nread = прочита/88/3/а1\n, = ,/**\n"
                                       "he = он/33/1 .forms:1\nwrites = пи/4а/\\ /б1\n. = ./!!",
       "прочитав , он пишет ."},
      {"an -ing present after be takes a singular subject's person",
       "He = он/33/1 .forms:1\nis = б/45/1/дб\nreading = чита/4а/1/а1\n. = ./!!", "он читает ."},
      {"an -ing present after be: a plural subject",
       "They = они/33/2 .forms:1\nare = б/45/2/дб\nreading = чита/4а/1/а1\n. = ./!!",
       "они читают ."},
      {"an -ing present after be: the first person",
       "I = я/33/5\nam = б/45/5/дб\nreading = чита/4а/1/а1\n. = ./!!", "я читаю ."},
      {"an -ing present without a subject is plural", "reading = чита/4а/1/а1\n. = ./!!",
       "читают ."},
      {"do takes its own subject's form, not the verb's before it",
       "I = я/33/5\nknow = зна/4а/0/а1\n, = ,/**\nshe = она/33/3 .forms:1\n"
       "does = дела/48/0/а1\nit = это/33/4\n. = ./!!",
       "я знаю , она делает это ."},
      {"a do-auxiliary without a word of its own writes nothing",
       "She = она/33/3 .forms:1\ndoes = */48/0\nknow = зна/4а/0/а1\n. = ./!!", "она знает ."},
      {"did not gives the past", "I = я/33/5\ndid\\ not = не/48/2\nknow = зна/4а/0/а1\n. = ./!!",
       "я не знал ."},
      {"a conjunction of the first kind takes the infinitive",
       "He = он/33/1 .forms:1\nread = чита/4а/4/а1\nto = чтобы/51\nknow = зна/4а/0/а1\n. = ./!!",
       "он читал чтобы знать ."},
      {"those who: the third person plural",
       "those = те/33/2\nwho = кто/33/1\nknow = зна/4а/0/а1\n. = ./!!", "те кто знают ."},
      {"a verb first in the sentence reads no word before it",
       "know = зна/4а/0/а1\nit = это/33/4\n. = ./!!", "знают это ."},
      {"re before a verb", "He = он/33/1 .forms:1\nre extra:1 = ре/66\nwrites = -пи/4а/\\ /б1\n. = ./!!",
       "он повторно пишет ."},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(c.notation), c.russian);
  }
}

// "put" is spelt alike in the present and the past, so it arrives with two readings. After a
// singular noun a present would need the English -s, which leaves only the past.
TEST_F(RussianVerbFormsTest, PresentOrPastAfterASingularNounSubjectIsPast) {
  Render("The = */77\nman = человек/33/1/а1 .forms:1\nput = клад/4а/0/а1 | put = положи/4а/4/а1\n"
         ". = ./!!");
  // The present reading must be removed from the word, not merely passed over when the text is
  // written. The article is word 1 although it writes nothing, so the verb is word 3.
  EXPECT_EQ(Words().Word(3).reading_count, 1);
  EXPECT_EQ(SentenceText(), "человек положил .");
  // A plural subject keeps both.
  Render("Men = люди/33/2/а1 .forms:1\nput = клад/4а/0/а1 | put = полож/4а/4/а1\n. = ./!!");
  // "Men put" can be either tense, so nothing may be dropped here.
  EXPECT_EQ(Words().Word(2).reading_count, 2);
}

// The last two digits decide: 11 to 14 do not follow the rule for a final 1, 2, 3 or 4, and 111
// ends in 11 and is treated the same way.
TEST_F(RussianVerbFormsTest, NumeralAgreementSkipsElevenToFourteen) {
  const char* numerals[] = {"11", "12", "13", "14", "111"};
  for (const char* n : numerals) {
    SCOPED_TRACE(n);
    Build(std::string(n) + " = " + n + "/01\npens extra:б2 = руч/33/2/д1 .attr:3\n. = ./!!");
    SynthesisWalk walk;
    // The walk has to stand on the numeral; the noun it governs is the next word.
    walk.word = 1;
    walk.grammar_case = 2;
    walk.numeral_case = 4;
    RenderNumeralAgreement(walk);
    // Both the case and the noun's own class "д1" have to survive: the extra class "б2" is offered
    // on the word but must not be taken.
    EXPECT_EQ(walk.grammar_case, 2);
    EXPECT_EQ(Words().FirstReading(2).variant(1).ending_class.view(), Cp("д1"));
  }
  // 22 ends in 2 but not in 12, so the noun leaves its plural form for the one it has after two,
  // three and four.
  Build("22 = 22/01\npens extra:б2 = руч/33/2/д1 .attr:3\n. = ./!!");
  SynthesisWalk walk;
  walk.word = 1;
  walk.grammar_case = 2;
  walk.numeral_case = 1;
  RenderNumeralAgreement(walk);
  // The noun now declines by the class given as extra. Its mark and attribute have traded values,
  // 2 and 3 becoming 3 and 2, so it counts as a feminine singular while the plural stays on record
  // in the attribute.
  EXPECT_EQ(Words().FirstReading(2).variant(1).ending_class.view(), Cp("б2"));
  EXPECT_EQ(Words().FirstReading(2).variant(1).mark.view(), "3");
  EXPECT_EQ(Words().FirstReading(2).variant(1).attribute.view(), "2");
}

TEST_F(RussianVerbFormsTest, AdjectiveAfterAVerbAgreesWithTheSubject) {
  Build("She = она/33/3 .forms:1\nseems = кажется/4а\nhappy = счастлив/22/\\ /л2\n. = ./!!");
  // The sub-index '3' is the feminine row, matching the mark of "she". The instrumental is the
  // fifth cell: счастлив + ой.
  ParadigmTestTable()
      .Add("22", "л2", '3', {"ая", "ой", "ой", "ую", "ой", "ой"})
      .Install();
  SynthesisWalk walk;
  RenderOneOf(walk);
  // The subject gives the gender; after "seem" the case is the
  // instrumental.
  EXPECT_EQ(SentenceText(), "она кажется счастливой .");
}


TEST_F(RussianVerbFormsTest, ParticipleAfterItsNounAgreesWithIt) {
  // A present active participle the walk left undecided takes the case and
  // gender of the noun before it: "женщина, читающая ...".
  Build("woman = женщин/33/3/б2 .forms:1\n, = ,/**\nreading = чита/20/i/а1\n. = ./!!");
  // RenderOneOf is given no word number: it looks through the sentence for undecided words itself.
  SynthesisWalk walk;
  RenderOneOf(walk);
  EXPECT_EQ(SentenceText(), "женщин , читающая .");
  // The form pair records the case that was chosen, here the nominative of the noun before the
  // comma. The text comes from the third plural ending "ют": it loses its т, and "щая" is added to
  // чита + ю.
  EXPECT_EQ(Words().FirstReading(3).variant(1).form_pairs[0].form, '1');

  // The object after "saw" stands in the accusative, and the participle must copy that from the
  // noun. The "+" adds a second variant to "saw", not a second word, so "reading" is word 5.
  Build("I = я/33/5\nsaw = ви/4а/2 + */11/4\nthe = */77\nman class:o = человек/33/1 .forms:4\n"
        "reading = чита/20/i/а1\n. = ./!!");
  RenderOneOf(walk);
  // The recorded form is checked and not the text, because a masculine accusative participle can
  // be spelt like the nominative: BuildParticipleEnding falls back to the first column for rows 1
  // and 2 unless the class mark is "o".
  EXPECT_EQ(Words().FirstReading(5).variant(1).form_pairs[0].form, '4');
}

// "be" takes its form from its own English form and subject: the present
// writes nothing, "was" and "were" the past of their subject, "was" without
// a subject the neuter; a reflexive verb after the present of "be" is the
// present passive; a short participle (mark "*") takes the past-like
// columns 4..7 by its subject, and the neuter where its clause has none.
TEST_F(RussianVerbFormsTest, BeAndThePassive) {
  // "have been" and "had been" carry the same Russian side, б/45/4/дб, so only the English
  // spelling can tell читаю from читал. Likewise "have" as code 46 is the auxiliary and makes
  // прочита past (прочитали), while the full verb име leaves it present (прочитаем). For the
  // passive, стро takes "ится" from column 3 after "is" and "ился" from column 4 after "was", and
  // "be" itself then writes nothing; before a short participle "was" is written, as in "был
  // построен".
  const FormCase cases[] = {
      {"the present of be writes nothing",
       "He = он/33/1 .forms:1\nis = б/45/1/дб | is = */4а/0\na = */77\n"
       "student = студент/33/1 .forms:1\n. = ./!!",
       "он студент ."},
      {"am writes nothing", "I = я/33/5\nam = б/45/5/дб\nhere = здесь/66\n. = ./!!", "я здесь ."},
      {"was is the past of its subject",
       "He = он/33/1 .forms:1\nwas = б/45/3/дб | was = б/4а/2/дб\nthere = там/66\n. = ./!!",
       "он был там ."},
      {"were", "She = она/33/3 .forms:1\nwere = б/45/4/дб\nthere = там/66\n. = ./!!",
       "она была там ."},
      {"be after a modal is the infinitive",
       "It = оно/33/4 .forms:1\ncan = мо/47/0/к6\nbe = б/45/0/дб\nthere = там/66\n. = ./!!",
       "оно может быть там ."},
      {"was without a subject is neuter", "was = б/4а/2/дб\nlate = поздно/66\n. = ./!!",
       "было поздно ."},
      {"was with a subject after it",
       "there = */99\nwas = б/4а/2/дб\na = */77\nwork = работ/33/3/б1 .forms:1\n. = ./!!",
       "была работ ."},
      {"a reflexive verb after is is present",
       "house = дом/33/1 .forms:1\nis = б/45/1/дб\nbuilt = стро/4б/2/а2\n. = ./!!",
       "дом строится ."},
      {"was before a reflexive verb writes nothing: the verb is the past passive",
       "house = дом/33/1 .forms:1\nwas = б/45/3/дб\nbuilt = стро/4б/2/а2\n. = ./!!",
       "дом строился ."},
      {"so does were, behind an adverb",
       "works = работ/33/2 .forms:1\nsoon = скоро/66\nwere = б/45/4/дб\nbuilt = стро/4б/2/а2\n"
       ". = ./!!",
       "работ скоро строились ."},
      {"was before an adverb and a reflexive verb",
       "house = дом/33/1 .forms:1\nwas = б/45/3/дб\nnot = не/66\nbuilt = стро/4б/2/а2\n. = ./!!",
       "дом не строился ."},
      {"a reflexive past form without be stays past",
       "house = дом/33/1 .forms:1\nbuilt = стро/4б/2/а2\n. = ./!!", "дом строился ."},
      {"a short participle by its subject",
       "house = дом/33/1 .forms:1\nwas = б/4а/2/дб\nbuilt = постро/25/*/а2\n. = ./!!",
       "дом был построен ."},
      {"a feminine subject", "work = работ/33/3 .forms:1\nwas = б/4а/2/дб\nbuilt = постро/25/*/а2\n. = ./!!",
       "работ была построена ."},
      {"a plural subject", "houses = дома/33/2 .forms:1\nwere = б/4а/2/дб\nbuilt = постро/25/*/а2\n. = ./!!",
       "дома были построены ."},
      {"a short participle without a subject is neuter",
       "was = б/4а/2/дб\nbuilt = постро/25/*/а2\n. = ./!!", "было построено ."},
      {"a short adjective without a subject is neuter",
       "is = б/45/1/дб\nready = готов/25/\\ /л2\n. = ./!!", "готово ."},
      {"a short adjective with its subject",
       "She = она/33/3 .forms:1\nis = б/45/1/дб\nready = готов/25/\\ /л2\n, = ,/**\n"
       "was = б/4а/2/дб\nlate = поздно/66\n. = ./!!",
       "она готова , было поздно ."},
      // The "be" of a progressive writes nothing; the "-ing" form takes the
      // past after a past "be", the present after any other.
      {"was before an -ing form writes nothing: the verb is the past",
       "She = она/33/3 .forms:1\nwas = б/45/3/дб | was = б/4а/2/дб\nreading = чита/4а/1/а1\n"
       ". = ./!!",
       "она читала ."},
      {"so does were, behind not",
       "They = они/33/2 .forms:1\nwere = б/45/4/дб\nnot = не/66\nreading = чита/4а/1/а1\n"
       ". = ./!!",
       "они не читали ."},
      {"have been before an -ing form: the present",
       "I = я/33/5\nhave\\ been = б/45/4/дб\nreading = чита/4а/1/а1\n. = ./!!", "я читаю ."},
      {"had been: the past",
       "He = он/33/1 .forms:1\nhad\\ been = б/45/4/дб\nreading = чита/4а/1/а1\n. = ./!!",
       "он читал ."},
      // After the perfect's "have" a participle that reads like its base
      // form is the past.
      {"a base form after the perfect's have is the past",
       "We = мы/33/6\nhave = */46/0\nread = прочита/4а/3/а1\n. = ./!!", "мы прочитали ."},
      {"behind not", "I = я/33/5\nhave = */46/0\nnot = не/66\nread = прочита/4а/3/а1\n. = ./!!",
       "я не прочитал ."},
      {"after the verb have it stays the present",
       "We = мы/33/6\nhave = име/4а/0/а1\nread = прочита/4а/3/а1\n. = ./!!",
       "мы имеем прочитаем ."},
  };
  // Render rebuilds the whole sentence for each case, so the order of the cases does not matter.
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Render(c.notation), c.russian);
  }
}

// Adjectives the walk left undecided agree with the word before them.
TEST_F(RussianVerbFormsTest, AdjectiveAfterOneOfNothingThoseAndAre) {
  ParadigmTestTable table;
  // Here the sub-index separates the rows of one paradigm: 1 masculine, 2 plural, 3 feminine, 4
  // neuter, the same numbers as the noun marks. The six columns are the cases from nominative to
  // prepositional.
  table.Add("22", "а1", '1', {"ый", "ого", "ому", "ого", "ым", "ом"})
      .Add("22", "а1", '2', {"ые", "ых", "ым", "ых", "ыми", "ых"})
      .Add("22", "а1", '3', {"ая", "ой", "ой", "ую", "ой", "ой"})
      .Add("22", "а1", '4', {"ое", "ого", "ому", "ое", "ым", "ом"})
      .Install();
  // The word before the adjective supplies both coordinates. "One of" asks for row 2, column 2
  // (нов + ых) although its own mark is 1; "nothing" for row 4, column 2 (нового); "are" for row
  // 2, column 1 (новые). A plain noun passes on its own mark and case: 3 with form 4 gives новую.
  const FormCase cases[] = {
      {"one of: genitive plural", "one\\ of = один\\ из/33/1 .forms:1\nnew = нов/22/\\ /а1\n. = ./!!",
       "один из новых ."},
      {"none of", "none\\ of = ни\\ один\\ из/33/1 .forms:1\nnew = нов/22/\\ /а1\n. = ./!!",
       "ни один из новых ."},
      {"nothing: genitive neuter", "nothing = ничего/33/4\nnew = нов/22/\\ /а1\n. = ./!!",
       "ничего нового ."},
      {"those: plural in its case", "I = я/33/5\nsaw = ви/4а/2\nthose = т/33/2 .forms:2\n"
                                    "new = нов/22/\\ /а1\n. = ./!!",
       "я ви т новых ."},
      {"are: nominative plural", "You = вы/33/8\nare = */45/2\nnew = нов/22/\\ /а1\n. = ./!!",
       "вы новые ."},
      {"a noun: its case and gender", "I = я/33/5\nsaw = ви/4а/2\nwork = работ/33/3 .forms:4\n"
                                      "new = нов/22/\\ /а1\n. = ./!!",
       "я ви работ новую ."},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.notation);
    SynthesisWalk walk;
    RenderOneOf(walk);
    EXPECT_EQ(SentenceText(), c.russian);
  }
}

// A participle followed by a plural "be" or "have" is that verb's plural
// subject; otherwise it takes its antecedent's case and gender.
TEST_F(RussianVerbFormsTest, RelativeWordBeforeAPluralVerbIsPluralNominative) {
  // The noun before the participle is feminine accusative in all four sentences, so only the
  // following verb changes the result: читающие is the plural nominative, читающую the agreement
  // with the noun.
  struct {
    const char* verb;
    const char* participle;
  } cases[] = {
      {"are = */45/2", "читающие"},
      {"were\\ not = б/45/4/дб", "читающие"},
      {"have\\ been = */45/4", "читающие"},
      {"saw = ви/4а/2", "читающую"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.verb);
    // The participle is word 5 and the verb under test word 6. The noun has to keep form 4: with a
    // nominative noun the agreeing form would no longer show the accusative that the last case
    // expects.
    Build(std::string("I = я/33/5\nsaw = ви/4а/2\nthe = */77\nwoman class:o = женщин/33/3 .forms:4\n"
                      "reading = чита/20/i/а1\n") +
          c.verb + "\n. = ./!!");
    SynthesisWalk walk;
    // The arguments are the participle's word number and its variant, counted from 1. Unlike
    // RenderOneOf, this call works on the word it is told.
    RenderRelativeClause(5, 1, walk);
    // The model holds its text in code page 1251, so it is converted before being compared with
    // the UTF-8 literals of the test.
    EXPECT_EQ(Utf8(Words().FirstReading(5).variant(1).translation.view()), c.participle);
  }
}

// A participle with no noun before it to agree with (an -ing word after
// its adjective, as a subject) still gets a whole form: the masculine
// nominative, or the case of a preposition before its group.
TEST_F(RussianVerbFormsTest, AParticipleWithNoNounBeforeItIsAWholeWord) {
  // Both sentences open with an adjective, which offers no noun to copy from. The fallback is row
  // 1, column 1 of the participle endings: записыва + ю + щий. Without it the bare stem would be
  // left in the sentence.
  struct {
    const char* sentence;
    const char* participle;
  } cases[] = {
      {"illegal = незаконн/22/\\ /а1\nlogging = записыва/20/i/а1\ndecreased = уменьшил/4а/4\n. = ./!!",
       "записывающий"},
      {"quick = быстр/22/\\ /а1\nreading = чита/20/i/а1\nhelps = помога/4а\n. = ./!!", "читающий"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    SynthesisWalk walk;
    // Finds the participle by its code, 20, so that a sentence with one more word in front of it
    // can be added to the table without a word number of its own.
    int word = Words().FirstReading(2).ReadVariant(1).code.view() == "20" ? 2 : 3;
    RenderRelativeClause(word, 1, walk);
    EXPECT_EQ(Utf8(Words().FirstReading(word).variant(1).translation.view()), c.participle);
  }
}

}  // namespace
}  // namespace vesk
