/*
 * Each query here walks the linked list of a word's readings. The tests sort readings into two
 * groups with small predicates, give up at the first reading that fits neither, and need both
 * groups to be seen. The filters pass a predicate to one shared deletion loop, so a test and its
 * filters agree on what a pair or a past form is.
 */
#include "core/en_ru/synthesis/adjective_noun_tests.h"

#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// A reading's variants are counted as allocated, not as in use: a pair whose
// noun the rules have hidden is still a pair.
bool IsSoleAdjective(const Reading& r) {
  return r.variants_allocated() == 1 && r.variant(1).code == kCodeAdjective;
}

bool IsAdjectiveNounPair(const Reading& r) {
  return r.variants_allocated() == 2 && r.variant(1).code == kCodeAdjective &&
         r.variant(2).code == kCodeNoun;
}

bool IsPresentMark(const Mark& m) { return m.view() == "0" || m.view() == "3"; }
bool IsPastMark(const Mark& m) { return m.view() == "2" || m.view() == "4"; }

template <typename Doomed>
void DeleteReadingsWhere(int k, Doomed doomed) {
  Reading* r = Words().MutableWord(k).first;
  while (r != nullptr) {
    if (doomed(*r)) {
      // The loop does not advance r itself here, so it relies on DeleteReading to move r on, even
      // when that call keeps a word's last reading.
      DeleteReading(k, r);
    } else {
      r = r->next;
    }
  }
}

}  // namespace

bool AdjectiveNounPair(int k) {
  bool sole = false;
  bool pair = false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (IsSoleAdjective(*r)) {
      sole = true;
    } else if (IsAdjectiveNounPair(*r)) {
      pair = true;
    } else {
      return false;
    }
  }
  return sole && pair;
}

void DropAdjectiveNounPairs(int k) { DeleteReadingsWhere(k, IsAdjectiveNounPair); }

void DropSoleAdjectives(int k) { DeleteReadingsWhere(k, IsSoleAdjective); }

bool PresentAndPastForms(int k) {
  bool present = false;
  bool past = false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code != kCodePlainVerb) return false;
    if (IsPresentMark(v.mark)) {
      present = true;
    } else if (IsPastMark(v.mark)) {
      past = true;
    } else {
      return false;
    }
  }
  return present && past;
}

void KeepPastForms(int k) {
  // Looks at the mark alone; the verb code is checked only in PresentAndPastForms.
  DeleteReadingsWhere(k, [](const Reading& r) { return !IsPastMark(r.ReadVariant(1).mark); });
}

}  // namespace vesk
