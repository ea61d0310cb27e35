// Numbers, ordinals, titles and word case: the steps of the sentence driver
// that give words a reading without the dictionary, or fix how a reading's
// Russian text is cased.
//
// RenderNumber and RenderTitle run on the newest pending word at every word
// end and build a ready reading for numbers, amounts, initials, titles and
// list markers. RenderOrdinal runs when the dictionary found nothing and
// turns written ordinals, decades and digit strings into number readings.
// CaseReadingVariants cases the words of one found reading during word
// entry.
#ifndef CORE_FRAME_DRIVER_NUMBER_WORDS_H_
#define CORE_FRAME_DRIVER_NUMBER_WORDS_H_

#include <cstdint>

#include "core/frame/model/word_table.h"

namespace vesk {

// Builds a ready reading and returns true when the newest pending word is
// a number or an amount; false (nothing changed) otherwise.
bool RenderNumber();

// Initials, titles and list markers before "." or ")"; a word with inner
// dots takes its final dot. Only for a word that is not a number.
void RenderTitle();

// Written ordinals ("21st"), decades ("1990s") and digit strings found in
// no dictionary: the first pending reading becomes a number reading.
void RenderOrdinal();

// What word entry hands CaseReadingVariants besides the reading.
struct EntryCase {
  uint8_t direction = 0;
  int span = 1;               // pending words the entry covers
  uint8_t separator = ' ';    // blank, or "-" or "/" for a later part of a split word
  int case_pattern = 0;       // the entry case c; may be changed
};

// Cases the translations of `reading` by the entry case and the cases of
// the source words; writes a name after a title untranslated.
void CaseReadingVariants(Reading& reading, EntryCase& entry);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_NUMBER_WORDS_H_
