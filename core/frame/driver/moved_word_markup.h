// Markup of words the translation puts in another order. A slot's item
// lists hold the markup read after its word and stay with the position
// when words change places; where the sentence's words come out in an
// order other than the one they were read in ("a {\b software} engineer":
// инженер программного обеспечения), the formatting would stay on the
// word now standing there. TakeMovedWordMarkup gives every moved word the
// markup that covered it instead: what opened before it (a group's brace,
// a start tag, OpensFollowingWords of the job's writer) goes before its
// translation, and the rest of what followed it (the closing brace or end
// tag) after it.
#ifndef CORE_FRAME_DRIVER_MOVED_WORD_MARKUP_H_
#define CORE_FRAME_DRIVER_MOVED_WORD_MARKUP_H_

#include <vector>

#include "core/frame/io/markup_item.h"

namespace vesk {

// The markup to write before and after slot p (index p, 1..word count) of
// the sentence, taken out of the slots' item lists.
struct MovedWordMarkup {
  std::vector<MarkupItem*> before;
  std::vector<MarkupItem*> after;
};

// Reads the sentence's word table (the slots' source_word numbers); when
// no word came out of its order, or a job writer is missing, returns empty
// vectors and changes nothing. Otherwise moves, for each stretch of words
// the translation reordered (and the word right after it), the markup
// read between those words out of the item lists into the result. Items
// of the writer's kinds (which travel with their word already), the
// driver's own spacing items and markup that stood inside a word stay in
// their lists. The caller writes (or frees) every item it is handed.
MovedWordMarkup TakeMovedWordMarkup();

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_MOVED_WORD_MARKUP_H_
