// Word entry: turns the pending word (or phrase) at the head of the buffer
// into the next slot of the word table. It completes the dictionary search
// over the later dictionaries (a match of two or more words ends it), gives
// a word found nowhere its own text as reading (with the readings the
// direction guesses from its ending), has the direction case what will be
// written, lets the direction's folds take the word into the slots before
// it, and otherwise appends it. The 99th word ends the clause.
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

// The pending word becomes slot n+1 (n the word count): P, the pending
// readings, as its readings, `reading_counter`-1 as its number of readings,
// PendingCase[1] as its pattern, item lists cleared. With `final` = 1 the
// slot also takes PendingItems[1..s], s being the span of P's first reading
// (1 when it is 0 or less). P is null afterwards: the slot owns the list.
// REQUIRES: n < 100 (else range violation).
void AppendWordSlot(int reading_counter, int final);
// The same operation, under the name the word entry uses when no fold took
// the word.
void AppendWord(int reading_counter, int final);
// Fills slot `k` (1..n) with P as AppendWordSlot does, without growing the
// table; the slot's earlier readings and markup must have been moved away.
void FillWordSlot(int k, int reading_counter, int final);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_WORD_ENTRY_H_
