// Token analysis and pending words: the steps of the sentence driver that
// turn input characters into pending words and pending words into entries
// of the sentence model.
//
// AppendTokenChar collects a token and records its capitals; AnalyseToken
// finishes it at a word end (joins numbers written with separators, moves
// enclosing quotes into the CasePattern, joins letter-spaced words, expands
// the direction's own forms (prepare_token: contractions, verb forms)) and
// makes it the next pending word; ClassifyPendingWord gives words that must not be looked
// up a ready reading; ProcessPendingWord enters the word or phrase at the
// head of the buffer, trying words found nowhere in other written forms and
// in parts; GuessReadings guesses readings for an English word found in no
// dictionary from its ending.
#ifndef CORE_FRAME_DRIVER_TOKEN_ANALYSIS_H_
#define CORE_FRAME_DRIVER_TOKEN_ANALYSIS_H_

#include <cstdint>
#include <string_view>

#include "core/frame/model/dictionary_reading.h"

namespace vesk {

// Adds CurrentChar to the token, opening one when none is open. A token
// holds 80 characters; the driver ends a full token as a word before it
// adds more, so nothing is dropped.
void AppendTokenChar();

// At every word end: an open token becomes pending word PendingCount+1.
// May read ahead and change CurrentChar and LookAhead.
void AnalyseToken();

// True when the newest pending word now has a ready reading.
bool ClassifyPendingWord(uint8_t direction);

// Enters the word (or phrase) at the head of the buffer and shifts the
// buffer by the number of words consumed (at least 1).
void ProcessPendingWord(uint8_t direction);

// Runs the direction's analyser on the first `words` pending words against
// CurrentDictionary. With dictionary 1 the pending readings start afresh.
void AnalyzePendingWords(uint8_t direction, int words);

// Puts `text` in front of LookAhead: it is read before what is there.
void ReadAgain(std::string_view text);

// The analysis of `text` alone, as if it were the pending word.
void AnalyzeText(uint8_t direction, std::string_view text, int words);

// The analysis of `text` alone in the first dictionary that finds it;
// returns whether one did. Its readings are left pending.
bool AnalyzeInAnyDictionary(uint8_t direction, std::string_view text);

// Sets the extra code of every pending reading.
void SetExtraCodes(std::string_view code);

// Fills `guesses` for the English word UnfoundWordText found in no
// dictionary and makes one reading per guess on the pending list (span -1).
// Returns true when more than one guess was used.
bool GuessReadings(EndingGuesses& guesses);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_TOKEN_ANALYSIS_H_
