// Numbers, ordinals and titles: the steps of the sentence driver that give
// words a reading without the dictionary. What a direction reads its own
// way (12m, 5-й, an initial, 1990s) it reads through its table's number
// entries (plug_ins.h).
//
// RenderNumber and RenderTitle run on the newest pending word at every word
// end and build a ready reading for numbers, amounts, initials, titles and
// list markers. RenderOrdinal runs when the dictionary found nothing and
// turns written ordinals, decades and digit strings into number readings.
#ifndef CORE_FRAME_DRIVER_NUMBER_WORDS_H_
#define CORE_FRAME_DRIVER_NUMBER_WORDS_H_

#include <cstdint>
#include <string_view>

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

// Whether `text` is an integer or a real number as written.
bool IsIntegerOrReal(std::string_view text);

// A new ready reading for the newest pending word, which the driver takes
// as it stands.
Reading& NewNumberReading();

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_NUMBER_WORDS_H_
