// Auxiliary-verb group recognition: decides, for each English word the word
// entry is about to append, whether it closes an auxiliary-verb group with
// the last words of the table (modal + have been, would be, shall be, is
// being, will + infinitive, ...). The seventeen patterns are tried in a fixed
// order; the first that matches hands the word to its renderer
// (aux_verb_renderers.h) and the search ends.
//
// The patterns read only the word count n, the first reading of slots 1..n
// (texts compared exactly; a phrase slot such as "have been" has its words
// joined by single blanks) and the pending readings P. Only the conditional
// question pattern changes the table before its renderer runs: a
// sentence-initial "would" is moved just before the closing "be".
#ifndef CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_PATTERNS_H_
#define CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_PATTERNS_H_

namespace vesk {

// The number (1..17) of the first pattern that the table and P match, or 0
// when none does. Changes nothing.
int MatchAuxiliaryVerbPattern();

// Runs the renderer of the first matching pattern with the word entry's
// reading counter and `final`, and answers true; answers false and changes
// nothing when no pattern matches (the caller then appends the word).
// REQUIRES: English to Russian; P is the word being entered.
bool FoldAuxiliaryVerbPattern(int reading_counter, int final);

}  // namespace vesk

#endif  // CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_PATTERNS_H_
