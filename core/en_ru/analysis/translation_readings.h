// Readings from a translation: turns the dictionary translation that the
// English analysis (english_word_forms.h) has found for a word or phrase into
// pending readings of the word, and carries the English inflection over to
// the Russian words of the translation.
//
// Both operations work on english_analysis: its translation and headword
// blocks (changed in place; the changes last until the next translation is
// unpacked), the key, the word as written, the candidates of the words and
// the level of the pending readings. Readings are made by
// AddDictionaryReading (dictionary_reading.h); at most 300 per word and
// level, the rest are dropped.
#ifndef CORE_EN_RU_ANALYSIS_TRANSLATION_READINGS_H_
#define CORE_EN_RU_ANALYSIS_TRANSLATION_READINGS_H_

#include "core/en_ru/analysis/english_word_forms.h"

namespace vesk {

constexpr int kMaxReadingsPerLevel = 300;

// Adds the current translation, covering `words` (1..8) English words, as a
// pending reading, and for verbs the readings that stand for the English
// past, participle and gerund forms. A translation below the current level
// adds nothing; one above it discards the pending readings first.
void AddTranslationReadings(int words);

// For a word found through a stripped form or an irregular form: finds the
// translation word that carries the English ending of each of the `words`
// English words and marks it (plural noun, past verb, adverb from
// adjective, comparative, superlative, ...), then AddTranslationReadings.
// When some English word finds no such translation word, the translation is
// rejected: nothing is added.
void AddInflectedReadings(int words);

// Whether `fact` holds of the sentence so far. The readings depend on the
// sentence only through these facts; they note each one they ask in
// english_analysis.facts.
bool SentenceFactHolds(SentenceFact fact);

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_TRANSLATION_READINGS_H_
