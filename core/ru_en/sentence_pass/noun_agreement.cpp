/*
 * Tests and narrows the readings of words in the shared word table by their grammatical form
 * pairs, codes and marks. The tests only read the table; the filters change it in place, either by
 * deleting whole readings or by removing pairs inside a variant, so a later call sees what an
 * earlier one left and the order of calls matters. Some operations look at the first reading alone
 * and others at all readings of a slot, which decides whether a second reading can change the
 * answer.
 */
#include "core/ru_en/sentence_pass/noun_agreement.h"

#include <algorithm>

#include "core/frame/driver/sentence_driver.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/reading_tests.h"
#include "core/frame/model/word_cursor.h"
#include "core/ru_en/english_text/english_forms.h"
#include "core/ru_en/english_text/rendering_fields.h"

namespace vesk {

namespace {

bool InSentence(int slot) { return slot >= 1 && slot <= WordCount(); }

// The count is capped at the size of the pair array, so the loops here cannot run past its end.
int PairCount(const Variant& v) {
  return std::min<int>(v.form_count, Variant::kFormPairs);
}

bool HoldsPair(const Variant& v, FormPair pair) {
  for (int k = 1; k <= PairCount(v); ++k) {
    if (v.form_pair(k) == pair) return true;
  }
  return false;
}

// Only the form digit is compared: the pair 42 holds form '4' whatever its number digit is.
bool HoldsForm(const Variant& v, uint8_t form) {
  for (int k = 1; k <= PairCount(v); ++k) {
    if (v.form_pair(k).form == form) return true;
  }
  return false;
}

// Removes the pairs of `v` for which `drop` holds; the rest move down and
// the freed places are blanked.
template <typename Drop>
void FilterPairs(Variant& v, Drop drop) {
  // Pairs are packed in place. The write position never passes the read position, so no pair is
  // overwritten before it is read: 11 42 12 without form '1' becomes 42 and two blanks.
  int kept = 0;
  int count = PairCount(v);
  for (int k = 1; k <= count; ++k) {
    FormPair p = v.form_pair(k);
    if (!drop(p)) v.form_pair(++kept) = p;
  }
  for (int k = kept + 1; k <= Variant::kFormPairs; ++k) v.form_pair(k) = FormPair{};
  v.form_count = static_cast<uint8_t>(kept);
}

// Answers null for a slot outside the sentence, a slot with no reading or a variant that is not
// allocated; callers must test for it before they filter.
Variant* MutableFirstVariant(int slot, int n) {
  if (!InSentence(slot)) return nullptr;
  Reading* r = Words().MutableWord(slot).first;
  if (r == nullptr || n < 1 || n > r->variants_allocated()) return nullptr;
  return &r->variant(n);
}

}  // namespace

// A mark other than "2", an empty one included, counts as not plural. A slot with one reading is
// therefore never ambiguous.
bool NumberAmbiguous(int slot, int n) {
  bool plural = false;
  bool other = false;
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    (r->ReadVariant(n).mark.view() == "2" ? plural : other) = true;
  }
  return plural && other;
}

// The first pair decides which form is still to be found. With x '1' and y '4', the pairs 41 11
// pass because '1' follows '4', but 21 11 41 fail because the first pair is neither.
bool PairsHoldBoth(int slot, int n, char x, char y) {
  const Variant& v = FirstVariantOf(slot, n);
  if (PairCount(v) < 2) return false;
  uint8_t first = v.form_pair(1).form;
  uint8_t other;
  if (first == static_cast<uint8_t>(x)) {
    other = static_cast<uint8_t>(y);
  } else if (first == static_cast<uint8_t>(y)) {
    other = static_cast<uint8_t>(x);
  } else {
    return false;
  }
  for (int k = 2; k <= PairCount(v); ++k) {
    if (v.form_pair(k).form == other) return true;
  }
  return false;
}

bool HasPairFirst(int slot, int n, char x) {
  return HoldsForm(FirstVariantOf(slot, n), static_cast<uint8_t>(x));
}

bool VariantHasPair(int slot, int n, FormPair pair) {
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (HoldsPair(r->ReadVariant(n), pair)) return true;
  }
  return false;
}

// The shared pair may come from any reading on either side, so a true answer does not say which
// readings agree.
bool PairsShared(int a, int n, int b, int m) {
  for (const Reading* r = Words().Word(b).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(m);
    for (int k = 1; k <= PairCount(v); ++k) {
      if (VariantHasPair(a, n, v.form_pair(k))) return true;
    }
  }
  return false;
}

// Ambiguity means that both kinds of reading are present, so whichever number is asked for, at
// least one reading matches it and stays.
void KeepReadingsOfNumber(int slot, int n, int number) {
  if (!InSentence(slot) || !NumberAmbiguous(slot, n)) return;
  DeleteReadingsWhere(slot, [&](const Reading& r) {
    bool plural = r.ReadVariant(n).mark.view() == "2";
    return number == 2 ? !plural : plural;
  });
}

