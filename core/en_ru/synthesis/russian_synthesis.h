// The second English-to-Russian pass: Russian word forms, agreement and
// prepositions. The pass walks the sentence once and cuts it into groups,
// each ending at a verb, a clause mark or a preposition. Every noun gets a
// case (from the preposition or verb before its group, or from a numeral)
// written as the case digit of its variant and is put into that case; the
// adjectives and participles before it agree with it in case, gender, number
// and animacy. A preposition takes its form before the next word (в/во,
// к/ко, с/со, о/об/обо, из/изо, от/ото, без/безо). The pass also settles
// readings that the homonym resolution left open, then runs the rules of
// russian_verb_forms.h (agreement after the noun, then the verb forms).
//
// Words whose forms the paradigm data lacks keep their stems. The rules
// that settle the Russian clause run before SynthesizeRussian and the
// finishing steps below after it, as rows of the pass table
// (core/en_ru/passes.cpp); the others are the pass's own steps, exposed for
// the rules that share them and for tests. All of them work on the sentence
// in the word table.
#ifndef CORE_EN_RU_SYNTHESIS_RUSSIAN_SYNTHESIS_H_
#define CORE_EN_RU_SYNTHESIS_RUSSIAN_SYNTHESIS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// The walk over the groups: cases, agreement, preposition forms, then the
// verb forms (russian_verb_forms.h).
void SynthesizeRussian();

// A possessive after the verb whose owner is the subject of its own clause
// reads свой (Она взяла свою книгу); before the verb, or with another
// owner, it keeps его, её, их.
void ReadOwnPossessives();
// Once every word has its ending, a plain к, в or с before a written form
// that wants the о form takes it (ко дню), and о before мне or всех is обо.
void AddOFormsBeforeWrittenWords();
// With alternatives offered, a word of a reading the sentence did not
// choose takes its dictionary form, so that no bare stem is offered.
void GiveOtherReadingsTheirDictionaryForm();

// Puts the noun of every reading of `word` into case `grammar_case` (1..6):
// variant `variant` of the first reading, the first noun variant of each
// other. With `use_extra_code` the first reading's singular paradigm (its
// extra code) replaces its ending class first ("several" + a singular).
void InflectNoun(int word, int variant, int grammar_case, bool use_extra_code);

// The form of the object pronoun `source` ("him", "it", "her", "them") in
// case `grammar_case` (2..6), with the н of the forms after a preposition
// ("ним", "неё") when `after_preposition`; empty for any other word or case.
std::string PersonalPronounForm(std::string_view source, int grammar_case, bool after_preposition);

// Puts variant `variant` of every reading of `word` (an adjective, numeral
// word or participle) into case `grammar_case` (1..6) and the
// gender-number row `row` ('1' masculine, '2' plural, '3' feminine, '4'
// neuter) of the noun it agrees with; `animate` gives the accusative of an
// animate noun. Writes the case digit into the variant.
void InflectAgreeingWord(int word, int variant, int grammar_case, uint8_t row, bool animate);

// The number of the reading's first noun variant, or 0.
int FirstNounVariant(const Reading& reading);
// Whether the variant before `variant` of the word's first reading is an
// adjective.
bool AdjectiveBefore(int word, int variant);

// The forms of a preposition. "The о form": the reading that ends in "о"
// when there is one, else "о" appended; "the plain form": the readings
// ending in "о" are dropped.
void AppendO(int word, int variant);
bool SomeReadingEndsInO(int word);
void KeepReadingsEndingInO(int word);
void DropReadingsEndingInO(int word);
// `next_text` is the next word's stem and `preposition` the preposition's
// text, both lower case. The first two answer false when the caller is to
// choose the о form.
bool PrepositionBeforePronoun(int word, int variant, int next_word, std::string_view next_text,
                              std::string_view preposition);
bool PrepositionBeforeVsyak(int word, std::string_view next_text, std::string_view preposition);
void ChoosePrepositionForm(int word, int variant, std::string_view next_text,
                           std::string_view preposition);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_RUSSIAN_SYNTHESIS_H_
