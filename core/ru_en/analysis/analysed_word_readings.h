// Readings of analysed Russian words: the builders the Russian word
// analysis hands every agreeing translation to. They choose the English
// text (the translation put into the past, a participle, an adverb, a form
// of "be", the plural, or led by "not") and fill one Variant per word of the
// dictionary entry with the Russian stem, the ending, the grammar code, the
// marks and the form pairs that the sentence pass narrows later. They also
// match dictionary entries of several words against several pending words;
// a longer match replaces the readings of shorter ones.
//
// The readings go to the pending reading list (sentence_model.
// pending_readings); at most 300 are made for one pending word. An English
// text longer than the reading's 40-character field is kept whole for the
// output.
#ifndef CORE_RU_EN_ANALYSIS_ANALYSED_WORD_READINGS_H_
#define CORE_RU_EN_ANALYSIS_ANALYSED_WORD_READINGS_H_

namespace vesk {

// Starts the per-word counters (greatest match, readings made) for a new
// pending word.
void StartWordReadings();

// The translation the analysis matched (russian_analysis.source and
// .translation): its reading(s), for the paradigm-code-1 match and for the
// paradigm-code-2 match.
void MakeFormReadings();

// Matches word `level` (2..8) of the several-word entry in
// russian_analysis.source against pending word `level`, and goes on to the
// next word; at the entry's last word makes the reading.
void MakeGroupReadings(int level);

// True when the headword is a verb and every further word of the entry is a
// preposition or unclassed.
bool VerbWithParticlesOnly();

// For an adverb headword: true when every pending reading's first variant
// is a noun ("33") or an adverb ("66") and at least one is a noun.
bool OnlyNounReadings();

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_ANALYSED_WORD_READINGS_H_
