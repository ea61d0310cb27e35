// English word-form analysis: finds the dictionary readings of the English
// word at the head of the pending-word buffer in one dictionary, also as the
// first word of a fixed phrase of up to eight words.
//
// The word is tried as written, as the base form of an irregular verb form
// ("went" -> "go") and as the base forms that stripping its ending gives
// ("stopped" -> "stop", "tried" -> "try", "knives" -> "knife"); the words
// after it are tried in their candidate forms too when a phrase is matched.
// Every translation taken becomes a reading of sentence_model.
// pending_readings through AddTranslationReadings / AddInflectedReadings
// (translation_readings.h), which carry the English inflection over to the
// Russian words. Each reading's span is the number of pending words it
// covers: the readings of the longest match win.
//
// The candidate forms of each pending word (EnglishWordForms) live as long
// as the pending word: the pending-word buffer clears an entry when a new
// word arrives there (ClearWordForms) and moves them with the words
// (ShiftWordForms).
#ifndef CORE_EN_RU_ANALYSIS_ENGLISH_WORD_FORMS_H_
#define CORE_EN_RU_ANALYSIS_ENGLISH_WORD_FORMS_H_

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/frame/data/article.h"
#include "core/frame/short_string.h"

namespace vesk {

constexpr int kMaxPendingForms = 8;
constexpr int kMaxFormCandidates = 6;
// A pending word as the driver holds it, and one candidate form of it.
using PendingForm = ShortString<80>;
using FormText = ShortString<40>;

// The candidate forms of one pending word. For positions 3..8 candidate 1
// is always empty: it stands for a phrase that ends before the word.
struct FormCandidates {
  std::array<FormText, kMaxFormCandidates> texts;  // candidate c is texts[c - 1]
  uint8_t count = 0;
  uint8_t current = 0;
  uint8_t self = 0;            // the candidate that is the word as written
  bool stripped = false;       // candidates other than the word itself exist
  bool done = false;           // built during the analysis of the current first word
  bool leading_empty = false;  // built for position 3..8 (empty candidate 1)
  PendingForm source;          // the form the list was built from
};

// The candidate lists of positions 1..8; position p is [p - 1]. Positions
// 2..8 sit in a ring, so that moving them down one place (Shift) turns the
// ring instead of copying every list.
class FormCandidateWindow {
 public:
  FormCandidates& operator[](size_t index) { return slots_[Slot(index)]; }
  const FormCandidates& operator[](size_t index) const { return slots_[Slot(index)]; }

  // Positions 3..8 move to 2..7; position 8 is left with no list (one is
  // built when a phrase reaches it); position 1 stays.
  void Shift() {
    start_ = static_cast<uint8_t>((start_ + 1) % kRing);
    Forget(slots_[Slot(kMaxPendingForms - 1)]);
  }

  // Empties one list without clearing every text it held: only the first
  // `count` texts are ever read.
  static void Forget(FormCandidates& c) {
    c.count = c.current = c.self = 0;
    c.stripped = c.done = c.leading_empty = false;
    c.source.Clear();
  }

 private:
  static constexpr size_t kRing = kMaxPendingForms - 1;
  size_t Slot(size_t index) const { return index == 0 ? 0 : 1 + (index - 1 + start_) % kRing; }

  std::array<FormCandidates, kMaxPendingForms> slots_;
  uint8_t start_ = 0;
};

// The per-word data of the analysis; position p (1..8) is words[p - 1].
struct EnglishWordForms {
  FormCandidateWindow words;
};
extern EnglishWordForms english_word_forms;

// What the readings of a word may ask of the sentence before it.
enum SentenceFact : uint8_t {
  kSentenceHasWords = 1,   // the sentence has a word
  kFollowsFormOfBe = 2,    // it ends in a form of "be" (and perhaps an adverb)
  kAfterHaving = 4,        // its last word is "having"
  kAfterAdverbHaving = 8,  // its last words are "having" and an adverb
  kFollowsNoun = 16,       // its last word is a noun, not a personal or relative pronoun
};

// The facts one analysis asked (a set of SentenceFact) and those of them
// that held.
struct SentenceFacts {
  uint8_t asked = 0;
  uint8_t held = 0;
};

// The state of one analysis call, shared with translation_readings.h.
struct EnglishAnalysis {
  FormText key;       // the form looked up (an irregular form's base form)
  FormText written;   // the first pending form as written (cut to 40)
  int irregular = 0;  // irregular-verb record of the word, 0 when none
  int16_t level = 0;  // span of the pending readings, 0 when none yet
  int phrase_words = 1;
  std::array<PendingForm, kMaxPendingForms> forms;  // the pending forms
  bool found = false;                               // some translation of the word was taken
  bool exact_phrase = false;  // a phrase group matched the following words exactly
  bool inflected = false;     // translations go through AddInflectedReadings
  bool article_exhausted = false;
  bool stop = false;          // ends the phrase search
  bool processed = false;     // set by the reading builders
  int reading_counter = 0;    // readings made at the current level, at most 300
  UnpackedBlock headword;     // the source-side block of the translation
  UnpackedBlock translation;  // the translation being taken
  Text255 headword_text;      // the headword's words joined with blanks
  // What the result depended on besides the dictionary and the tables: the
  // first `forms_read` pending forms and the facts asked of the sentence.
  int forms_read = 1;
  SentenceFacts facts;
};
extern EnglishAnalysis english_analysis;

// Analyses the first of `forms` (the pending words; at most 8 are read)
// against dictionary `current_dictionary` (dictionary_set.h). `phrase_words`
// (1..8, cut to the number of forms) is how many pending words a phrase may
// cover; 1 when no phrase is possible. With dictionary 1 the pending list
// starts afresh: sentence_model.pending_readings becomes a new cleared
// reading (REQUIRES: the caller has handed over or freed the list it held).
// With a later dictionary the readings are added to the list, at or above
// the level of its first reading. A word found nowhere leaves the first
// reading with span 0.
void AnalyzeEnglishWord(int phrase_words, std::span<const PendingForm> forms);

// A new word became pending word `position` (1..8): its candidates are
// cleared, so they are built afresh when a phrase needs them.
void ClearWordForms(int position);

// The pending-word buffer moved down by one word: positions 2..7 take the
// candidates of the position after them (a word moving into position 2
// loses the empty candidate 1 of positions 3..8). Position 8 is left with
// no candidates.
void ShiftWordForms();

// True when `word` has an irregular-verb record and is one of the participles
// that are also words of their own ("written", "known", "left", ...).
bool IsListedParticiple(std::string_view word);

// Builds the candidates of pending position `position` (1..8) from its form
// `form`: the stripped base forms the ending allows, the word itself among
// them. Position 1 of a listed participle gets the word alone.
void StripEnding(int position, std::string_view form);

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ENGLISH_WORD_FORMS_H_
