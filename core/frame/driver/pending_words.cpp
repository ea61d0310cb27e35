#include "core/frame/driver/pending_words.h"

#include "core/frame/data/dictionary_set.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/plug_ins.h"

namespace vesk {

PendingWordState pending;

void ResetPendingWords() {
  for (MarkupItem*& list : pending.items) {
    FreeItems(list);
    list = nullptr;
  }
  FreeItems(pending.lead_items);
  pending.lead_items = nullptr;
  FreeItems(pending.dot_items);
  pending.dot_items = nullptr;
  FreeReadingList(sentence_model.pending_readings);
  pending.count = 0;
  pending.words = PendingWords();
  pending.cases.fill(0);
  pending.written = PendingWords();
  pending.unfound_word_text.Clear();
  pending.ready_reading = nullptr;
  current_dictionary = 1;
  for (int k = 1; k <= kMaxPendingWords; ++k) ForgetPendingWordForms(k);
}

void PendingWords::Drop(int covered) {
  CheckRange(covered >= 1 && covered <= kMaxPendingWords);
  // The dropped texts leave the window: emptied, as every text outside it.
  for (size_t i = start_; i < start_ + static_cast<size_t>(covered); ++i) texts_[i].Clear();
  start_ += static_cast<size_t>(covered);
  if (start_ > kMaxPendingWords) {
    // The window would leave the store: its texts still stored go back to
    // the front, where every text is empty; the rest of it is empty too.
    size_t stored = texts_.size() - start_;
    for (size_t i = 0; i < stored; ++i) {
      texts_[i] = texts_[start_ + i];
      texts_[start_ + i].Clear();
    }
    start_ = 0;
  }
}

void ShiftPendingWords(int covered) {
  if (covered < 1) covered = 1;
  if (covered > kMaxPendingWords) covered = kMaxPendingWords;
  pending.words.Drop(covered);
  pending.written.Drop(covered);
  for (int i = 1; i <= kMaxPendingWords; ++i) {
    int from = i + covered;
    if (from <= kMaxPendingWords) {
      pending.Case(i) = pending.Case(from);
      pending.Items(i) = pending.Items(from);
    } else {
      // The vacated entries: their lists moved down or went to a slot, so
      // they are only forgotten here; one list never has two holders.
      pending.Case(i) = 0;
      pending.Items(i) = nullptr;
    }
  }
  // The list of a token being built behind eight pending words.
  MarkupItem*& beyond = pending.Items(kMaxPendingWords + 1);
  if (beyond != nullptr) {
    AppendItem(pending.Items(kMaxPendingWords + 1 - covered), beyond);
    beyond = nullptr;
  }
  for (int i = 0; i < covered; ++i) ShiftPendingWordForms();
  pending.count = static_cast<int16_t>(pending.count > covered ? pending.count - covered : 0);
}

Reading& NewReadyReading() {
  FreeReadingList(sentence_model.pending_readings);
  Reading* r = new Reading();
  r->span = 1;
  r->variants_used = 1;
  r->AllocateVariants(1);
  sentence_model.pending_readings = r;
  pending.ready_reading = r;
  return *r;
}

bool PendingReadingsFound() {
  const Reading* r = sentence_model.pending_readings;
  return r != nullptr && r->span != 0;
}

}  // namespace vesk
