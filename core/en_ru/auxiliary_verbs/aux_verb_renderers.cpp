#include "core/en_ru/auxiliary_verbs/aux_verb_renderers.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"
#include "core/frame/driver/pending_words.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/markup_item.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Russian texts and classes, cp1251.
constexpr std::string_view kBy = "бы"_cp1251;
constexpr std::string_view kNe = "не"_cp1251;
constexpr std::string_view kByNe = "бы не"_cp1251;
constexpr std::string_view kNeBy = "не бы"_cp1251;
constexpr std::string_view kDolzh = "долж"_cp1251;
constexpr std::string_view kNeDolzh = "не долж"_cp1251;
constexpr std::string_view kBud = "буд"_cp1251;
constexpr std::string_view kNeBud = "не буд"_cp1251;
constexpr std::string_view kByt = "быть"_cp1251;
constexpr std::string_view kClassDolzh = "е1"_cp1251;
constexpr std::string_view kClassBud = "е4"_cp1251;
constexpr std::string_view kClassBy = "24";                             // бы, no ending

constexpr std::string_view kMute = "*";

std::string_view SourceOf(int k) { return Words().FirstReading(k).source.view(); }

bool IsWouldForm(std::string_view s) { return OneOf(s, {"would", "would not", "wouldn't"}); }
bool IsWillForm(std::string_view s) { return OneOf(s, {"will", "will not", "won't"}); }
bool IsShallForm(std::string_view s) { return OneOf(s, {"shall", "shall not", "shan't"}); }
bool IsShouldForm(std::string_view s) { return OneOf(s, {"should", "should not", "shouldn't"}); }
bool IsNegatedObligation(std::string_view s) {
  return OneOf(s, {"shall not", "shan't", "should not", "shouldn't"});
}

bool StartsWithWould(std::string_view s) { return s.substr(0, 5) == "would"; }

// What the pending word offers, read before it is placed (placing hands P
// over to a slot).
struct VerbForms {
  bool f1 = false;
  bool f2 = false;
  bool f3 = false;
  bool f4 = false;
  bool short_adjective = false;
};

VerbForms PendingForms() {
  const Reading* p = sentence_model.pending_readings;
  VerbForms v;
  v.f1 = HasVerbForm(p, '1');
  v.f2 = HasVerbForm(p, '2');
  v.f3 = HasVerbForm(p, '3');
  v.f4 = HasVerbForm(p, '4');
  v.short_adjective = HasShortAdjectiveReading(p);
  return v;
}

// Slot k's first reading with a first variant to write into; null when the
// slot has no reading (nothing to change then).
Reading* Aux(int k) {
  if (k < 1 || k > WordCount()) return nullptr;
  Reading* r = Words().MutableWord(k).first;
  if (r == nullptr) return nullptr;
  if (r->variants_allocated() < 1) {
    r->AllocateVariants(1);
    r->variants_used = 1;
  }
  return r;
}

// "Set A to (T, G, M, E)": variant 1 of slot k's first reading gets the
// translation, code, mark and ending class given; kKeep leaves a field as
// it is, an empty text empties it.
using Field = std::optional<std::string_view>;
constexpr Field kKeep = std::nullopt;

void SetAux(int k, Field translation, Field code, Field mark, Field ending_class) {
  Reading* r = Aux(k);
  if (r == nullptr) return;
  Variant& v = r->variant(1);
  if (translation) v.translation = TranslationText(*translation);
  if (code) v.code = GrammarCode(*code);
  if (mark) v.mark = Mark(*mark);
  if (ending_class) v.ending_class = ShortString<2>(*ending_class);
}

void SetTranslationOf(int k, std::string_view text) {
  if (Reading* r = Aux(k)) r->variant(1).translation = TranslationText(text);
}
void SetCode(int k, std::string_view code) {
  if (Reading* r = Aux(k)) r->variant(1).code = GrammarCode(code);
}
void SetMark(int k, std::string_view mark) {
  if (Reading* r = Aux(k)) r->variant(1).mark = Mark(mark);
}
void SetEndingClass(int k, std::string_view ending_class) {
  if (Reading* r = Aux(k)) r->variant(1).ending_class = ShortString<2>(ending_class);
}
void SetSource(int k, std::string_view source) {
  if (Reading* r = Aux(k)) r->source = SourceText(source);
}
void SetSpan1(int k) {
  if (Reading* r = Aux(k)) r->span = 1;
}

