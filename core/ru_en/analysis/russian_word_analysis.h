// Russian word analysis: the Russian-to-English direction's word analyser.
// A pending word is split into stem and ending in every way the ending list
// allows (longest ending first), the ending's grammatical forms are taken
// from the Russian form table (armok.dat), the stem is looked up in the
// current dictionary, and every translation whose paradigm agrees with one
// of the forms is handed to the reading builders (analysed_word_readings.h),
// which append a Reading to the pending reading list.
//
// Fixed rules cover what the tables cannot split alone: participles led by
// "не", short participles in "нн", short adjectives that lost a letter
// (нужен, способен), adverbs in "о", the imperative and the verbal adverb
// of a reflexive verb (старайтесь, улыбаясь: a plain verb's) and stems
// written with ё (the dictionaries write е). Each of them changes the working
// word at most once per call, and the number of attempts is bounded, so no
// word makes the analysis loop; a short adjective whose inserted letters did
// not help gets its word back exactly as it was.
//
// Every read of the form table goes through the bounds-checked accessors:
// a damaged armok.dat (heads out of order, ranges past the table) finds
// fewer forms, never reads outside the table.
#ifndef CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_ANALYSIS_H_
#define CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_ANALYSIS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/frame/data/article.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/short_string.h"

namespace vesk {

// The state of one analysis call, read by the reading builders.
struct RussianAnalysis {
  std::string word;            // the working word (at most 80 letters)
  int word_count = 1;          // pending words that may form a phrase
  std::span<const WordTextType> phrase;  // the pending texts, entry 1 first
  std::string ending;          // at most 10 letters
  std::string attempt_ending;  // the ending the attempt split off
  std::string stem;            // at most 29 letters
  int max_ending = 0;          // M, the longest ending tried
  // The record range of the ending: records first..end-1 (1-based).
  int first_record = 0;
  int end_record = 0;
  int attempt_first = 0;       // the range as the attempt found it
  int attempt_end = 0;
  int match_saved_first = 0;   // the copy the first match test of an attempt keeps
  int match_saved_end = 0;
  int match1_record = 0;       // the record paradigm code 1 matched (0: none)
  int match1_end = 0;
  int match2_record = 0;
  int match2_end = 0;
  bool matched1 = false;
  bool matched2 = false;
  bool passive_match = false;
  bool seen1 = false;
  bool seen2 = false;
  bool has_have_agrees = false;
  bool has_have_failed = false;  // a modal "has"/"have" of the wrong person
  bool range_saved = false;
  bool final_o_dropped = false;
  bool short_adjective = false;
  bool negated = false;
  bool short_participle = false;
  bool reflexive_retry = false;  // the verb matched without its -ся/-сь
  bool reflexive_built_form = false;  // a reflexive verb's imperative or verbal adverb
  bool passive_participle = false;  // the translation became its participle
  int insertion_state = 0;       // letters inserted for a short adjective
  bool insertion_pending = false;
  int short_adjective_record = 0;
  std::string word_before_insertion;
  int participle_record = 0;     // the short participle's first record
  int participle_end = 0;
  std::string participle_form;
  bool stop = false;             // ends the whole analysis

  // The translation being tested: copies of the look-up result, which the
  // analysis may rewrite (never the dictionary).
  UnpackedBlock source;
  UnpackedBlock translation;
};

extern RussianAnalysis russian_analysis;

// Analyses the first of the pending texts `phrase` (entry 1 first; the
// first `word_count` may form a phrase) against the current dictionary.
// With dictionary 1 the pending reading list starts afresh as one cleared
// reading (REQUIRES: the caller handed over or freed the list it held);
// with a later dictionary readings are added to it. A word found nowhere
// leaves the first reading with span 0.
void AnalyzeRussianWord(int word_count, std::span<const WordTextType> phrase);

// The longest ending worth trying for a word of `length` letters (0..10):
// at most 10 from 11 letters on, at most 6 from 7 to 10, else length - 1,
// and only as long as some ending with the same first letter is.
int MaxEndingLength(int length, std::string_view word);

// Binary search of `ending` over the form table's group heads; on success
// `first`/`end` are its record range (end exclusive), both inside the
// table. False when the ending has no records.
bool FindEndingRange(std::string_view ending, int& first, int& end);

// The part-of-speech letter of a headword as the grammar code sees it.
uint8_t PartOfSpeech(const UnpackedBlock& block, int word = 1);

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_ANALYSIS_H_
