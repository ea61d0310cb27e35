/*
 * Walks a cursor over the sentence for the phrase rules and overwrites variant 1 in the readings
 * of a word.
 */
#include "core/en_ru/shared/rule_cursor.h"

namespace vesk {

bool RuleCursor::SkipForward(std::initializer_list<std::string_view> codes) {
  // Each step moves one position on or reports the end, so the walk is
  // bounded by the positions of the sentence.
  for (;;) {
    bool listed = false;
    for (std::string_view c : codes) listed = listed || code() == c;
    if (!listed) return true;
    if (!Next()) return false;
  }
}

bool RuleCursor::FindNounAfterWord(int k) {
  // FindNounAfter reports success as 0 in found and is given no status, so status is set by hand
  // below.
  int16_t found = 1;
  FindNounAfter(k, word, variant, found);
  status = kCursorMoved;
  return found == 0;
}

// Word k itself is tested first: if its code is neither of the two, the cursor stays at (k, 1) and
// the result is true.
bool SkipAdverbsFrom(int k, RuleCursor& cursor) {
  cursor = RuleCursor{k, 1};
  return cursor.SkipForward({kCodeAdverb, kCodeNone});
}

// A reading with no allocated variant is skipped, as it has no variant 1 to write.
void WriteRawTranslation(int k, std::string_view text) {
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1) r->variant(1).translation = TranslationText(text);
  }
}

void WriteFirstCode(int k, std::string_view code) {
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1) r->variant(1).code = GrammarCode(code);
  }
}

void ClearEndingClasses(int k) {
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() >= 1) r->variant(1).ending_class.Clear();
  }
}

}  // namespace vesk