// Variants 2 up to the allocated count get an empty translation and code.
void ClearLaterVariants(int k, std::string_view code = "") {
  Reading* r = Aux(k);
  if (r == nullptr) return;
  for (int v = 2; v <= r->variants_allocated(); ++v) {
    r->variant(v).translation.Clear();
    r->variant(v).code = GrammarCode(code);
  }
}

void OneVariant(int k) {
  if (Reading* r = Aux(k)) r->variants_used = 1;
}

void MarkExtra(int k, std::string_view mark) {
  if (Reading* r = Aux(k)) r->extra_code = ShortString<2>(mark);
}

void KeepFirst(int k) {
  if (k >= 1 && k <= WordCount()) KeepFirstReading(k);
}

// Variant 1 of slot k reads "бы не" in the slot's own case; the later
// variants are written as nothing.
void ByNeOnly(int k) {
  if (Reading* r = Aux(k)) {
    for (int v = 2; v <= r->variants_allocated(); ++v) r->variant(v).translation = TranslationText(kMute);
  }
  SetTranslation(k, 1, kByNe);
}

// The negated "would": "бы не", one word wide when written "wouldn't".
void NotForm(int k) {
  Reading* r = Aux(k);
  if (r == nullptr) return;
  if (r->source.view() == "wouldn't") r->span = 1;
  ByNeOnly(k);
}

// Slot k goes to position m, the slots between move up one place. A move
// that would take a word before the first slot is skipped.
void Move(int k, int m) {
  if (m < 1 || m >= k || k > WordCount()) return;
  MoveWord(m, k);
}

// Whether an adverb-like word at a slot is the modal itself and stays put.
using StaysPut = bool (*)(std::string_view source);
bool NeverStays(std::string_view) { return false; }
bool IsOneWordWould(std::string_view s) { return s == "would" || s == "wouldn't"; }

// The adverb moves of the three-word groups: an adverb in the last slot, or
// else one in the slot before it, goes in front of the modal two slots back.
// `last_stays` and `before_stays` name the words of those slots that are not
// moved.
void MoveAdverbBeforeModal(StaysPut last_stays = NeverStays,
                           StaysPut before_stays = NeverStays) {
  int n = WordCount();
  if (Adv(n) && !last_stays(SourceOf(n))) {
    Move(n, n - 2);
  } else if (Adv(n - 1) && !before_stays(SourceOf(n - 1))) {
    Move(n - 1, n - 2);
  }
}

// An adverb in the last slot goes in front of the word before it.
void MoveAdverbBeforeLastWord() {
  int n = WordCount();
  if (Adv(n)) Move(n, n - 1);
}

// "would" or "wouldn't" (`modal`) at slot k before a plain verb: "бы" or
// "бы не" coded 66, written after a "not" that stands before it.
void ConditionalWould(int k, std::string_view modal) {
  KeepFirst(k);
  if (modal == "wouldn't") {
    NotForm(k);
  } else {
    SetTranslationOf(k, kBy);
  }
  SetCode(k, "66");
  if (SourceOf(k - 1) == "not") Move(k, k - 1);
}

// The modal of obligation takes "долж-" (or "не долж-") with its ending
// class; `one_variant` also cuts the reading to its first variant.
void ObligationStem(int k, bool one_variant) {
  std::string_view s = SourceOf(k);
  if (IsNegatedObligation(s)) {
    SetAux(k, kNeDolzh, "47", kKeep, kClassDolzh);
    ClearLaterVariants(k);
    OneVariant(k);
  } else if (s == "shall" || s == "should") {
    SetAux(k, kDolzh, "47", kKeep, kClassDolzh);
    if (one_variant) {
      ClearLaterVariants(k);
      OneVariant(k);
    }
  }
}

// Every reading of the list gets the extra code `mark`.
void MarkAllReadings(Reading* list, std::string_view mark) {
  for (Reading* r = list; r != nullptr; r = r->next) r->extra_code = ShortString<2>(mark);
}

// The pending word takes the last slot, whose readings are freed and whose
// markup goes to the word before it (to the sentence lead for slot 1).
void Replace(int reading_counter, int final) { ReplaceLastWordSlot(reading_counter, final); }
void Append(int reading_counter, int final) { AppendWordSlot(reading_counter, final); }

