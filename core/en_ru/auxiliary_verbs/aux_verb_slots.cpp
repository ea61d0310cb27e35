#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"

#include <algorithm>

#include "core/en_ru/auxiliary_verbs/aux_verb_patterns.h"
#include "core/en_ru/resolution/past_aspect.h"
#include "core/frame/data/linguistic_data.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"

namespace vesk {

namespace {

constexpr uint8_t kPast = '2';
constexpr uint8_t kPerfectivePast = '4';

bool IsPhraseSense(const Reading& r) {
  return r.class_mark == std::string_view("&") || r.class_mark == std::string_view("*");
}

std::string_view SourceOf(int k) { return Words().FirstReading(k).source.view(); }

bool FirstCodeIsAdverbOrParticle(int k) {
  const GrammarCode& code = Words().FirstReading(k).ReadVariant(1).code;
  return code == kCodeAdverb || code == kCodeNone;
}

bool PastFormPending() {
  return HasVerbForm(sentence_model.pending_readings, kPast) ||
         HasVerbForm(sentence_model.pending_readings, kPerfectivePast);
}

}  // namespace

void ReplaceLastWordSlot(int reading_counter, int final) {
  WordTable& words = Words();
  int n = words.word_count();
  WordSlot& last = words.MutableWord(n);
  for (MarkupItem*& list : last.item_lists) {
    if (list == nullptr) continue;
    if (n < 2) {
      AppendItem(pending.lead_items, list);
    } else {
      AppendItem(words.MutableWord(n - 1).item_list(WordSlot::kItemLists), list);
    }
    list = nullptr;
  }
  FreeReadingList(last.first);
  last.reading_count = 0;
  FillWordSlot(n, reading_counter, final);
}

void RotateWordSlots(int start, int end) {
  WordTable& words = Words();
  CheckRange(start >= 1 && start < end && end <= words.word_count());
  WordSlot& first = words.MutableWord(start);
  Reading* saved_list = first.first;
  int16_t saved_count = first.reading_count;
  CasePattern saved_case = first.case_pattern;
  int16_t saved_place = first.source_word;
  for (int k = start; k < end; ++k) {
    WordSlot& to = words.MutableWord(k);
    const WordSlot& from = words.MutableWord(k + 1);
    to.first = from.first;
    to.reading_count = from.reading_count;
    to.case_pattern = from.case_pattern;
    to.source_word = from.source_word;
  }
  WordSlot& last = words.MutableWord(end);
  last.first = saved_list;
  last.reading_count = saved_count;
  last.case_pattern = saved_case;
  last.source_word = saved_place;
}

void KeepReadingsHoldingCode(int word, std::string_view code) {
  GrammarCode wanted(code.substr(0, 2));
  Reading* r = Words().MutableWord(word).first;
  while (r != nullptr) {
    bool has = false;
    for (int v = 1; v <= r->variants_used && v <= r->variants_allocated(); ++v) {
      if (r->variant(v).code == wanted) has = true;
    }
    if (has) {
      r = r->next;
    } else {
      DeleteReading(word, r);
    }
  }
}

bool IsAdverbOrParticle(int word) {
  const Reading& r = Words().FirstReading(word);
  for (int v = 1; v <= r.variants_used && v <= r.variants_allocated(); ++v) {
    const GrammarCode& code = r.variant(v).code;
    if (!(code == kCodeAdverb || code == kCodeNone)) return false;
  }
  return true;
}

bool Adv(int k) { return k >= 1 && k <= WordCount() && IsAdverbOrParticle(k); }

bool RepeatedActAround(int n) {
  auto repeated = [](std::string_view w) {
    return w != "never" && w != "ever" && IsHabitualWord(w);
  };
  auto ends_clause = [](std::string_view w) {
    return IsClauseBreakWord(w) || w == "." || w == "!" || w == "?";
  };
  for (int k = std::min(n, WordCount()); k >= 1; --k) {
    std::string_view w = Words().FirstReading(k).source.view();
    if (ends_clause(w)) break;
    if (repeated(w)) return true;
  }
  const int count = std::min<int>(pending.count, kMaxPendingWords);
  for (int k = 2; k <= count; ++k) {
    std::string_view w = pending.words(k).view();
    if (ends_clause(w)) return false;
    if (repeated(w)) return true;
    if (w == "for" || w == "all") {
      for (int j = k + 1; j <= count && j <= k + 3; ++j) {
        if (IsLengthOfTimeWord(pending.words(j).view())) return true;
      }
    }
  }
  return false;
}

bool HasVerbForm(const Reading* list, uint8_t form) {
  for (const Reading* r = list; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code == kCodePlainVerb && v.mark.size() == 1 && v.mark[0] == form && !IsPhraseSense(*r)) {
      return true;
    }
  }
  return false;
}

std::bitset<256> VerbFormsOf(const Reading* list) {
  std::bitset<256> forms;
  for (const Reading* r = list; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(1);
    if (v.code == kCodePlainVerb && v.mark.size() == 1 && !IsPhraseSense(*r)) forms.set(v.mark[0]);
  }
  return forms;
}

bool HasShortAdjectiveReading(const Reading* list) {
  for (const Reading* r = list; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).code == kCodeShortAdjective && !IsPhraseSense(*r)) return true;
  }
  return false;
}

bool HasOnlyMarkedReadings() {
  const Reading* r = sentence_model.pending_readings;
  if (r == nullptr) return false;
  for (; r != nullptr; r = r->next) {
    if (!IsPhraseSense(*r)) return false;
  }
  return true;
}