void KeepPrepositionsForNoun(int prep, int n, int noun, int m) {
  if (!InSentence(prep)) return;
  auto governs_nothing = [&](const Reading& r) {
    const Variant& v = r.ReadVariant(n);
    // A reading that is not a preposition here is never a candidate for deletion, so it survives
    // beside the prepositions.
    if (v.code.view() != kCodePreposition) return false;
    uint8_t mark = v.mark.empty() ? 0 : v.mark[0];
    for (const Reading* nr = Words().Word(noun).first; nr != nullptr; nr = nr->next) {
      if (HoldsForm(nr->ReadVariant(m), mark)) return false;
    }
    return true;
  };
  // Candidates are counted before anything is deleted. If every reading would go, the noun gives
  // no help in choosing and the slot is left whole.
  int marked = 0;
  int total = 0;
  for (const Reading* r = Words().Word(prep).first; r != nullptr; r = r->next) {
    ++total;
    if (governs_nothing(*r)) ++marked;
  }
  if (marked == 0 || marked >= total) return;
  DeleteReadingsWhere(prep, governs_nothing);
}

void DropFormsNotGoverned(int prep, int n, int noun) {
  auto governed = [&](uint8_t form) {
    for (const Reading* r = Words().Word(prep).first; r != nullptr; r = r->next) {
      const Variant& v = r->ReadVariant(n);
      if (v.code.view() == kCodePreposition && !v.mark.empty() && v.mark[0] == form) return true;
    }
    return false;
  };
  auto filtered = [&](const Variant& var, bool several_readings) {
    std::string_view code = var.code.view();
    if (code != kCodeAdjective && code != kCodeParticiple && code != kCodeNoun) return false;
    // The only pair of a word with a single reading is kept, since there is nothing to choose
    // between.
    return PairCount(var) > 0 && (PairCount(var) >= 2 || several_readings);
  };
  for (int k = prep + 1; k <= noun && k <= WordCount(); ++k) {
    // Taken once, before any deletion, so the search below and the filtering after it pick the
    // same variants even when readings go in between.
    bool several_readings = Words().Word(k).reading_count > 1;
    // A word none of whose readings holds a governed form is not the
    // preposition's: it is left as it is.
    bool any_governed = false;
    for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
      for (int v = 1; v <= r->variants_allocated(); ++v) {
        const Variant& var = r->variant(v);
        if (!filtered(var, several_readings)) continue;
        for (int p = 1; p <= PairCount(var); ++p) {
          if (governed(var.form_pair(p).form)) any_governed = true;
        }
      }
    }
    if (!any_governed) continue;
    Reading* r = Words().MutableWord(k).first;
    while (r != nullptr) {
      bool emptied = false;
      for (int v = 1; v <= r->variants_allocated(); ++v) {
        Variant& var = r->variant(v);
        if (!filtered(var, several_readings)) continue;
        FilterPairs(var, [&](FormPair p) { return !governed(p.form); });
        // One variant that loses all its pairs is enough to condemn the reading, even if another
        // variant still has some.
        if (var.form_count == 0) emptied = true;
      }
      // The reading count is read afresh each time, so the last reading stays even when emptied.
      // The loop moves r on only for a kept reading; after a deletion it continues from where
      // DeleteReading leaves r.
      if (emptied && Words().Word(k).reading_count > 1) {
        DeleteReading(k, r);
      } else {
        r = r->next;
      }
    }
  }
}

bool PrepositionGovernsNoun(int noun, int m, int prep, int n) {
  bool animate = Words().FirstReading(noun).class_mark.view() == "o";
  for (const Reading* r = Words().Word(prep).first; r != nullptr; r = r->next) {
    // Variant n need not be the preposition in every reading, so the first variant coded as one is
    // used instead, and a reading without any is passed over.
    int v = n;
    if (r->ReadVariant(v).code.view() != kCodePreposition) {
      v = 0;
      for (int k = 1; k <= r->variants_allocated(); ++k) {
        if (r->ReadVariant(k).code.view() == kCodePreposition) {
          v = k;
          break;
        }
      }
      if (v == 0) continue;
    }
    const Mark& mark = r->ReadVariant(v).mark;
    uint8_t form = mark.empty() ? 0 : mark[0];
    if (form == '7') form = animate ? '3' : '4';
    for (const Reading* nr = Words().Word(noun).first; nr != nullptr; nr = nr->next) {
      const Variant& nv = nr->ReadVariant(m);
      if (nv.code.view() == kCodeNoun && HoldsForm(nv, form)) return true;
    }
  }
  return false;
}

// There is no guard as in KeepPairsWithFirst: if all pairs begin with x, the variant is left with
// none and its reading stays.
void DropPairsWithFirst(int slot, int n, char x) {
  Variant* v = MutableFirstVariant(slot, n);
  if (v == nullptr) return;
  FilterPairs(*v, [&](FormPair p) { return p.form == static_cast<uint8_t>(x); });
}

void KeepPairsWithFirst(int slot, int n, char x) {
  Variant* v = MutableFirstVariant(slot, n);
  if (v == nullptr || !HoldsForm(*v, static_cast<uint8_t>(x))) return;
  FilterPairs(*v, [&](FormPair p) { return p.form != static_cast<uint8_t>(x); });
}

