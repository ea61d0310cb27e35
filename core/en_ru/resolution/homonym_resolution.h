// Homonym resolution: the first English-to-Russian pass over a finished
// sentence. It runs the fixed-phrase rules, places auxiliary verbs, then
// removes the readings of each ambiguous word that do not fit their
// neighbours according to the compatibility matrix (tabmv.dat, upper.dat),
// then runs the rules that need resolved words and turns noun compounds
// round. It writes no text: it deletes readings, and the rules it calls
// also rewrite, insert and move words.
//
// Works on the sentence in the word table; the sentence driver calls it for
// every sentence of two or more words. Never fails: a word whose readings
// are all rejected keeps them all, and no word ever loses its last reading.
#ifndef CORE_EN_RU_RESOLUTION_HOMONYM_RESOLUTION_H_
#define CORE_EN_RU_RESOLUTION_HOMONYM_RESOLUTION_H_

namespace vesk {

// The whole pass, in this order: the pre-resolution phrase rules,
// ResolveCommonWords, and (only when some word still has two or more
// readings) NormaliseReadingMarks and EliminateIncompatibleReadings; then
// the post-resolution rules, the verb complements, ReorderNounCompounds and
// the there-is questions.
void ResolveHomonyms();

// The elimination alone. REQUIRES: every variant carries its row and column
// class (NormaliseReadingMarks). Sweeps the words from the next-to-last down
// to the first, as long as a sweep deleted something; the last word is
// never tested. A reading of a tested word survives a sweep when its column
// class is 0, or when on each side some neighbour reading's cell is
// compatible; a "+" cell decides the word (and prunes the neighbour) at
// once. A word whose readings are all rejected keeps them all.
void EliminateIncompatibleReadings();

// True when the first variant of every reading of `word` has the code "66"
// (true for a word outside the sentence, which has no readings).
bool AllReadingsAdverbial(int word);

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_HOMONYM_RESOLUTION_H_
