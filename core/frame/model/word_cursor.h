// Cursors over the translation words of the sentence, and the boundary and
// noun-group tests built on them. A position is (word, variant): a slot and
// a variant of its first reading; a reading position adds the reading. None
// of these operations changes the model. A cursor may stand at word 0 (before
// the sentence); reads at any position outside the sentence see no word.
//
// A walk starts with status kCursorMoved and runs while the status is not
// kCursorStuck.
#ifndef CORE_FRAME_MODEL_WORD_CURSOR_H_
#define CORE_FRAME_MODEL_WORD_CURSOR_H_

#include <cstdint>

#include "core/frame/model/word_table.h"

namespace vesk {

// Cursor statuses.
constexpr int16_t kCursorMoved = 0;
// Moved onto another word whose first reading has span 0 (found nowhere).
constexpr int16_t kCursorOntoUnfound = 1;
// Did not move (sentence start or end); the position is unchanged.
constexpr int16_t kCursorStuck = 2;

// The grammar code and the variant mark at a position: of that variant of
// the slot's first reading; empty where there is no such variant.
// Inline: the walks ask at every step.
inline const GrammarCode& CodeAt(int word, int variant) {
  return Words().FirstReading(word).ReadVariant(variant).code;
}
inline const Mark& MarkAt(int word, int variant) {
  return Words().FirstReading(word).ReadVariant(variant).mark;
}

// The next position after (word, variant) and its status. From word 0 the
// next position is (1, 1) and `status` is left as it was.
void NextPositionStep(int word, int variant, int& next_word, int& next_variant, int16_t& status);
// The previous position: the previous variant, else the last variant in
// use of the previous word (1 when it has none or one).
void PrevPositionStep(int word, int variant, int& prev_word, int& prev_variant, int16_t& status);
// The steps applied: the position changes unless the status is kCursorStuck.
void NextPosition(int& word, int& variant, int16_t& status);
void PrevPosition(int& word, int& variant, int16_t& status);

// A position and the status of its last move. Next/Prev answer false, and
// leave the position, at the ends of the sentence.
struct PositionCursor {
  int word = 0;
  int variant = 1;
  int16_t status = kCursorMoved;

  bool Next() {
    NextPosition(word, variant, status);
    return status != kCursorStuck;
  }
  bool Prev() {
    PrevPosition(word, variant, status);
    return status != kCursorStuck;
  }
};

// As NextPositionStep/PrevPositionStep over the variants in use of the given
// reading; a move to another word sets `reading` to its first reading (the
// previous word's last variant in use, going back).
void NextReadingStep(int word, int variant, Reading* reading, int& next_word, int& next_variant,
                     Reading*& next_reading, int16_t& status);
void PrevReadingStep(int word, int variant, Reading* reading, int& prev_word, int& prev_variant,
                     Reading*& prev_reading, int16_t& status);
void NextReadingPosition(int& word, int& variant, Reading*& reading, int16_t& status);
void PrevReadingPosition(int& word, int& variant, Reading*& reading, int16_t& status);

// Whether a clause boundary follows word k: the next word, after any
// conjunctions ("55") and commas, is the sentence end, a verb, or one of
// "11" "51" "52" "**" "()". True when k+1 is the last word (or beyond it).
bool BoundaryFollows(int k);
// Whether a clause boundary precedes word k: the previous word, after at
// most one adverb and then at most one article, is the sentence start, a
// verb, or one of "11" "52" "**" "()". True for k <= 1.
bool BoundaryPrecedes(int k);
// Whether the words after k form a noun group: an optional article, then a
// noun alone, or an optional adverb with adjective runs joined by "55" or
// commas and then a noun.
bool NounGroupFollows(int k);
// The noun that ends the noun group after k: status 0 and its position, or
// status 1 (position unchanged) when there is none.
void FindNounAfter(int k, int& word, int& variant, int16_t& status);

}  // namespace vesk

#endif  // CORE_FRAME_MODEL_WORD_CURSOR_H_