// "have been" at slot k writes nothing.
void EmptyHaveBeen(int k) {
  if (SourceOf(k) == "have been") {
    SetTranslationOf(k, "");
    SetEndingClass(k, "");
  }
}

// The filter of a perfective (f4) or passive (f2) participle; false when the
// verb offered neither.
bool FilterParticiple(const VerbForms& v) {
  if (v.f4) {
    FilterVerbReadings(2, 0, 0);
  } else if (v.f2) {
    FilterVerbReadings(3, 0, 0);
  } else {
    return false;
  }
  return true;
}

// The verb's filter by the forms it offered.
void FilterPassive(const VerbForms& v) {
  if (v.f2) {
    FilterVerbReadings(3, 0, 0);
  } else {
    FilterVerbReadings(2, 0, 0);
  }
}

}  // namespace

bool EndsInModal(int k) {
  const Reading& r = Words().FirstReading(k);
  int used = r.variants_used < r.variants_allocated() ? r.variants_used : r.variants_allocated();
  // A reading holds at most eight variants.
  if (used > 8) used = 8;
  return used >= 1 && r.ReadVariant(used).code == kCodeModal;
}

void RenderWouldHave(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal(NeverStays, StartsWithWould);
  int n = WordCount();
  Replace(reading_counter, final);
  n = WordCount();
  std::string_view modal = SourceOf(n - 1);
  if (IsWouldForm(modal)) {
    if (modal == "would") {
      SetTranslationOf(n - 1, kBy);
      SetCode(n - 1, "66");
      if (SourceOf(n - 2) == "not") Move(n - 1, n - 2);
    } else {
      NotForm(n - 1);
    }
    KeepFirst(n - 1);
    SetCode(n - 1, "66");
    if (v.f4) {
      FilterVerbReadings(1, '4', '4');
    } else {
      FilterVerbReadings(1, '2', '2');
    }
    return;
  }
  MarkAllReadings(Words().MutableWord(n).first, "w");
  if (v.f4) {
    KeepFirst(n - 1);
    if (modal == "will not" || modal == "won't") {
      SetTranslationOf(n - 1, kNe);
      ClearLaterVariants(n - 1);
    } else {
      SetTranslationOf(n - 1, kMute);
    }
    SetCode(n - 1, "66");
    FilterVerbReadings(1, '4', '3');
  } else {
    FilterVerbReadings(1, '2', '0');
  }
}

void RenderShouldHave(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal();
  int n = WordCount();
  std::string_view modal = SourceOf(n - 1);
  // "could" is already past (мог): no "был" follows it.
  if (modal != "could" && modal != "could not" && modal != "couldn't") {
    ObligationStem(n - 1, true);
    MarkExtra(n - 1, "#");
  }
  Replace(reading_counter, final);
  if (v.f4) {
    FilterVerbReadings(1, '4', '3');
  } else {
    FilterVerbReadings(1, '2', '0');
  }
}

