// The sentence driver: the main loop of every translation job. It reads the
// document character by character through the format hooks, collects
// tokens, keeps up to eight pending words so that the dictionary analysis
// can match phrases, enters the analysed words into the sentence model,
// adds punctuation words, and at every sentence end translates the sentence
// with the passes of the job's direction and writes it through the job's
// writer. Markup handed over by the reader travels with the word before it;
// markup before the first word of a sentence is written before it.
//
// All state is global to the one running job (one job at a time). A job
// ends when the input is exhausted, or at once when the progress hook asks
// to stop; whatever is left pending is then freed, never written.
#ifndef CORE_FRAME_DRIVER_SENTENCE_DRIVER_H_
#define CORE_FRAME_DRIVER_SENTENCE_DRIVER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/frame/driver/pending_words.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// The most words a sentence holds before a clause break closes it.
inline constexpr int kClauseWords = 99;

// The character-level state of the driver.
struct DriverState {
  // CurrentChar: the character being examined.
  uint8_t current_char = ' ';
  // LookAhead: characters already read and not yet examined; the next
  // character comes from its front while it is not empty.
  std::string look_ahead;
  // TokenText: the token being collected (at most 80 characters) and its
  // case mark ('1' first capital, '2' two capitals, '0' a joined number,
  // blank otherwise).
  WordTextType token;
  // The same token as it was written, its letters in their own case (the
  // token lowers the capitals of an English word).
  WordTextType written;
  uint8_t case_mark = ' ';
  bool in_token = false;
  bool capital_run = false;  // every letter of the token so far was a capital
  bool open_mark = false;    // the case mark may still change
  // The length of the token (as written) when markup was last read inside
  // it; -1 when none was.
  int16_t markup_inside_at = -1;
  // The newest pending word carries a ready reading and must be flushed.
  bool ready = false;
  // FlushPendingWords consumes every pending word and adds no punctuation.
  bool flush_all = false;
  // How many pending words the last entry consumed (at least 1).
  int entry_span = 1;
  // LastPunctuation: the first character of the previous sentence's last
  // word; 0 when there is none (the start of a job).
  uint8_t last_punctuation = 0;
  // The input's gap after the last word, for the format's spacing chars:
  // whether a blank has been read since the word, and the word's last
  // character (0 at a paragraph break and at the start; 0x7F for a carried
  // character, whose hex digits are still to come while
  // `escape_digits_left` is not 0).
  bool blank_seen = false;
  uint8_t last_word_char = 0;
  // Whether the mark at a word end was read with no word right before it
  // ("with ." rather than "with."): a mark of its own, not a word's end.
  bool mark_apart = false;
  int escape_digits_left = 0;
  // The whole text of translations that their field had to cut (long
  // unknown words and numbers), by reading, so that no character is lost
  // on output. Cleared with every sentence.
  std::unordered_map<const Reading*, std::string> full_texts;
  // The same for English source texts (Russian to English) longer than
  // their field.
  std::unordered_map<const Reading*, std::string> full_sources;
};

extern DriverState driver;

// RunTranslation: translates the job's whole input. REQUIRES: the job's
// streams, writer and format hooks are installed.
void RunTranslation();

// Translates the sentence in the word table (rule passes for two or more
// words), writes it unless output is suppressed, and empties the table.
void TranslateSentence();

// The forced sentence end after the 99th word: adds a clause word and
// translates the sentence so far.
void FlushClause();

// ReadInputChar: the next character from the reader into CurrentChar;
// markup items met on the way go to the place the driver is at.
uint8_t ReadInputChar();

// The next character: the front of LookAhead, else ReadInputChar.
uint8_t NextChar();

// Records `text` as the whole text of `reading`'s first translation when
// its field cut it.
void KeepFullText(const Reading* reading, std::string_view text);
// The first translation of `reading` as it is to be written: the field's
// text, lengthened by what KeepFullText kept beyond the field.
std::string FullTranslation(const Reading& reading);

// Records `text` as the whole source text of `reading` when it is longer
// than the field (and forgets an earlier one otherwise).
void KeepFullSource(const Reading* reading, std::string_view text);
// The source text of `reading` as it is to be written: the field's text, or
// the whole text KeepFullSource kept when the field still begins it.
std::string FullSource(const Reading& reading);

// True for a capital of the source language of `direction`.
bool IsSourceCapital(uint8_t ch, uint8_t direction);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_SENTENCE_DRIVER_H_
