// The rules that finish a sentence after the group walk of the Russian
// synthesis: the personal forms of verbs with their auxiliaries, words that
// agree with a noun standing before them (participles, predicative
// adjectives, relative words), and the agreement of a noun with the
// numerals one to four.
//
// They share the walk's state (SynthesisWalk): the cursor, the current case,
// the group's gender-number mark, the numeral case and the verb-form column.
// Russian forms come from the paradigm table through FindRussianEnding; a
// form the data lacks leaves the stem as it is.
//
// Verb-form columns: a "4а", "4б", "45", "46" and "48" verb takes column
//   1 infinitive, 2 3rd plural, 3 3rd singular, 4-7 past masculine /
//   plural / feminine / neuter, 8 1st singular, 9 1st plural,
//   10 2nd singular, 11 2nd plural;
// a modal ("47") or short adjective ("25") takes column
//   1 masculine (3rd singular), 2 plural, 3 feminine, 4 neuter,
//   5 1st singular, 6 1st plural, 7 2nd singular, 8 2nd plural;
// a short participle (mark "*") the same forms three columns on, 4..11,
// where a plain verb has its past. The present of "be" ("is", "are", "am")
// is written as nothing.
// How a verb's column is chosen (its subject, tense mark and the word
// before it) is written down beside the paradigm layout in data/README.md.
#ifndef CORE_EN_RU_SYNTHESIS_RUSSIAN_VERB_FORMS_H_
#define CORE_EN_RU_SYNTHESIS_RUSSIAN_VERB_FORMS_H_

#include <cstdint>
#include <string_view>

#include "core/frame/short_string.h"

namespace vesk {

// The working state of the synthesis walk, handed to the rules it calls.
struct SynthesisWalk {
  // The cursor: a word and a variant of its first reading.
  int word = 1;
  int variant = 1;
  // The current case, 1..7 (7: decided by the noun).
  int grammar_case = 1;
  // The gender-number mark of the group's noun ('1'..'8').
  uint8_t gender_number = '1';
  // The case of the numeral that governs the group's noun, and the case
  // the walk returns to after that noun.
  bool numeral = false;
  int numeral_case = 1;
  int case_before_numeral = 1;
  // The verb-form column of the last verb; 1 when the walk starts.
  int column = 1;
  // Set when a verb took the third person singular from its English
  // ending: a later verb without a subject takes it too.
  bool third_person = false;
};

// The subject search: the column a verb at `word` takes from its subject's
// gender-number mark under search type 1..7 (see the .cpp for the table).
int FindSubjectColumn(int word, int type, const SynthesisWalk& walk);

// Case and form of the noun after the numeral at walk.word when the numeral
// is "one", "two", "three", "four" or a number ending in 1..4 (not 11..14).
// Sets walk.grammar_case and walk.numeral_case for the noun's group.
void RenderNumeralAgreement(SynthesisWalk& walk);

// Words that agree with a word before them: participles and adjectives whose
// case the walk left undecided.
void RenderOneOf(SynthesisWalk& walk);

// Case and gender-number of the relative word or participle at (word,
// variant) from its antecedent.
void RenderRelativeClause(int word, int variant, SynthesisWalk& walk);

// The personal forms of every verb, modal and short adjective, with the
// future, past and conditional auxiliaries; the endings of verbal adverbs
// ("88", from the "40" paradigm: column 5 читая, column 6 after "having"
// прочитав); "and", "too", "to", "re".
void RenderRussianVerbForms(SynthesisWalk& walk);

// Whether a Russian word (cp1251, lower case) is a word of quantity that
// governs the genitive as a numeral of five and more does (много, мало,
// несколько).
bool IsQuantityWord(std::string_view text);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_RUSSIAN_VERB_FORMS_H_