void RenderModalHaveBeen(int reading_counter, int final) {
  VerbForms v = PendingForms();
  // 1. The adverb goes before the modal.
  MoveAdverbBeforeModal(IsOneWordWould, IsOneWordWould);
  int n = WordCount();
  // 2. "have been" keeps the readings the construction needs.
  if (Words().Word(n).reading_count > 1) {
    KeepReadingsHoldingCode(n, v.f4 ? kCodePlainVerb : kCodeBe);
  }
  if (Reading* been = Aux(n)) {
    int last = been->variants_allocated();
    if (been->variant(last).code == kCodePlainVerb) been->variant(last).mark = Mark("0");
  }
  std::string_view modal = SourceOf(n - 1);
  // 3. "would" before a perfective past: the conditional of the past.
  if (IsWouldForm(modal) && v.f4) {
    KeepFirst(n - 1);
    ClearLaterVariants(n - 1, "99");
    OneVariant(n - 1);
    SetSpan1(n - 1);
    SetAux(n - 1, "", "47", "4", "");
  }
  if (v.f2 || v.f4) {
    // 4. The participle.
    if (IsWillForm(modal)) {
      EmptyHaveBeen(n);
    } else if (IsWouldForm(modal) && v.f4) {
      EmptyHaveBeen(n);
      MarkExtra(n - 1, "%");
    } else if (IsWouldForm(modal)) {
      if (modal == "would" && SourceOf(n - 2) == "not") {
        SetTranslationOf(n - 2, "");
        ByNeOnly(n - 1);
      } else if (modal == "would") {
        SetTranslationOf(n - 1, kBy);
      } else {
        NotForm(n - 1);
      }
    } else {
      ObligationStem(n - 1, false);
      MarkExtra(n - 1, "#");
    }
    Append(reading_counter, final);
    n = WordCount();
    if (v.f4) {
      FilterVerbReadings(2, 0, 0);
    } else {
      SetMark(n - 1, StartsWithWould(SourceOf(n - 2)) ? "3" : "0");
      FilterVerbReadings(3, 0, 0);
    }
    return;
  }
  // 5. The active form.
  if (IsShallForm(modal) && OneOf(SourceOf(n - 2), {"i", "we"})) {
    Replace(reading_counter, final);
    if (modal == "shall") {
      SetSource(n - 1, "will");
      SetTranslationOf(n - 1, kBud);
    } else {
      SetSource(n - 1, "will not");
      SetTranslationOf(n - 1, kNeBud);
      ClearLaterVariants(n - 1);
    }
    SetAux(n - 1, kKeep, "47", "0", kClassBud);
    OneVariant(n - 1);
    FilterVerbReadings(1, '1', '0');
    return;
  }
  Replace(reading_counter, final);
  if (modal == "would" || modal == "wouldn't") {
    FilterVerbReadings(1, '1', '2');
    ConditionalWould(n - 1, modal);
  } else if (IsWillForm(modal)) {
    FilterVerbReadings(1, '1', '0');
  } else {
    if (modal == "shall not" || modal == "shan't") ObligationStem(n - 1, true);
    MarkExtra(n - 1, "#");
    FilterVerbReadings(1, '1', '0');
  }
}

namespace {

// The adverb moves of the four-word groups: the adverb goes in front of the
// modal at n-3.
void MoveAdverbBeforeFourWordGroup() {
  int n = WordCount();
  if (Adv(n)) {
    Move(n, n - 3);
  } else if (Adv(n - 1)) {
    Move(n - 1, n - 3);
  } else if (Adv(n - 2) && SourceOf(n - 2) != "would") {
    Move(n - 2, n - 3);
  }
}

// "have been" or "be" between the modal and "being": writes nothing, reads
// as a form of "be".
void MuteBeSlot(int k, std::string_view mark) {
  KeepFirst(k);
  SetCode(k, "45");
  SetTranslationOf(k, kMute);
  SetMark(k, mark);
}

}  // namespace

void RenderWouldHaveBeen(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeFourWordGroup();
  int n = WordCount();
  std::string_view modal = SourceOf(n - 2);
  bool would = IsWouldForm(modal);
  if (would) {
    KeepFirst(n - 2);
    if (modal == "would") {
      if (SourceOf(n - 3) == "not") {
        SetTranslationOf(n - 2, kByNe);
        SetTranslationOf(n - 3, "");
      } else {
        SetTranslationOf(n - 2, kBy);
      }
    } else {
      NotForm(n - 2);
    }
    SetCode(n - 2, "66");
  }
  bool have_been = SourceOf(n - 1) == "have been";
  MuteBeSlot(n - 1, would ? "3" : "0");
  if (v.f2) {
    if (IsShouldForm(modal) && have_been) MarkExtra(n - 2, "#");
  } else if (IsShouldForm(modal)) {
    if (have_been) {
      MarkExtra(n - 2, "$");
    } else {
      SetTranslationOf(n - 1, kByt);
    }
  } else {
    SetAux(n - 1, kBy, kCodePlainVerb, "2", kClassBy);
  }
  Replace(reading_counter, final);
  FilterPassive(v);
}

void RenderWouldBe(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal();
  int n = WordCount();
  std::string_view group = SourceOf(n - 1);
  bool negated = group == "would not be";
  if (group == "would be" || negated) {
    KeepFirst(n - 1);
    SetTranslationOf(n - 1, negated ? kByNe : kBy);
  }
  SetCode(n - 1, "45");
  SetMark(n - 1, "3");
  ClearLaterVariants(n - 1);
  OneVariant(n - 1);
  if (!v.f2) {
    const std::string_view text = negated ? kNeBy : kBy;
    SetAux(n - 1, text, kCodePlainVerb, "2", kClassBy);
  }
  Replace(reading_counter, final);
  if (v.f2) {
    FilterVerbReadings(3, 0, 0);
    return;
  }
  FilterVerbReadings(2, 0, 0);
  if (Reading* verb = Aux(WordCount())) {
    std::string text(kBy);
    text += ' ';
    text += verb->variant(1).translation.view();
    verb->variant(1).translation = TranslationText(text);
  }
}