void KeepPersonOne(int slot, int n) {
  if (!InSentence(slot) || Words().Word(slot).reading_count < 2) return;
  DeleteReadingsWhere(slot, [&](const Reading& r) { return r.ReadVariant(n).form_pairs[0].form != '1'; });
}

void DropPersonOne(int slot, int n) {
  if (!InSentence(slot) || Words().Word(slot).reading_count < 2) return;
  DeleteReadingsWhere(slot, [&](const Reading& r) { return r.ReadVariant(n).form_pairs[0].form == '1'; });
}

void KeepReadingsWithText(int slot, std::string_view text) {
  if (!InSentence(slot)) return;
  std::string wanted(text);
  // The wanted text is given the slot's capitals first, because the comparison is exact: "open" is
  // sought as "Open" under pattern 1 and as "OPEN" under pattern 2. Only ASCII letters are
  // changed.
  CasePattern p = Words().Word(slot).case_pattern;
  if (p == 2) {
    for (char& c : wanted) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
  } else if (p == 1 && !wanted.empty() && wanted[0] >= 'a' && wanted[0] <= 'z') {
    wanted[0] = static_cast<char>(wanted[0] - 32);
  }
  // Without a match the predicate below would hold for every reading, so the slot is left alone.
  bool any = false;
  for (const Reading* r = Words().Word(slot).first; r != nullptr; r = r->next) {
    if (FullSource(*r) == wanted) any = true;
  }
  if (!any) return;
  DeleteReadingsWhere(slot, [&](const Reading& r) { return FullSource(r) != wanted; });
}

void KeepReadingsWithVariantCode(int slot, int n, std::string_view code) {
  DeleteReadingsWhere(slot, [&](const Reading& r) { return r.ReadVariant(n).code.view() != code; });
}

// A single reading with a third code makes the answer false, and so does an empty slot.
bool ReadingsCover(int slot, int n, std::string_view c1, std::string_view c2) {
  bool seen1 = false;
  bool seen2 = false;
  const Reading* r = Words().Word(slot).first;
  if (r == nullptr) return false;
  for (; r != nullptr; r = r->next) {
    std::string_view code = r->ReadVariant(n).code.view();
    if (code == c1) {
      seen1 = true;
    } else if (code == c2) {
      seen2 = true;
    } else {
      return false;
    }
  }
  return seen1 && seen2;
}

void NarrowByAnimacy(int noun, int m, int word) {
  PositionCursor c{word, 1};
  int16_t status = kCursorMoved;
  int w = word;
  int v = 1;
  // The government variant of the verb before the noun.
  do {
    // Steps back at least once, so the variant of the word itself is not tested. Reaching the
    // start of the table ends the call with nothing changed.
    PrevPosition(w, v, status);
    if (status == kCursorStuck) return;
  } while (CodeAt(w, v) == kCodeAdverb || CodeAt(w, v) == kCodeNone || CodeAt(w, v) == kCodeAdjective);
  (void)c;
  // The variant with mark "7" and the position just before it, which must be coded as a plain
  // verb, together identify the governing verb.
  if (MarkAt(w, v).view() != "7") return;
  int pv = v;
  int pw = w;
  PrevPosition(pw, pv, status);
  if (status == kCursorStuck || CodeAt(pw, pv) != kCodePlainVerb) return;
  uint8_t form = 0;
  // The word is tested before the noun, so when both are animate form '4' wins; when neither is,
  // nothing is narrowed.
  if (Words().FirstReading(word).class_mark.view() == "o") {
    form = '4';
  } else if (Words().FirstReading(noun).class_mark.view() == "o") {
    form = '3';
  } else {
    return;
  }
  Reading* r = Words().MutableWord(noun).first;
  while (r != nullptr) {
    bool found = false;
    if (m >= 1 && m <= r->variants_allocated()) {
      Variant& var = r->variant(m);
      for (int k = 1; k <= PairCount(var); ++k) {
        if (var.form_pair(k).form == form) {
          // The pair is copied out first because the fill blanks the whole array, its own place
          // included.
          FormPair keep = var.form_pair(k);
          var.form_pairs.fill(FormPair{});
          var.form_pair(1) = keep;
          var.form_count = 1;
          found = true;
          break;
        }
      }
    }
    // A last reading without the wanted form stays with its pairs unchanged.
    if (!found && Words().Word(noun).reading_count > 1) {
      DeleteReading(noun, r);
    } else {
      r = r->next;
    }
  }
}

// Only a noun's first pair counts, so a noun with pairs 41 11 does not pass for a subject here.
// Nothing after the slot gives true.
bool NoSubjectAfter(int slot) {
  for (int k = slot + 1; k <= WordCount(); ++k) {
    std::string_view code = CodeOf(k);
    if (IsVerbClass(code)) return false;
    if (code == kCodeNoun && FirstPairOf(k).form == '1') return false;
  }
  return true;
}

}  // namespace vesk
