// Where translation directions and document formats plug into the frame.
//
// The frame (model, data, I/O, driver, jobs) knows no direction's rules and
// no format's reader or writer. A direction is a DirectionRules table: what
// the sentence driver and the word entry call of it. A format is a
// DocumentFormat table: the set-up that installs its reader hooks, its
// writer and its finish hook for one job. Each direction and each format
// fills in its own table in its own folder; the library's lists of them are
// put together above the frame (core/directions_and_formats.cpp), which
// defines kLibraryPlugIns.
//
// The lists in use are those of the context (g_context.plug_ins): the
// library's unless a test puts in its own. InitContext takes the table of
// the direction it is given and refuses a direction without one; a job
// looks its DocumentType up in the format list.
#ifndef CORE_FRAME_PLUG_INS_H_
#define CORE_FRAME_PLUG_INS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/frame/context.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/driver/sentence_passes.h"
#include "core/frame/io/stream.h"
#include "core/frame/languages.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/word_table.h"
#include "core/frame/run_time_error.h"

namespace vesk {

// What the word entry hands a direction's casing of a found reading besides
// the reading.
struct EntryCase {
  int span = 1;               // pending words the entry covers
  uint8_t separator = ' ';    // blank, or "-" or "/" for a later part of a split word
  int case_pattern = 0;       // the entry case c; may be changed
};

// What the frame needs of one translation direction: its traits (the
// languages it reads and writes, where its readings keep their text, the
// data it loads) and the functions the sentence driver, the word entry and
// the sentence output call of it. Entries marked "may be null" are left
// null by a direction that has nothing to do there; the others are always
// set. The frame and the formats learn what differs between directions only
// from here, never from the direction's number.
struct DirectionRules {
  // The DirectionFlag this table serves (0 English to Russian, 1 Russian
  // to English); also its index in the direction list.
  uint8_t direction = 0;

  // The language read and the language written (languages.h).
  const Language* source = nullptr;
  const Language* target = nullptr;

  // The linguistic data files the direction parses, in the order they are
  // loaded (the others are checked, not parsed).
  std::span<const LinguisticDataFile> data_files{};

  // Where a reading keeps the text the sentence output writes. False: in
  // its variants, one translation per target word, which the output writes
  // word by word (with the quotation marks a word that writes nothing
  // passes on, and the sentence's capital on the first word written).
  // True: in its source text, which the direction's rules rewrite into the
  // translation and the output writes by its blanks.
  bool writes_source_text = false;

  // A compound written with "-" or "/" that has a part no dictionary knows
  // stays whole and untranslated (a half-translated compound reads worse
  // than the source one) instead of being entered part by part.
  bool keeps_unknown_compounds_whole = false;

  // Analyses the first `words` pending words (`forms`: the whole pending
  // window) against CurrentDictionary and adds what it finds to the
  // pending readings.
  void (*analyze_words)(int words, std::span<const WordTextType> forms) = nullptr;

  // What the analyser keeps of each pending word: forgotten for pending word
  // `position` (1..8) when that word is replaced or the window is reset,
  // moved down one place when the window moves on. May be null. A reset
  // (the start of every job) reaches every direction in the list, not only
  // the running one.
  void (*forget_pending_word)(int position) = nullptr;
  void (*shift_pending_words)() = nullptr;

  // Whether the pending readings found so far are phrase senses only, in
  // which case the word entry goes on searching the later dictionaries.
  // May be null: a find always counts.
  bool (*only_phrase_senses_found)() = nullptr;

  // Offers the entered word (its readings still pending) to the folds that
  // join it to the slots before it; true when one took it, false when it
  // is to be appended as a slot of its own. May be null: nothing folds.
  bool (*fold_entered_word)(int reading_counter, int final) = nullptr;

  // Token reading. Each may be null.
  // Rewrites a finished token before it becomes a pending word: expands a
  // contraction (what it stands for read next), reads a form as another.
  void (*prepare_token)(std::string& word) = nullptr;
  // A word found nowhere that has no "-" or "/" (and a compound whose joined
  // parts were found): analyses it as a possessive where it is one.
  void (*try_possessive)() = nullptr;
  // A word in small letters found nowhere, written with "-" or "/" (the
  // word as written): whether it is a name of its own, such as a command
  // (apt-get), that stays whole and untranslated rather than an ordinary
  // compound entered part by part. May leave readings pending; the caller
  // analyses the word again. May be null: no such word is.
  bool (*is_name_of_its_own)(std::string_view word) = nullptr;
  // A word found nowhere: analyses it in the other spellings it may have
  // been written in, until one is found.
  void (*respell_unfound_word)() = nullptr;