void RenderShallGroup(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeFourWordGroup();
  int n = WordCount();
  std::string_view modal = SourceOf(n - 2);
  if (IsShallForm(modal)) {
    const std::string_view stem = modal == "shall" ? kDolzh : kNeDolzh;
    SetAux(n - 2, stem, "47", kKeep, kClassDolzh);
    ClearLaterVariants(n - 2);
    MarkExtra(n - 2, v.f2 ? "#" : "$");
  }
  MuteBeSlot(n - 1, "0");
  Replace(reading_counter, final);
  FilterPassive(v);
}

bool UnchangingModal(int k) {
  if (k < 1 || k > WordCount()) return false;
  const Reading& r = Words().FirstReading(k);
  int used = r.variants_used < r.variants_allocated() ? r.variants_used : r.variants_allocated();
  if (used < 1) return false;
  for (int v = 1; v <= used; ++v) {
    const Variant& x = r.ReadVariant(v);
    if (x.code != kCodeModal || !x.ending_class.empty() || x.translation.empty()) return false;
  }
  return true;
}

bool WrittenAsParticiple(int k) {
  if (k < 1 || k > WordCount()) return false;
  const Reading& r = Words().FirstReading(k);
  const SourceText base = ReadingBaseKey(k, r);
  return !base.empty() && ReadingKey(k, r).view() != base.view();
}

void RenderWill(int reading_counter, int final) {
  VerbForms v = PendingForms();
  int n = WordCount();
  int m = n - 1;
  if (n > 3 && EndsInModal(n - 3)) {
    m = n - 3;
  } else if (n > 2 && EndsInModal(n - 2)) {
    m = n - 2;
  }
  if (Adv(n)) {
    Move(n, m);
  } else if (n - 1 > m && Adv(n - 1)) {
    Move(n - 1, m);
  } else if (n - 2 > m && Adv(n - 2)) {
    Move(n - 2, m);
  }
  Replace(reading_counter, final);
  n = WordCount();
  if ((v.f4 || v.f2) && UnchangingModal(n - 1)) {
    // "could not be opened" read as не удалось: не удалось открыть.
    FilterVerbReadings(1, v.f4 ? '4' : '2', v.f4 ? '3' : '0');
    return;
  }
  if (v.f4 && !IsWillForm(SourceOf(n - 1))) MarkExtra(n - 1, "\x40");
  FilterParticiple(v);
}

void RenderBeingPassive(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal();
  int n = WordCount();
  DropCode(n - 1, v.f2 ? kCodePlainVerb : kCodeBe);
  Replace(reading_counter, final);
  FilterPassive(v);
}

void RenderShallBePassive(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal();
  int n = WordCount();
  std::string_view group = SourceOf(n - 1);
  if (OneOf(group, {"shall be", "shall not be", "shan't be"})) {
    const std::string_view stem = group == "shall be" ? kDolzh : kNeDolzh;
    SetAux(n - 1, stem, "47", kKeep, kClassDolzh);
    OneVariant(n - 1);
    ClearLaterVariants(n - 1);
    MarkExtra(n - 1, "#");
  }
  MuteBeSlot(n, "0");
  Append(reading_counter, final);
  n = WordCount();
  if (!v.f2 && OneOf(SourceOf(n - 2), {"shall be", "shall not be", "shan't be"})) MarkExtra(n - 2, "$");
  FilterPassive(v);
}

void RenderShallBe(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeLastWord();
  int n = WordCount();
  SetTranslationOf(n, SourceOf(n) == "shall be" ? kDolzh : kNeDolzh);
  SetEndingClass(n, kClassDolzh);
  OneVariant(n);
  if (Reading* r = Aux(n); r != nullptr && r->variants_allocated() >= 2) {
    ClearLaterVariants(n);
    SetCode(n, "47");
  }
  Append(reading_counter, final);
  n = WordCount();
  if (v.f4) {
    MarkExtra(n - 1, "$");
    FilterVerbReadings(2, 0, 0);
  } else if (v.f2) {
    FilterVerbReadings(3, 0, 0);
  } else if (v.f1) {
    MarkExtra(n - 1, "#");
    FilterVerbReadings(1, '1', '0');
  }
}

