// The pre-resolution sweep: the phrase rules that run on a finished English
// sentence before the clause rules and the compatibility-matrix elimination.
// They narrow the readings of ambiguous words by their lexical neighbours,
// fix the translation of a number of function words and idioms, reorder
// date phrases and join multiword dictionary entries.
//
// The sweep visits words 1 .. N-1 (N, the word count, read afresh at every
// step, because rules insert and move words). For each word it runs the
// independent rules, the word chain (word_chain.h), the adjective-noun and
// possessive rules, the multiword readings (multiword_readings.h) and the
// blanking of "not" after a joined "is not"; then one more sweep settles
// "as" and "through". Rules change the sentence only through the model's
// operations; no word ever loses its last reading.
//
// The terms the rules read a word by are those of shared/sentence_terms.h.
#ifndef CORE_EN_RU_PRE_RESOLUTION_PRE_RESOLUTION_RULES_H_
#define CORE_EN_RU_PRE_RESOLUTION_PRE_RESOLUTION_RULES_H_

#include "core/en_ru/shared/sentence_terms.h"

namespace vesk {

// The whole sweep over the sentence in the word table (English to Russian).
void ApplyPreResolutionRules();

// Rule steps of the sweep for word i, exposed so that each can be tested on
// its own. REQUIRES: 1 <= i <= word count.
void ApplyIndependentRules(int i);
void ApplyAdjectiveNounRule(int i);
void ApplyPossessiveRule(int i);
// The second sweep ("as" + short adjective, "-wise", "through").
void ApplyAsAndThroughRules();

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_PRE_RESOLUTION_RULES_H_
