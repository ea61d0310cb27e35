/*
 * Joins a pending "been" to a preceding "have" slot: it checks every condition first, then prunes
 * the slot's readings, moves the pending markup over and frees the pending readings, so a false
 * return leaves both untouched.
 */
#include "core/en_ru/auxiliary_verbs/have_been.h"

#include "core/frame/driver/pending_words.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"

namespace vesk {

bool FoldBeen() {
  int n = WordCount();
  if (n < 1 || Words().FirstReading(n).source.view() != "have") return false;
  if (sentence_model.pending_readings->source.view() != "been") return false;
  bool known = false;
  for (const Reading* r = Words().Word(n).first; r != nullptr; r = r->next) {
    if (r->source.view() == "have been") known = true;
  }
  // Without a "have been" reading nothing would carry the word: it is
  // entered as it is.
  if (!known) return false;
  bool first_kept = true;
  Reading* r = Words().MutableWord(n).first;
  while (r != nullptr) {
    if (r->source.view() != "have been") {
      // No step to r->next here: the loop relies on DeleteReading to move r on.
      DeleteReading(n, r);
      continue;
    }
    if (r->class_mark == std::string_view("&") || r->class_mark == std::string_view("*")) {
      r->class_mark.Clear();
    }
    if (first_kept) {
      first_kept = false;
      // Done for the first kept reading only; span 1 moves list 1 alone. Nulling the source leaves
      // the slot as sole holder.
      for (int k = 1; k <= kMaxPendingWords; ++k) {
        AppendItem(Words().MutableWord(n).item_list(1), pending.Items(k));
        pending.Items(k) = nullptr;
        if (k >= sentence_model.pending_readings->span) break;
      }
    }
    r = r->next;
  }
  // Freed last, because the loop above reads span from it.
  FreeReadingList(sentence_model.pending_readings);
  return true;
}

}  // namespace vesk