  // Guesses readings for a word found in no dictionary (UnfoundWordText)
  // from its ending, one reading per guess on the pending list; true when
  // more than one guess was used. May be null: nothing is guessed.
  bool (*guess_readings)(EndingGuesses& guesses) = nullptr;
  // Offered the found (pending) readings of a word written with a capital
  // inside the sentence before they are cased. May be null.
  void (*found_capitalised_word)() = nullptr;
  // Cases the text to be written of each found reading of the entered word,
  // in turn, by the entry case (which it may change for the readings after
  // it) and the cases of the source words. May be null: the readings are
  // written as the dictionary gives them.
  void (*case_reading)(Reading& reading, EntryCase& entry) = nullptr;

  // Numbers and abbreviations, read before any dictionary. Each may be
  // null: the direction has none of its own.
  // Whether `word`, which holds a digit, is a number in a form of the
  // direction's own (12m, $20; 5-й) besides the integers, reals and
  // "us$" amounts every direction reads.
  bool (*is_number_form)(std::string_view word) = nullptr;
  // The reading of number word `word`: rewrites `word` where the source is
  // written otherwise (5-й: 5th), sets `translation` where it is not the
  // word (an amount in dollars) and may change the word's case pattern;
  // false when the word is no number after all.
  bool (*read_number)(std::string& word, std::string& translation, CasePattern& case_pattern) = nullptr;
  // An abbreviation or an initial: `word` (written with a capital letter
  // when `capital`) before the character `next`. Makes its reading with
  // NewNumberReading (number_words.h) and returns true, or returns false.
  bool (*read_abbreviation)(std::string_view word, bool capital, uint8_t next) = nullptr;
  // A number found in no dictionary: the length of its written ending
  // (21st: 2; 0 for none), and in `added` what its translation adds to the
  // digits (1990s: 1990е).
  size_t (*number_ending)(std::string_view word, std::string& added) = nullptr;

  // The passes over a finished sentence of two or more words, before it is
  // written, in the order they run (sentence_passes.h).
  const SentencePasses* sentence_passes = nullptr;
  // Called for each slot `word` of the translated sentence just before the
  // output writes it. May be null.
  void (*before_word_written)(int word) = nullptr;
  // Whether `word` opening a translation of several words is a particle
  // written once, before the group of alternatives, rather than in each of
  // them (a source-text writer's "of", "by", "to"). May be null: none is.
  bool (*is_leading_particle)(std::string_view word) = nullptr;
};

// A document format's set-up for one job over the job's streams: installs
// the reader hooks (g_format_hooks), the writer (InstallJobWriter) and the
// finish hook. `mode` is the job mode (translation_job.h), `options` the
// context's. Returns 0 or a set-up result (1 input, 2 output, 3 memory,
// 4 temporary stream).
using FormatSetup = int16_t (*)(int mode, Stream* input, Stream* output, int32_t options,
                                bool suppress_output);

struct DocumentFormat {
  int document_type = 0;  // the DocumentType it reads and writes (context.h)
  FormatSetup setup = nullptr;
};

// The directions and formats a context can use. `directions[n]` serves
// DirectionFlag n (null: none); `formats` lists one table per DocumentType
// read.
struct PlugIns {
  std::span<const DirectionRules* const> directions;
  std::span<const DocumentFormat* const> formats;
};

// The library's directions and formats. Defined above the frame, where
// they are put together; the context's lists until a test puts in others.
extern const PlugIns kLibraryPlugIns;

// The table of `direction` in the context's list, or null.
const DirectionRules* FindDirection(uint8_t direction);

// The format of DocumentType `type` in the context's list, or null.
const DocumentFormat* FindDocumentFormat(int type);

// The table of `direction`, and of the running job's direction
// (sentence_model.direction); a direction without one is a range violation.
// Inline: the driver asks for it several times a word.
inline const DirectionRules& RulesOf(uint8_t direction) {
  const auto& directions = g_context.plug_ins->directions;
  CheckRange(direction < directions.size() && directions[direction] != nullptr);
  return *directions[direction];
}
inline const DirectionRules& SentenceDirection() { return RulesOf(sentence_model.direction); }

// Every direction of the context's list forgets what it keeps of pending
// word `position` (a job's start resets the window: no direction then keeps
// words of an earlier job, whichever direction that ran in).
void ForgetPendingWordForms(int position);
// The running job's direction moves what it keeps of the pending words down
// one place.
inline void ShiftPendingWordForms() {
  if (const auto shift = SentenceDirection().shift_pending_words) shift();
}

}  // namespace vesk

#endif  // CORE_FRAME_PLUG_INS_H_
