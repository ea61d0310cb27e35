// Word entry: turns the pending word (or phrase) at the head of the buffer
// into the next slot of the word table. It completes the dictionary search
// over the later dictionaries (a match of two or more words ends it), gives
// a word found nowhere its own text as reading (with readings guessed from
// its ending in English), fixes the case of what will be written, folds
// "have" + "been" into the word before, lets the auxiliary-verb patterns
// take the word, and otherwise appends it. The 99th word ends the clause.
//
// The readings in sentence_model.pending_readings pass to the slot that
// receives them, or are freed when the word is not kept; the markup of the
// word always stays in the sentence.
#ifndef CORE_FRAME_DRIVER_WORD_ENTRY_H_
#define CORE_FRAME_DRIVER_WORD_ENTRY_H_

#include <cstdint>

namespace vesk {

// `final` is 1 for a whole word or the last part of a split word, 0 for a
// leading part; `separator` is a blank for the first part, else the "-" or
// "/" in front of this part. Sets driver.entry_span.
void EnterWord(int final, uint8_t separator, uint8_t direction);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_WORD_ENTRY_H_
