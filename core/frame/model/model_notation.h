// A compact text notation for the sentence model, for tests of the model and
// of every rule that works on it: build a WordTable in one line per slot,
// dump a table canonically in the same notation, and check the model's
// invariants after an operation.
//
// One line per slot (slots 1, 2, ... in order); blank lines are skipped:
//
//   slot    := {slot-option} [reading {"|" reading}]
//   slot-option := "@" pattern          case pattern (default 0)
//                | "#" count            reading count (default: list length)
//                | "[" k ":" item {"," item} "]"   item list k (1..8);
//                                       item := kind {"." byte}  (decimal)
//   reading := source {reading-option} ["=" [variant {"+" variant}]]
//   reading-option := span:N used:N class:C name:C extra:S base:S
//                     (defaults: span 1, used = variants, class and name a
//                     blank, extra and base empty)
//   variant := text "/" code ["/" mark ["/" ending-class]] {variant-option}
//                     (default mark: a blank)
//   variant-option := .attr:C .second:S .ending:S .num:N .clause:N .row:N
//                     .col:N .forms:S (up to 12 characters, pairs in order)
//
// Tokens are separated by blanks. Text is UTF-8: Cyrillic letters become
// their cp1251 bytes; "\xHH" is any byte; a backslash takes the next
// character literally (so "\ " is a blank, "\|" a bar); a token "" is the
// empty text. Example, the English "Houses stand ." with markup kind 5
// after the first word:
//
//   @1 [1:5] Houses = дом/33/2 | Houses = жил/4а/3
//   stand = сто/4а/0
//   . = ./!!
//
// Dumps print every field that differs from its default, so a dump parses
// back into an equal table; texts come out in UTF-8 with the escapes above.
#ifndef CORE_FRAME_MODEL_MODEL_NOTATION_H_
#define CORE_FRAME_MODEL_MODEL_NOTATION_H_

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// Frees every reading and item list of the sentence model and the pending
// readings; word count 0, cursor nullptr, direction 0.
void ResetSentenceModel();

// Resets the model, then builds the word table from `notation`. Returns ""
// on success, else a message naming the line and the fault (the model is
// reset again then).
std::string BuildWordTable(std::string_view notation);

// Builds a reading list from the readings part of one slot line ("reading
// {| reading}"). Returns nullptr and sets `error` on a fault. The caller
// owns the list (FreeReadingList).
Reading* ParseReadings(std::string_view line, std::string* error);

// The canonical notation of the word table (one line per slot 1..word count,
// each ended by a newline), and of one reading list.
std::string DumpWordTable();
std::string DumpReadings(const Reading* first);

// Checks the model's invariants: the word count within 0..100; every slot of
// the sentence has a well-linked reading list (a null previous link on its
// first reading, each next reading linking back), a reading count equal to
// its length (or 0 for a word found in no dictionary, whose first reading
// has span 0 or less), a case pattern of at most 11, variants in use not
// above those allocated; no reading in two places (the pending list
// included); no slot above the count holding readings; no markup item in two
// lists or twice in one. Returns "" when all hold, else what broke.
std::string CheckModelInvariants();

// cp1251 text as UTF-8 (Cyrillic letters converted, other bytes from 0x80
// on as \xHH), and UTF-8 as cp1251 (Cyrillic letters only; other
// characters above 0x7F are refused with an empty result and ok = false).
std::string Cp1251ToUtf8ForDump(std::string_view text);
std::string Utf8ToCp1251ForNotation(std::string_view text, bool* ok);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_MODEL_NOTATION_H_