void RenderWould(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeModal(NeverStays, IsOneWordWould);
  int n = WordCount();
  std::string_view modal = SourceOf(n - 1);
  if (IsWouldForm(modal)) {
    SetSpan1(n - 1);
    SetAux(n - 1, "", "47", "4", "");
    if (v.f4) {
      MarkExtra(n - 1, "%");
    } else if (v.f2) {
      KeepFirst(n - 1);
      if (modal == "would") {
        SetTranslationOf(n - 1, kBy);
      } else {
        NotForm(n - 1);
      }
      SetCode(n - 1, "45");
      SetMark(n - 1, "3");
    } else if (v.f1) {
      ConditionalWould(n - 1, modal);
    }
  }
  Replace(reading_counter, final);
  if (!FilterParticiple(v) && v.f1) FilterVerbReadings(1, '1', '2');
}

void RenderWouldBeVerb(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeLastWord();
  int n = WordCount();
  std::string_view group = SourceOf(n);
  if (v.f4) {
    KeepFirst(n);
    SetSpan1(n);
    ClearLaterVariants(n);
    SetAux(n, "", "47", "4", "");
    MarkExtra(n, "%");
  } else if (v.f2) {
    KeepFirst(n);
    ClearLaterVariants(n);
    OneVariant(n);
    SetTranslationOf(n, group == "would be" ? kBy : kByNe);
    SetCode(n, "45");
    SetMark(n, "3");
  }
  Append(reading_counter, final);
  n = WordCount();
  if (!FilterParticiple(v) && v.f1) {
    KeepFirst(n - 1);
    ClearLaterVariants(n - 1);
    OneVariant(n - 1);
    SetTranslationOf(n - 1, OneOf(group, {"wouldn't be", "would not be"}) ? kByNe : kBy);
    SetCode(n - 1, "66");
    FilterVerbReadings(1, '1', '2');
  }
}

namespace {

// The present passive names a state or a process now: a perfective
// reflexive would make it future ("are covered": покрываются, never
// покроются). The perfective readings go when an imperfective one stays.
void DropPerfectiveReflexives(int k) {
  bool imperfective = false;
  for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
    if (r->ReadVariant(1).mark.view() != "4") imperfective = true;
  }
  if (!imperfective) return;
  Reading* r = Words().MutableWord(k).first;
  while (r != nullptr) {
    if (r->ReadVariant(1).mark.view() == "4") {
      DeleteReading(k, r);
    } else {
      r = r->next;
    }
  }
}

}  // namespace

void RenderBeGroup(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeLastWord();
  int n = WordCount();
  Append(reading_counter, final);
  n = WordCount();
  bool present = OneOf(SourceOf(n - 1), {"am", "is", "are"});
  if (present) {
    DropCode(n - 1, kCodePlainVerb);
    FilterVerbReadings(3, 0, 0);
    DropPerfectiveReflexives(n);
    return;
  }
  DropCode(n - 1, v.short_adjective ? kCodeBe : kCodePlainVerb);
  FilterVerbReadings(v.short_adjective ? 2 : 3, 0, 0);
}

namespace {

// "shall" or "will" before a perfective base form: the auxiliary writes
// nothing and the verb takes its place (its markup goes to the word before
// it); a negated one becomes "не" and the verb follows it.
void AbsorbFutureAuxiliary(int reading_counter, int final, std::string_view absorbed) {
  int n = WordCount();
  if (SourceOf(n) == absorbed) {
    Replace(reading_counter, final);
    return;
  }
  SetAux(n, kNe, "66", kKeep, kKeep);
  ClearLaterVariants(n);
  Append(reading_counter, final);
}

}  // namespace

void RenderFirstPersonShall(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeLastWord();
  int n = WordCount();
  if (v.f3) {
    AbsorbFutureAuxiliary(reading_counter, final, "shall");
    FilterVerbReadings(1, '3', '3');
    return;
  }
  Append(reading_counter, final);
  n = WordCount();
  std::string_view modal = SourceOf(n - 1);
  SetAux(n - 1, kKeep, "47", "0", kClassBud);
  ClearLaterVariants(n - 1, "99");
  if (modal == "shall not" || modal == "shan't") {
    SetTranslationOf(n - 1, kNeBud);
    SetSource(n - 1, "will not");
  } else if (modal == "shall") {
    SetTranslationOf(n - 1, kBud);
    SetSource(n - 1, "will");
  }
}

