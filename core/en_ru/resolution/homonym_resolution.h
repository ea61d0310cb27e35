// Homonym resolution: the pass that removes the readings of each ambiguous
// word that do not fit their neighbours according to the compatibility
// matrix (tabmv.dat, upper.dat). It runs between the phrase rules of
// pre_resolution and the rules of post_resolution (core/en_ru/passes.cpp).
// It writes no text: it only deletes readings.
//
// Works on the sentence in the word table. Never fails: a word whose
// readings are all rejected keeps them all, and no word ever loses its last
// reading.
#ifndef CORE_EN_RU_RESOLUTION_HOMONYM_RESOLUTION_H_
#define CORE_EN_RU_RESOLUTION_HOMONYM_RESOLUTION_H_

namespace vesk {

// The whole pass: when some word still has two or more readings,
// NormaliseReadingMarks and EliminateIncompatibleReadings; else nothing.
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
