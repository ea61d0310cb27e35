// The sentence driver's pending-word buffer: the up to eight words that have
// been read but not yet entered into the sentence model, so that the
// dictionary analysis can match phrases of several words at once.
//
// Entry 1 is the next word to be entered (`WordText`). The texts, case
// patterns, item lists and the English analysis' form candidates of one entry
// always move together (ShiftPendingWords; the form candidates are the
// English analysis' EnglishWordForms). The reading list built for the
// entries at the front lives in sentence_model.pending_readings
// (core/frame/model/word_table.h); CurrentDictionary, the dictionary the
// analysers search, is `current_dictionary` of core/frame/data/dictionary_set.h.
//
// All of it is global state of the one running job; a job starts with
// ResetPendingWords().
#ifndef CORE_FRAME_DRIVER_PENDING_WORDS_H_
#define CORE_FRAME_DRIVER_PENDING_WORDS_H_

#include <array>
#include <cstdint>
#include <span>

#include "core/frame/io/markup_item.h"
#include "core/frame/model/word_table.h"
#include "core/frame/run_time_error.h"
#include "core/frame/short_string.h"

namespace vesk {

inline constexpr int kMaxPendingWords = 8;
// Characters of one token or pending word.
inline constexpr int kMaxWordLength = 80;

using WordTextType = ShortString<kMaxWordLength>;
// The texts of the pending words, entry 1 first. Analysers take this with
// the number of entries that may form a phrase.
//
// The eight entries are a window into twice as many texts, so that dropping
// the first entries moves the window instead of copying every text; only
// when the window reaches the end of the store are its texts copied back to
// the front (once per eight words). Every text outside the window is empty.
class PendingWords {
 public:
  // Entry k, 1-based. REQUIRES: 1 <= k <= 8 (else range violation).
  WordTextType& operator()(int k) {
    CheckRange(k >= 1 && k <= kMaxPendingWords);
    return texts_[start_ + k - 1];
  }
  const WordTextType& operator()(int k) const {
    CheckRange(k >= 1 && k <= kMaxPendingWords);
    return texts_[start_ + k - 1];
  }
  // All eight entries, entry 1 first, as the analysers take them.
  std::span<const WordTextType> Forms() const {
    return std::span<const WordTextType>(texts_).subspan(start_, kMaxPendingWords);
  }

  // Drops the first `covered` entries (1..8): entry i takes entry
  // i + covered's text, and the entries vacated at the end are empty.
  void Drop(int covered);

 private:
  std::array<WordTextType, 2 * kMaxPendingWords> texts_{};
  size_t start_ = 0;  // entry 1 is texts_[start_]; 0..8
};

struct PendingWordState {
  // PendingCount: 0..8.
  int16_t count = 0;
  // PendingWords; words(1) is WordText.
  PendingWords words;
  // PendingCase: the CasePattern of each entry.
  std::array<CasePattern, kMaxPendingWords> cases{};
  // The token of each entry as it was written, letter case kept: a word
  // that is not translated is written so. A window like `words`, so that a
  // shift moves it instead of copying the texts.
  PendingWords written;
  // PendingItems: the markup of each entry. Entry count+1 collects the
  // markup of the token being built, so there is one more list than there
  // are entries. The state owns every list it holds.
  std::array<MarkupItem*, kMaxPendingWords + 1> items{};
  // A copy of WordText taken whenever a look-up found nothing.
  WordTextType unfound_word_text;
  // A reading the driver built itself for the newest entry; it bypasses the
  // dictionary analysis. Not an owner: the same list is pending_readings.
  Reading* ready_reading = nullptr;
  // LeadItems: markup read before the first word of the sentence.
  MarkupItem* lead_items = nullptr;
  // DotItems: markup read right after a full stop, until the dot's role is
  // known.
  MarkupItem* dot_items = nullptr;

  // 1-based accessors; k outside the array is a range violation.
  CasePattern& Case(int k) {
    CheckRange(k >= 1 && k <= kMaxPendingWords);
    return cases[k - 1];
  }
  WordTextType& Written(int k) { return written(k); }
  MarkupItem*& Items(int k) {
    CheckRange(k >= 1 && k <= kMaxPendingWords + 1);
    return items[k - 1];
  }
};

extern PendingWordState pending;

// WordText: entry 1 of the pending words.
inline WordTextType& WordText() { return pending.words(1); }

// Frees every item list (lead and dot items included) and the pending
// readings, and empties the buffer.
// CurrentDictionary goes back to 1.
void ResetPendingWords();

// Drops the first `covered` entries (1..8) after they were entered: entry i
// takes entry i+covered's text, case and item list, and the English form
// candidates move likewise. The vacated entries at the end are emptied
// (their item lists now belong to a word slot or to an earlier entry, so
// they are forgotten, not freed). The count drops by `covered`, never below
// 0.
void ShiftPendingWords(int covered);

// A reading the driver builds itself for the newest entry: frees the pending
// readings and puts in their place one new reading of span 1 with one
// variant, which becomes the ready reading.
Reading& NewReadyReading();

// Whether the newest entry was found: the pending readings start with a
// reading whose span is not 0.
bool PendingReadingsFound();

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_PENDING_WORDS_H_