void RenderWillFuture(int reading_counter, int final) {
  int n = WordCount();
  if (n == 2 && IsWillForm(SourceOf(1)) && !Adv(2)) {
    // The question "Will he go?": the subject goes first, "will" writes
    // nothing and "will not" its не, and the perfective takes its future
    // (Он не пойдёт?).
    MarkAllReadings(sentence_model.pending_readings, "w");
    std::string_view modal = SourceOf(1);
    bool negated = modal == "will not" || modal == "won't";
    SetAux(1, negated ? kNe : "", "66", kKeep, kKeep);
    ClearLaterVariants(1);
    Move(2, 1);
    Append(reading_counter, final);
    FilterVerbReadings(1, '3', '3');
    return;
  }
  MoveAdverbBeforeLastWord();
  MarkAllReadings(sentence_model.pending_readings, "w");
  n = WordCount();
  if (SourceOf(n) == "will" || SourceOf(n) == "will not") {
    AbsorbFutureAuxiliary(reading_counter, final, "will");
  } else {
    Append(reading_counter, final);
  }
  FilterVerbReadings(1, '3', '3');
}

void RenderWouldAdverb(int reading_counter, int final) {
  VerbForms v = PendingForms();
  int n = WordCount();
  const GrammarCode& code = Words().FirstReading(n).ReadVariant(1).code;
  if ((code == kCodeAdverb && !IsWouldForm(SourceOf(n))) || (code == kCodeNone && SourceOf(n) == "not")) {
    Move(n, n - 1);
  }
  std::string_view modal = SourceOf(n);
  KeepFirst(n);
  // "would" of a past habit ("When I was young, I would read every
  // night"; "He would often sit there for hours") is the imperfective past,
  // with no бы; a condition ("if") keeps the conditional.
  bool habit = modal == "would" && RepeatedActAround(n);
  for (int k = 1; habit && k < n; ++k) habit = SourceOf(k) != "if";
  if (modal == "wouldn't" || modal == "would not") {
    SetSpan1(n);
    ByNeOnly(n);
  } else if (habit) {
    SetTranslationOf(n, kMute);
  } else if (modal == "would") {
    SetTranslationOf(n, kBy);
  }
  SetCode(n, "66");
  if (SourceOf(n - 1) == "not") Move(n, n - 1);
  Append(reading_counter, final);
  if (v.f3 && !habit) {
    FilterVerbReadings(1, '3', '4');
  } else {
    FilterVerbReadings(1, '0', '2');
  }
}

void RenderBeingParticiple(int reading_counter, int final) {
  VerbForms v = PendingForms();
  MoveAdverbBeforeLastWord();
  int n = WordCount();
  int be = 0;
  if (n > 2 && SourceOf(n - 1) == "be" && IsWillForm(SourceOf(n - 2))) {
    be = n - 1;
  } else if (n > 3 && Adv(n - 1) && SourceOf(n - 2) == "be" && IsWillForm(SourceOf(n - 3))) {
    be = n - 2;
  }
  if (be != 0) {
    DropCode(be, kCodeBe);
    SetTranslationOf(be, kMute);
    SetEndingClass(be, "");
  }
  // The verb takes the slot of "being"; the slot's markup stays where it
  // is and the verb's own markup joins it, so each item is kept once.
  WordSlot& slot = Words().MutableWord(n);
  FreeReadingList(slot.first);
  slot.first = sentence_model.pending_readings;
  sentence_model.pending_readings = nullptr;
  slot.reading_count = static_cast<int16_t>(reading_counter - 1);
  slot.case_pattern = pending.Case(1);
  if (final == 1) {
    int s = slot.first != nullptr && slot.first->span > 0 ? slot.first->span : 1;
    if (s > kMaxPendingWords) s = kMaxPendingWords;
    for (int i = 1; i <= s; ++i) {
      AppendItem(slot.item_list(i), pending.Items(i));
      pending.Items(i) = nullptr;
    }
  }
  FilterPassive(v);
}

}  // namespace vesk