void FilterVerbReadings(int mode, uint8_t a, uint8_t b) {
  int n = WordCount();
  Reading* r = Words().MutableWord(n).first;
  while (r != nullptr) {
    const Variant& v = r->ReadVariant(1);
    bool keep = false;
    switch (mode) {
      case 1:
        keep = v.code == kCodePlainVerb && v.mark.size() == 1 && v.mark[0] == a;
        break;
      case 2:
        keep = v.code == kCodeShortAdjective || IsPhraseSense(*r);
        break;
      case 3:
        keep = v.code == kCodeReflexiveVerb;
        break;
      default:
        break;
    }
    if (keep) {
      if (mode == 1) r->variant(1).mark = Mark(std::string_view(reinterpret_cast<const char*>(&b), 1));
      r = r->next;
    } else {
      DeleteReading(n, r);
    }
  }
}

namespace {

bool InWouldOrWill(std::string_view s) {
  return s == "would" || s == "will not" || s == "won't" || s == "would not" ||
         s == "wouldn't" || s == "will";
}

// A modal of obligation at slot m: "must"/"should" forms always, "shall"
// forms only when not after "i" or "we" (there they build the future).
bool ObligationModalAt(int m) {
  std::string_view s = SourceOf(m);
  if (s == "must" || s == "should" || s == "should not" || s == "shouldn't" || s == "must not") {
    return true;
  }
  if (s == "shall" || s == "shall not" || s == "shan't") {
    std::string_view before = SourceOf(m - 1);
    return before != "i" && before != "we";
  }
  return false;
}

// The words after which a verb is its participle: the forms of "be" and
// "have" (a joined "has been", "will be" ends in one of them).
bool TakesParticiple(std::string_view s) {
  for (std::string_view form : {"be", "is", "are", "was", "were", "been", "being", "am", "have",
                                "has", "had", "is not", "are not", "was not", "were not",
                                "has not", "have not", "had not"}) {
    if (s == form || (s.size() > form.size() && s.ends_with(form) &&
                      s[s.size() - form.size() - 1] == ' ')) {
      return true;
    }
  }
  return false;
}

// A verb whose past and participle are written as its base form ("read",
// "put", "cut", "set") comes from the word analysis with the readings of
// the base form only. After a form of "be" or "have" it is the participle,
// and right after "he", "she" or "it" (no -s, no auxiliary before them)
// the past: its readings take the past marks, so that the auxiliary groups
// and the verb forms treat it as they treat "written" and "wrote".
void MarkPastOfSameFormVerb() {
  Reading* p = sentence_model.pending_readings;
  if (p == nullptr) return;
  // Only base-form verb readings change: a word without one (most words)
  // needs no look-up in the irregular verbs.
  if (!HasVerbForm(p, '0') && !HasVerbForm(p, '3')) return;
  int record = FindIrregularVerb(p->source.view());
  const IrregularVerb* verb = IrregularVerbAt(record);
  if (verb == nullptr || verb->base != 0 || verb->form2 != record || verb->form3 != record) return;
  int k = WordCount();
  if (k >= 1 && IsAdverbOrParticle(k)) --k;
  if (k < 1) return;
  std::string_view before = SourceOf(k);
  bool past = (before == "he" || before == "she" || before == "it") &&
              (k == 1 || !IsVerbCode(Words().FirstReading(k - 1).ReadVariant(1).code));
  if (!past && !TakesParticiple(before)) return;
  for (Reading* r = p; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1 || IsPhraseSense(*r)) continue;
    Variant& v = r->variant(1);
    if (v.code != kCodePlainVerb || v.mark.size() != 1) continue;
    if (v.mark[0] == '0') v.mark = "2";
    if (v.mark[0] == '3') v.mark = "4";
  }
}

}  // namespace

bool IsWouldHaveGroup() {
  int n = WordCount();
  // Every form of the group ends in "have" or has it just before an adverb.
  if (n <= 2 || (SourceOf(n) != "have" && SourceOf(n - 1) != "have")) return false;
  if (!PastFormPending()) return false;
  if (SourceOf(n) == "have" && InWouldOrWill(SourceOf(n - 1))) return true;
  if (FirstCodeIsAdverbOrParticle(n) && SourceOf(n - 1) == "have" && InWouldOrWill(SourceOf(n - 2))) {
    return true;
  }
  return SourceOf(n) == "have" && FirstCodeIsAdverbOrParticle(n - 1) && InWouldOrWill(SourceOf(n - 2));
}

// "could" at slot m: "could have gone" folds as "should have gone" does,
// into the modal and the infinitive (мог пойти).
bool CouldAt(int m) {
  std::string_view s = SourceOf(m);
  return s == "could" || s == "could not" || s == "couldn't";
}

bool HaveGroupModalAt(int m) { return ObligationModalAt(m) || CouldAt(m); }

bool IsShouldHaveGroup() {
  int n = WordCount();
  // As above: "have" last or just before an adverb.
  if (n <= 2 || (SourceOf(n) != "have" && SourceOf(n - 1) != "have")) return false;
  if (n > 2 && PastFormPending() && HaveGroupModalAt(n - 1) && SourceOf(n) == "have") return true;
  if (n > 3 && IsAdverbOrParticle(n) && HaveGroupModalAt(n - 2) && SourceOf(n - 1) == "have") {
    return true;
  }
  return n > 3 && IsAdverbOrParticle(n - 1) && HaveGroupModalAt(n - 2) && SourceOf(n) == "have";
}

bool FoldAuxiliaryVerbGroup(int reading_counter, int final) {
  MarkPastOfSameFormVerb();
  return FoldAuxiliaryVerbPattern(reading_counter, final);
}

}  // namespace vesk
