// Tests and filters on one word's readings that the late English-to-Russian
// passes use where the compatibility matrix leaves a choice open: a word read
// both as a lone adjective and as an adjective followed by a noun, and a verb
// whose dictionary gives both present and past readings.
//
// Every operation takes a word number of the sentence. The tests read any
// word (a word outside the sentence has no readings and answers false); the
// filters require 1 <= k <= word count and delete readings only through
// DeleteReading, so a word never loses its last reading.
#ifndef CORE_EN_RU_SYNTHESIS_ADJECTIVE_NOUN_TESTS_H_
#define CORE_EN_RU_SYNTHESIS_ADJECTIVE_NOUN_TESTS_H_

namespace vesk {

// True when every reading of word k is a sole adjective (one variant, "22")
// or an adjective-noun pair (two variants, "22" then "33"), and both kinds
// occur among the readings.
bool AdjectiveNounPair(int k);
// Deletes the readings of word k that are adjective-noun pairs.
void DropAdjectiveNounPairs(int k);
// Deletes the readings of word k that are sole adjectives.
void DropSoleAdjectives(int k);

// True when the first variant of every reading of word k is a plain verb
// ("4а") with the mark "0" or "3" (present or infinitive) or "2" or "4"
// (past), and both groups occur.
bool PresentAndPastForms(int k);
// Deletes the readings of word k whose first variant's mark is neither "2"
// nor "4".
void KeepPastForms(int k);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_ADJECTIVE_NOUN_TESTS_H_
