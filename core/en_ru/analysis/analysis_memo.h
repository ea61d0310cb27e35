// The analysis memo: the pending readings that AnalyzeEnglishWord made for
// a word, kept so that the word met again in the same surroundings gets
// them as a copy instead of a new walk through its article. A document
// repeats a small vocabulary, and most of a word's analysis is the same
// every time it occurs.
//
// An analysis that starts a fresh pending list depends only on: the
// dictionary it consults and the loaded tables; the first
// english_analysis.forms_read pending forms (the word and the following
// words its phrase search read); how many words a phrase may cover, unless
// the search stopped before reaching that limit; and the facts it asked of
// the sentence so far (english_analysis.facts). A kept answer is given back
// only when all of these are as they were. Only a dictionary held wholly in
// memory is memoised: such a dictionary cannot change while it is open.
//
// The dictionaries are known by their contents serials (dictionary_file.h)
// and the tables by their contents, so the memo outlives a context when the
// next one opens the same files in the same state, as the engine's
// requests do. It is emptied when any open dictionary's serial or the
// number open changes, when the irregular verbs, the endings or the
// paradigms change, and whenever it would pass its bounds (4,096 answers,
// 16,384 readings, 32,768 variants: a few megabytes at most).
#ifndef CORE_EN_RU_ANALYSIS_ANALYSIS_MEMO_H_
#define CORE_EN_RU_ANALYSIS_ANALYSIS_MEMO_H_

#include <cstddef>
#include <span>

#include "core/en_ru/analysis/english_word_forms.h"

namespace vesk {

// When the memo holds an answer for analysing the first of `forms` with
// `phrase_words` (already cut to 1..number of forms, at most 8) against
// current_dictionary, makes sentence_model.pending_readings a copy of the
// readings kept and returns true. REQUIRES: the caller has handed over or
// freed the pending list it held.
bool RecallAnalysis(int phrase_words, std::span<const PendingForm> forms);

// Keeps the pending readings that the analysis of `forms` with
// `phrase_words` just made on a fresh list, with what english_analysis
// says they depended on.
void KeepAnalysis(int phrase_words, std::span<const PendingForm> forms);

// Forgets every answer.
void ClearAnalysisMemo();

// How many answers the memo holds now.
size_t AnalysisMemoEntries();

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ANALYSIS_MEMO_H_
