// A cursor for the post-resolution phrase rules, and the few writes they
// share. The cursor walks the positions of the sentence (a word and a
// variant of its first reading) through NextPosition/PrevPosition and says
// when it ran into either end; the terms it is read with (a word's source,
// code, mark, "covers") are those of pre_resolution_rules.h.
#ifndef CORE_EN_RU_SHARED_RULE_CURSOR_H_
#define CORE_EN_RU_SHARED_RULE_CURSOR_H_

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// Word k has two or more readings.
inline bool IsAmbiguous(int k) { return Words().Word(k).reading_count >= 2; }
// The last variant in use of a reading, at least 1.
inline int LastUsedVariant(const Reading& reading) {
  return reading.variants_used <= 1 ? 1 : reading.variants_used;
}

// A PositionCursor that reads the code and mark at its position.
struct RuleCursor : PositionCursor {
  std::string_view code() const { return CodeAt(word, variant).view(); }
  std::string_view mark() const { return MarkAt(word, variant).view(); }
  // Moves forward while the code at the cursor is one of `codes`. Returns
  // false when the end of the sentence stopped it.
  bool SkipForward(std::initializer_list<std::string_view> codes);
  // FindNounAfter(k): true, with the cursor on the noun, when one ends the
  // noun group after word k.
  bool FindNounAfterWord(int k);
};

// The skip scan: from (k, 1) forward over positions coded "66" or "99".
// Returns false when it ran into the end of the sentence.
bool SkipAdverbsFrom(int k, RuleCursor& cursor);

// Writes `text` as it stands (no case pattern) as the translation of
// variant 1 of every reading of word k. REQUIRES: k in the sentence.
void WriteRawTranslation(int k, std::string_view text);
// Sets the code of variant 1 of every reading of word k.
void WriteFirstCode(int k, std::string_view code);
// Empties the ending class of variant 1 of every reading of word k.
void ClearEndingClasses(int k);

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_RULE_CURSOR_H_
