/*
 * Checks the Russian synthesis at two levels: whole sentences written in the word-table notation,
 * and direct calls to the helpers that choose pronoun and preposition forms. Sentence tests go
 * through Synthesize, which builds the table, runs a stretch of the pass table and returns the
 * words written; some then look into the table it leaves behind for dropped readings, case digits
 * or marks. Direct tests call Build first and then one helper on a numbered word. The endings come
 * from one small set of paradigms, so an expected text depends both on the rules and on those
 * rows.
 */
#include "core/en_ru/synthesis/russian_synthesis.h"

#include <gtest/gtest.h>

#include <string>

#include "core/en_ru/passes.h"
#include "core/en_ru/synthesis/paradigm_test_table.h"
#include "core/en_ru/shared/russian_word_forms.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/testing/sentence_table.h"

namespace vesk {
namespace {

// The paradigms the sentences below use, as the starter data lays them out.
void InstallParadigms() {
  // Each row gives a part-of-speech code, an ending class, a gender-number row ('0' where there is
  // none) and the endings in order; for nouns and adjectives the order is cases 1 to 6. An ending
  // is joined to the stem as it stands, and "-" adds nothing: руч with the second ending of б3
  // gives ручки, женщин with the second of д2 stays женщин. Singular and plural are separate
  // classes, which is why a plural noun in the sentences carries its singular class as its extra
  // code. The chain has to end in Install.
  ParadigmTestTable()
      // Nouns: стол, работа/женщина, история/армия, ручка (stem руч), мне.
      .Add("33", "а1", '0', {"-", "а", "у", "-", "ом", "е"})
      .Add("33", "а2", '0', {"-", "а", "у", "а", "ом", "е"})
      .Add("33", "б1", '0', {"а", "ы", "е", "у", "ой", "е"})
      .Add("33", "б2", '0', {"а", "и", "е", "у", "ой", "е"})
      .Add("33", "б3", '0', {"ка", "ки", "ке", "ку", "кой", "ке"})
      .Add("33", "б4", '0', {"еня", "еня", "не", "еня", "ной", "не"})
      .Add("33", "б6", '0', {"ия", "ии", "ии", "ию", "ией", "ии"})
      .Add("33", "д1", '0', {"ки", "ек", "кам", "ки", "ками", "ках"})
      .Add("33", "д2", '0', {"ы", "-", "ам", "-", "ами", "ах"})
      .Add("33", "б5", '0', {"ь", "и", "и", "ь", "ью", "и"})
      .Add("33", "г2", '0', {"ы", "ов", "ам", "ов", "ами", "ах"})
      .Add("33", "ж5", '0', {"а", "ов", "ам", "а", "ами", "ах"})
      .Add("33", "ж6", '0', {"и", "ей", "ям", "ей", "ями", "ях"})
      // Adjectives and the numeral words two to four.
      .Add("22", "а1", '1', {"ый", "ого", "ому", "ого", "ым", "ом"})
      .Add("22", "а1", '2', {"ые", "ых", "ым", "ых", "ыми", "ых"})
      .Add("22", "а1", '3', {"ая", "ой", "ой", "ую", "ой", "ой"})
      .Add("22", "а1", '4', {"ое", "ого", "ому", "ое", "ым", "ом"})
      .Add("22", "а2", '1', {"ой", "ого", "ому", "ого", "ым", "ом"})
      .Add("22", "а2", '2', {"ые", "ых", "ым", "ых", "ыми", "ых"})
      .Add("22", "а2", '3', {"ая", "ой", "ой", "ую", "ой", "ой"})
      .Add("22", "а2", '4', {"ое", "ого", "ому", "ое", "ым", "ом"})
      .Add("22", "и1", '2', {"и", "их", "им", "их", "ими", "их"})
      .Add("22", "и1", '3', {"а", "ой", "ой", "у", "ой", "ой"})
      .Add("22", "и1", '4', {"о", "ого", "ому", "о", "им", "ом"})
      .Add("22", "и7", '1', {"ин", "ного", "ному", "ного", "ним", "ном"})
      .Add("22", "и7", '3', {"на", "ной", "ной", "ну", "ной", "ной"})
      .Add("22", "к4", '1', {"е", "ех", "ем", "ех", "ьмя", "ех"})
      .Add("22", "к4", '3', {"е", "ех", "ем", "е", "ьмя", "ех"})
      .Add("22", "к2", '1', {"а", "ух", "ум", "а", "умя", "ух"})
      .Add("22", "к2", '2', {"а", "ух", "ум", "а", "умя", "ух"})
      .Add("22", "к2", '3', {"е", "ух", "ум", "е", "умя", "ух"})
      .Add("22", "к2", '4', {"а", "ух", "ум", "а", "умя", "ух"})
      // Verbs: 1 infinitive, 2 3rd plural, 3 3rd singular, 4-7 past,
      // 8 1st singular, 9 1st plural, 10 2nd singular, 11 2nd plural.
      .Add("4а", "а1", '0', {"ть", "ют", "ет", "л", "ли", "ла", "ло", "ю", "ем", "ешь", "ете"})
      .Add("4а", "а2", '0', {"ить", "ят", "ит", "ил", "или", "ила", "ило", "ю", "им", "ишь", "ите"})
      .Add("4а", "а6", '0',
           {"деть", "дят", "дит", "дел", "дели", "дела", "дело", "жу", "дим", "дишь", "дите"})
      .Add("4а", "б2", '0', {"ть", "вут", "вет", "л", "ли", "ла", "ло", "ву", "вем", "вешь", "вете"})
      .Add("4а", "г2", '0',
           {"йти", "дут", "дет", "шел", "шли", "шла", "шло", "ду", "дем", "дешь", "дете"})
      .Add("4а", "и1", '0',
           {"ить", "ят", "ит", "ил", "или", "ила", "ило", "лю", "им", "ишь", "ите"})
      // Built verb forms: 3 the imperative.
      .Add("40", "в5", '0', {"-", "-", "ойте", "ыт"})
      // Modals: 1 masculine, 2 plural, 3 feminine, 4 neuter, 5-8 persons.
      .Add("47", "е1", '0', {"ен", "ны", "на", "но", "ен", "ны", "ен", "ны"})
      .Add("47", "к6", '0', {"жет", "гут", "жет", "жет", "гу", "жем", "жешь", "жете"})
      .Install();
}

// The tests share the one set of paradigms named here, so changing an ending for one sentence can
// change the result of another. A class that is absent from the set leaves its word as a bare
// stem.
class RussianSynthesisTest : public ParadigmModelTest<InstallParadigms> {
 protected:
  // Builds the sentence, runs the pass and answers the words it writes.
  static std::string Synthesize(const std::string& notation) {
    // The two names mark the stretch of the pass table to run, so the steps around
    // SynthesizeRussian take part as well and the expected texts are those of the whole stretch.
    // The word table still holds the sentence afterwards, and several tests read it through
    // Words().
    return SentenceAfter(notation, [] { RunEnglishPasses("noun readings first", "dictionary forms"); });
  }
};

// A sentence in the notation of the homonym resolution's output, and the
// words the synthesis writes for it.
using SentenceCase = harness::NamedSentenceCase;

// Whole sentences as the homonym resolution hands them over: stems, ending
// classes, marks, and the case marker a governing verb carries.
TEST_F(RussianSynthesisTest, SentencesGetWordFormsAgreementAndPrepositions) {
  // A numeral decides both the case and which class is used. With an accusative verb, 2 takes the
  // extra class б3 in case 2 (руч + ки), 5 takes the noun's own plural class д1 in case 2 (руч +
  // ек), and 21 takes б3 in the verb's case 4 (руч + ку). 11 ends in 1 but behaves like 5. After
  // с, which asks for case 5, 2 and 5 both give д1 in that case (руч + ками), while 21 stays
  // singular (руч + кой).
  const SentenceCase cases[] = {
      {"prepositional case and adjective agreement",
       "He = он/33/1\nlives = жи/4а/\\ /б2\nin = в/11/6\na = */77\nnew = нов/22/\\ /а1\n"
       "house = дом/33/1/а1\n. = ./!!",
       "он живет в новом доме ."},
      {"accusative of an animate feminine noun",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\na = */77\nyoung = молод/22/\\ /а2\n"
       "woman class:o = женщин/33/3/б1\n. = ./!!",
       "я видел молодую женщину ."},
      {"a participle before its noun agrees like an adjective",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\na = */77\nreading = чита/20/i/а1\n"
       "woman class:o = женщин/33/3/б1\n. = ./!!",
       "я видел читающую женщину ."},
      {"animate masculine accusative is the genitive",
       "She = она/33/3\nsaw = ви/4а/2/а6 + */11/4\na = */77\nnew = нов/22/\\ /а1\n"
       "student class:o = студент/33/1/а2\n. = ./!!",
       "она видела нового студента ."},
      {"inanimate masculine accusative is the nominative",
       "They = они/33/2\nbought = куп/4а/4/и1 + */11/4\na = */77\nnew = нов/22/\\ /а1\n"
       "house = дом/33/1/а1\n. = ./!!",
       "они купили новый дом ."},
      {"2 governs the genitive singular",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\n2 = 2/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил 2 ручки ."},
      {"5 governs the genitive plural",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\n5 = 5/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил 5 ручек ."},
      {"21 takes the singular in the verb's case",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\n21 = 21/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил 21 ручку ."},
      {"11 is no one",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\n11 = 11/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил 11 ручек ."},
      {"two before a feminine noun",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\ntwo = дв/22/\\ /к2\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил две ручки ."},
      {"two before a masculine noun",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\ntwo = дв/22/\\ /к2\n"
       "houses extra:а1 = дом/33/2/ж5 .attr:1\n. = ./!!",
       "он купил два дома ."},
      {"two new houses: the adjective in the genitive plural",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\ntwo = дв/22/\\ /к2\n"
       "new = нов/22/\\ /а1\nhouses extra:а1 = дом/33/2/ж5 .attr:1\n. = ./!!",
       "он купил два новых дома ."},
      {"2 in the instrumental: the plural in the numeral's case",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\n2 = 2/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он пришел с 2 ручками ."},
      {"two in the instrumental",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\ntwo = дв/22/\\ /к2\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он пришел с двумя ручками ."},
      {"21 in the instrumental: the singular in the numeral's case",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\n21 = 21/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он пришел с 21 ручкой ."},
      {"5 in the instrumental",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\n5 = 5/01\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он пришел с 5 ручками ."},
      {"two animate nouns in the accusative",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\ntwo = дв/22/\\ /к2\n"
       "women class:o extra:б1 = женщин/33/2/д2 .attr:3\n. = ./!!",
       "я видел двух женщин ."},
      {"one before an animate feminine noun",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\none = од/22/\\ /и7\n"
       "woman class:o = женщин/33/3/б1\n. = ./!!",
       "я видел одну женщину ."},
      {"one before an animate masculine noun",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\none = од/22/\\ /и7\n"
       "student class:o = студент/33/1/а2\n. = ./!!",
       "я видел одного студента ."},
      {"a numeral's construction ends at its noun",
       "Four = четыр/22/\\ /к4\nwomen class:o extra:б1 = женщин/33/2/д2 .attr:3\nand = и/55\n"
       "one = од/22/\\ /и7\nman class:o = человек/33/1/а2\ncame = при/4а/4/г2\n. = ./!!",
       "четыре женщины и один человек пришел ."},
      {"a numeral subject in the nominative is plural",
       "Two = дв/22/\\ /к2\nwomen class:o extra:б1 = женщин/33/2/д2 .attr:3\n"
       "came = при/4а/4/г2\n. = ./!!",
       "две женщины пришли ."},
      {"so is a number",
       "5 = 5/01\nstudents class:o extra:а2 = студент/33/2/г2\ncame = при/4а/4/г2\n. = ./!!",
       "5 студентов пришли ."},
      {"об before a vowel",
       "He = он/33/1\nspoke = говор/4а/2/а2\nabout = о/11/6 | about = об/11/6\nthe = */77\n"
       "army = арм/33/3/б6\n. = ./!!",
       "он говорил об армии ."},
      {"о before a consonant",
       "He = он/33/1\nspoke = говор/4а/2/а2\nabout = об/11/6 | about = о/11/6\nthe = */77\n"
       "book = книг/33/3/б2\n. = ./!!",
       "он говорил о книге ."},
      {"со before мной",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\nme = м/33/5/б4\n. = ./!!",
       "он пришел со мной ."},
      {"обо before мне",
       "He = он/33/1\nspoke = говор/4а/2/а2\nabout = о/11/6\nme = м/33/5/б4\n. = ./!!",
       "он говорил обо мне ."},
      {"a noun after more is genitive",
       "He = он/33/1\nbought = куп/4а/4/и1 + */11/4\nmore = больше/66\n"
       "pens extra:б3 = руч/33/2/д1 .attr:3\n. = ./!!",
       "он купил больше ручек ."},
      {"present tense from a plural subject",
       "They = они/33/2\nlive = жи/4а/0/б2\nhere = здесь/66\n. = ./!!", "они живут здесь ."},
      {"first person singular, and did not gives the past",
       "I = я/33/5\ndid\\ not = не/48/2\nknow = зна/4а/0/а1\n. = ./!!", "я не знал ."},
      {"do not keeps the present",
       "I = я/33/5\ndo\\ not = не/48/0\nknow = зна/4а/0/а1\n. = ./!!", "я не знаю ."},
      {"a modal takes its subject's person and the verb after it the infinitive",
       "I = я/33/5\ncan = мо/47/0/к6\nknow = зна/4а/0/а1\n. = ./!!", "я могу знать ."},
      {"a verb after чтобы is an infinitive",
       "He = он/33/1\ncame = при/4а/4/г2\nto = чтобы/51\nknow = зна/4а/0/а1\n. = ./!!",
       "он пришел чтобы знать ."},
      {"open the door: no word before the verb",
       "@1 Open extra:в5 = откр/40/3 + */11/4\nthe = */77\ndoor = двер/33/3/б5\n. = ./!!",
       "откройте дверь ."},
  };
  // The masculine and plural adjective rows hold only the animate ending in the accusative, so an
  // inanimate noun must get the nominative one: нов + ого for студента, but нов + ый for дом. The
  // class:o on a noun is what marks it as animate here. The verb's number follows the same care:
  // две женщины gives пришли, yet after "и один человек" the verb is пришел, because the numeral's
  // effect stops at its own noun.
  harness::RunSentenceTable(std::span<const SentenceCase>(cases), Synthesize);
}

// The object pronouns decline; right after a preposition they take the
// forms with н, and о stays о before them.
TEST_F(RussianSynthesisTest, ObjectPronounsDeclineAndTakeTheirNFormsAfterAPreposition) {
  // Two neighbours decide the form. A preposition directly before the pronoun gives its case and
  // the н, as с with case 5 turns его into ним; a verb gives the case without н. A noun directly
  // after "her" makes it a possessive, so ее stays unchanged and the preposition's case passes on
  // to книгой. The preposition has to be matched to the declined form: judged by the stem оно it
  // would become об.
  const SentenceCase cases[] = {
      {"с ним",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\nhim = его/33/1\n. = ./!!",
       "он пришел с ним ."},
      {"для неё",
       "He = он/33/1\ncame = при/4а/4/г2\nfor = для/11/2\nher = ее/33/3\n. = ./!!",
       "он пришел для неё ."},
      {"на них",
       "He = он/33/1\ncame = при/4а/4/г2\nat = на/11/4\nthem = их/33/2\n. = ./!!",
       "он пришел на них ."},
      {"о нём, not об оно",
       "He = он/33/1\nspoke = говор/4а/2/а2\nabout = об/11/6 | about = о/11/6\n"
       "it = оно/33/4\n. = ./!!",
       "он говорил о нём ."},
      {"к нему",
       "He = он/33/1\ncame = при/4а/4/г2\nto = к/11/3\nhim = его/33/1\n. = ./!!",
       "он пришел к нему ."},
      {"an object after a verb has no н",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\nit = оно/33/4\n. = ./!!", "я видел его ."},
      {"her before a noun is the possessive and keeps its text",
       "He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\nher = ее/33/3\n"
       "book = книг/33/3/б2\n. = ./!!",
       "он пришел с ее книгой ."},
      {"a subject it stays оно",
       "It = оно/33/4\ncame = при/4а/4/г2\n. = ./!!", "оно пришло ."},
  };
  // In the last case the pronoun is the subject, so it keeps its text and the verb agrees with it:
  // the neuter past is the seventh ending of г2, при + шло, although the word came in with mark 4,
  // the masculine.
  harness::RunSentenceTable(std::span<const SentenceCase>(cases), Synthesize);
}

// "this" and "these" with no noun after them are the pronouns это, эти in
// their group's case; before a noun they agree with it.
TEST_F(RussianSynthesisTest, DemonstrativesWithoutANounStandForOne) {
  // "this" and "these" have the same stem, code and class here, so only the English word can tell
  // singular from plural when no noun follows. "this" then uses the neuter row, эт + ом in case 6.
  // "these" uses the plural row and, in the accusative, the inanimate ending, эт + и and not эт +
  // их. With a noun after it the row comes from that noun: книг is feminine, giving эт + у.
  const SentenceCase cases[] = {
      {"об этом",
       "He = он/33/1\nspoke = говор/4а/2/а2\nabout = о/11/6 | about = об/11/6\n"
       "this = эт/22/\\ /и1\n. = ./!!",
       "он говорил об этом ."},
      {"эти as an object",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\nthese = эт/22/\\ /и1\n. = ./!!",
       "я видел эти ."},
      {"before a noun the demonstrative agrees",
       "I = я/33/5\nsaw = ви/4а/2/а6 + */11/4\nthis = эт/22/\\ /и1\n"
       "book = книг/33/3/б2\n. = ./!!",
       "я видел эту книгу ."},
  };
  harness::RunSentenceTable(std::span<const SentenceCase>(cases), Synthesize);
}

// The function is keyed by the English word and needs no sentence. The pairs differ in the last
// argument, which switches between the plain form and the one with н.
TEST_F(RussianSynthesisTest, PersonalPronounFormsByCase) {
  EXPECT_EQ(Utf8(PersonalPronounForm("him", 3, false)), "ему");
  EXPECT_EQ(Utf8(PersonalPronounForm("him", 5, true)), "ним");
  // "it" shares its accusative with "him", so a neuter object reads его.
  EXPECT_EQ(Utf8(PersonalPronounForm("it", 4, false)), "его");
  EXPECT_EQ(Utf8(PersonalPronounForm("it", 6, true)), "нём");
  EXPECT_EQ(Utf8(PersonalPronounForm("her", 2, true)), "неё");
  EXPECT_EQ(Utf8(PersonalPronounForm("her", 5, false)), "ей");
  EXPECT_EQ(Utf8(PersonalPronounForm("them", 5, true)), "ними");
  EXPECT_EQ(Utf8(PersonalPronounForm("them", 4, false)), "их");
  // The nominative and other words keep their text.
  EXPECT_EQ(PersonalPronounForm("him", 1, true), "");
  // "me" is declined through its paradigm and not through this function: the stem м with class б4
  // gives мной in case 5 and мне in case 6. The empty answer tells the caller to leave the word to
  // that route.
  EXPECT_EQ(PersonalPronounForm("me", 3, true), "");
}

// The two readings of "work" differ in length: a noun alone, and an adjective with a noun. Both
// must end up in case 5 from с, since the second may be offered as an alternative.
TEST_F(RussianSynthesisTest, NounReadingsAllTakeTheCase) {
  // Every reading's noun takes the case, and the case digit is written.
  EXPECT_EQ(Synthesize("He = он/33/1\ncame = при/4а/4/г2\nwith = с/11/5\n"
                       "work = работ/33/3/б1 | work = хорош/22/\\ /а1 + работ/33/3/б1\n. = ./!!"),
            "он пришел с работой .");
  // Words are numbered from 1, so "work" is word 4, and next leads from its first reading to the
  // second.
  const Reading& second = *Words().Word(4).first->next;
  EXPECT_EQ(Utf8(second.variant(2).translation.view()), "работой");
  // The adjective inside the second reading agrees with its own noun: feminine row, case 5, ой.
  // The ending is added without any spelling adjustment, hence хорошой.
  EXPECT_EQ(Utf8(second.variant(1).translation.view()), "хорошой");
  // The case is also recorded in the variant as a digit character, so it is compared with '5' and
  // not with the number 5.
  EXPECT_EQ(Words().FirstReading(4).variant(1).form_pairs[0].form, '5');
}

struct PrepositionCase {
  const char* preposition;  // readings of the preposition
  const char* next;         // the stem after it
  // Expected text of the first reading after the choice; how many readings remain is not checked.
  const char* form;
};

// ChoosePrepositionForm is called directly here, so the result depends only on the preposition's
// readings and the letters of the next stem.
TEST_F(RussianSynthesisTest, PrepositionFormsByTheNextWord) {
  // The pairs fix the borders of the rule: с becomes со before сл but stays before са, and a lone
  // с after it is not enough. A ready о reading is used if there is one (к | ко before мног),
  // otherwise о is appended (к before дн). Before a plain consonant a ko reading is dropped again.
  // об needs a reading of its own: о alone stays о even before арм, and ябл, though it starts with
  // a vowel letter, takes о.
  const PrepositionCase cases[] = {
      {"к/11/3", "дн", "ко"},          {"к/11/3", "дом", "к"},
      {"с/11/5", "сл", "со"},          {"с/11/5", "са", "с"},
      {"с/11/5", "вс", "со"},          {"с/11/5", "шт", "со"},
      {"с/11/5", "с", "с"},            {"в/11/6", "втор", "во"},
      {"в/11/6", "дом", "в"},          {"о/11/6 | об/11/6", "окн", "об"},
      {"об/11/6 | о/11/6", "ябл", "о"}, {"о/11/6", "арм", "о"},
      {"ко/11/3 | к/11/3", "дом", "к"}, {"к/11/3 | ко/11/3", "мног", "ко"},
  };
  for (const PrepositionCase& c : cases) {
    SCOPED_TRACE(std::string(c.preposition) + " " + c.next);
    std::string readings = c.preposition;
    std::string line;
    // The notation wants the source word repeated for each reading, so "о/11/6 | об/11/6" has to
    // become "p = о/11/6 | p = об/11/6". The loop leaves through the break at the last reading,
    // where no further bar is found.
    for (size_t start = 0; start <= readings.size();) {
      size_t bar = readings.find(" | ", start);
      std::string one = readings.substr(start, bar == std::string::npos ? std::string::npos
                                                                        : bar - start);
      line += (line.empty() ? "p = " : " | p = ") + one;
      if (bar == std::string::npos) break;
      // Skips the three bytes of " | ", so that the next reading starts without a blank.
      start = bar + 3;
    }
    Build(line + "\nx = " + c.next + "/33/1\n. = ./!!");
    // The last argument is the text of the first reading as built, so with "ко/11/3 | к/11/3" the
    // function is told ко, and with "об/11/6 | о/11/6" it is told об. The outcome must not depend
    // on which alternative comes first.
    ChoosePrepositionForm(1, 1, Cp(c.next),
                          VariantText(1, 1, Words().FirstReading(1)).view());
    EXPECT_EQ(Utf8(Words().FirstReading(1).variant(1).translation.view()), c.form);
  }
}

// A true answer means the preposition is settled, whether or not its text changed; false leaves
// the о form to the caller. Each block builds a new sentence, so no change carries over.
TEST_F(RussianSynthesisTest, PronounFormsOfPrepositions) {
  // из before "в" followed by "сил" is изо; before another pronoun из.
  Build("p = из/11/2\nall = в/33/2/09\nforce = сил/33/2\n. = ./!!");
  // The text passed for the next word is only в, which cannot tell this phrase from others. The
  // word's number is passed too, and the word after it, сил, decides for изо.
  EXPECT_TRUE(PrepositionBeforePronoun(1, 1, 2, Cp("в"), Cp("из")));
  EXPECT_EQ(Utf8(Words().FirstReading(1).variant(1).translation.view()), "изо");

  Build("p = из/11/2\nme = м/33/5/б4\n. = ./!!");
  // The answer is true although из is unchanged: it keeps the caller from adding о before м.
  EXPECT_TRUE(PrepositionBeforePronoun(1, 1, 2, Cp("м"), Cp("из")));
  EXPECT_EQ(Utf8(Words().FirstReading(1).variant(1).translation.view()), "из");

  Build("p = о/11/6 | p = об/11/6\nme = м/33/5/б4\n. = ./!!");
  EXPECT_TRUE(PrepositionBeforePronoun(1, 1, 2, Cp("м"), Cp("о")));
  // The whole word is compared here, which shows that the two readings о and об have been reduced
  // to the single reading обо.
  EXPECT_EQ(DumpWord(1), "p = обо/11/6");

  Build("p = к/11/3\nme = м/33/5/б4\n. = ./!!");
  // False asks the caller for the о form, which gives ко before мне.
  EXPECT_FALSE(PrepositionBeforePronoun(1, 1, 2, Cp("м"), Cp("к")));

  Build("p = без/11/2\nany = всяк/22\n. = ./!!");
  EXPECT_TRUE(PrepositionBeforeVsyak(1, Cp("всяк"), Cp("без")));
  EXPECT_EQ(Utf8(Words().FirstReading(1).variant(1).translation.view()), "без");
  // The word in the table is still без; the preposition is judged by the text passed in, and only
  // the answer is checked. For в it is false, leading to во before всяк.
  EXPECT_FALSE(PrepositionBeforeVsyak(1, Cp("всяк"), Cp("в")));
}

// The first sentence has a noun, дом, right after "light", so the noun цвет inside the pair would
// be one too many.
TEST_F(RussianSynthesisTest, AdjectiveNounPairsAreSettledByTheNextWord) {
  // Before a noun the adjective alone stays; before a verb the pair.
  Synthesize("light = светл/22/\\ /а1 | light = светл/22/\\ /а1 + цвет/33/1/а1\n"
             "house = дом/33/1/а1\nstands = сто/4а\n. = ./!!");
  EXPECT_EQ(Words().Word(1).reading_count, 1);
  // One reading is left in both sentences, so the count of variants is what tells them apart: 1 is
  // the adjective alone, 2 the adjective with its noun.
  EXPECT_EQ(Words().FirstReading(1).variants_allocated(), 1);

  // Here a verb follows, so nothing else supplies a noun for светл and the reading with цвет has
  // to stay.
  Synthesize("light = светл/22/\\ /а1 | light = светл/22/\\ /а1 + цвет/33/1/а1\n"
             "stands = сто/4а\n. = ./!!");
  EXPECT_EQ(Words().Word(1).reading_count, 1);
  EXPECT_EQ(Words().FirstReading(1).variants_allocated(), 2);
}

TEST_F(RussianSynthesisTest, NounOrVerbAfterASingularSubject) {
  // "The man works": "works" read as a verb with mark 0 after a singular
  // subject keeps its noun readings only when ... here the verb is kept
  // because its mark is blank (third person).
  Synthesize("The = */77\nman = человек/33/1\nworks = работ/33/2/д1 | works = работа/4а/\\ /а1\n"
             ". = ./!!");
  // Both readings are still there: the article counts as word 1 though it writes nothing, which
  // makes "works" word 3.
  EXPECT_EQ(Words().Word(3).reading_count, 2);
  // A present or infinitive reading after a singular subject is dropped.
  Synthesize("The = */77\nman = человек/33/1\nbook = книг/33/3/б2 | book = заказа/4а/0/а1\n"
             ". = ./!!");
  // Mark 0 does not fit a singular subject such as "man", so the reading заказа goes and книг
  // remains. The only difference from the sentence above that matters for the verb is mark 0 in
  // place of the blank one.
  EXPECT_EQ(Words().Word(3).reading_count, 1);
  EXPECT_EQ(Words().FirstReading(3).ReadVariant(1).code.view(), kCodeNoun);
}

// кто is replaced by котор because the word before it is an animate noun. The output shows the
// bare stem, since class 65 is not among the installed paradigms; adding it there would change the
// expected text.
TEST_F(RussianSynthesisTest, WhoAfterAnAnimateNounBecomesWhich) {
  EXPECT_EQ(Synthesize("I = я/33/5\nknow = зна/4а/0/а1 + */11/4\nthe = */77\n"
                       "woman class:o = женщин/33/3/б1\nwho = кто/33/1\nlives = жи/4а/\\ /б2\n"
                       "here = здесь/66\n. = ./!!"),
            "я знаю женщину котор живет здесь .");
  EXPECT_EQ(Words().FirstReading(5).variant(1).ending_class.view(), "65");
  // The gender comes from the noun before: женщин has mark 3, feminine, and котор takes it over
  // from there, replacing the 1 that кто had.
  EXPECT_EQ(Words().FirstReading(5).variant(1).mark.view(), "3");
}

// An animate subject of a passive takes the dative only when the verb's
// object is a person in the dative ("Мальчику было сказано"); the dictionary
// marks such verbs and their passive readings carry the extra code "*".
// Every short participle has the mark "*", which decides nothing.
TEST_F(RussianSynthesisTest, AnimateSubjectOfAPassiveIsDativeOnlyForDativeVerbs) {
  // The first two sentences differ in what decides the case: both participles have the mark "*",
  // but only дан has it as extra code as well. мальчик then takes the third ending of а2, мальчик
  // + у, and without the extra code it stays in the nominative. The adverb case makes sure the
  // participle is found past скоро, and the last one that the extra code alone is not enough when
  // the subject lacks class:o.
  const SentenceCase cases[] = {
      {"a short participle of an accusative verb",
       "The = */77\nboy class:o = мальчик/33/1/а2\nwas = был/45/3\nfound = найден/25/*\n. = ./!!",
       "мальчик был найден ."},
      {"a short participle of a dative verb",
       "The = */77\nboy class:o = мальчик/33/1/а2\nwas = был/45/3\n"
       "given extra:* = дан/25/*\n. = ./!!",
       "мальчику был дан ."},
      {"behind an adverb",
       "The = */77\nboy class:o = мальчик/33/1/а2\nwas = был/45/3\nsoon = скоро/66\n"
       "given extra:* = дан/25/*\n. = ./!!",
       "мальчику был скоро дан ."},
      {"an inanimate subject stays in the nominative",
       "The = */77\nhouse = дом/33/1/а1\nwas = был/45/3\ngiven extra:* = дан/25/*\n. = ./!!",
       "дом был дан ."},
  };
  harness::RunSentenceTable(std::span<const SentenceCase>(cases), Synthesize);
}

}  // namespace
}  // namespace vesk
