/*
 * Answers the phrase rules' questions about a word's readings and makes the few edits they share.
 * The tests walk the linked readings of one word or step a cursor back through the sentence, while
 * the edits go through FirstReadingOf and FirstVariantOf, which make sure there is something to
 * write to.
 */
#include "core/en_ru/shared/sentence_terms.h"

#include <cstdint>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_cursor.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/run_time_error.h"

namespace vesk {

namespace {

constexpr std::string_view kHow = "как"_cp1251;

}  // namespace

bool ClassMarkIs(int k, std::string_view mark) {
  return Words().FirstReading(k).class_mark.view() == mark;
}

Reading& FirstReadingOf(int k) {
  Reading* r = Words().MutableWord(k).first;
  CheckRange(r != nullptr);
  return *r;
}

Variant& FirstVariantOf(int k) {
  Reading& r = FirstReadingOf(k);
  if (r.variants_allocated() < 1) {
    r.AllocateVariants(1);
    r.variants_used = 1;
  }
  // Variants may be allocated but not yet in use; counting the first one keeps the caller's write
  // within the used range.
  if (r.variants_used < 1) r.variants_used = 1;
  return r.variant(1);
}

// The smaller count wins, so a reading with 3 variants used but 2 allocated is read at variant 2.
std::string_view LastVariantCode(int k) {
  const Reading& r = Words().FirstReading(k);
  return r.ReadVariant(MinByte(r.variants_used, r.variants_allocated())).code.view();
}

std::string_view LastVariantMark(int k) {
  const Reading& r = Words().FirstReading(k);
  return r.ReadVariant(MinByte(r.variants_used, r.variants_allocated())).mark.view();
}

bool HasBothPluralForms(int word, int n) {
  bool equal = false;
  bool different = false;
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    if (n < 1 || r->variants_allocated() < n) continue;
    const Variant& v = r->variant(n);
    if (v.code != kCodeNoun || v.mark.view() != "2") continue;
    (v.second_code == v.ending_class ? equal : different) = true;
  }
  return equal && different;
}

// When HasBothPluralForms(word, n) is true, the reading whose two codes differ survives this call.
void DropPlainPluralForms(int word, int n) {
  DeleteReadingsIf(word, [n](const Reading& r) {
    if (n < 1 || r.variants_allocated() < n) return false;
    const Variant& v = r.variant(n);
    return v.code == kCodeNoun && v.mark.view() == "2" && v.second_code == v.ending_class;
  });
}

// An empty code on any reading gives false; a word without readings gives true.
bool AllVerbReadings(int word) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    const GrammarCode& code = r->ReadVariant(1).code;
    if (code.empty() || code[0] != '4') return false;
  }
  return true;
}

// The first match decides alone: plain verb readings marked "1" and then "3" give false.
bool VerbMarkIsZeroOrThree(int word, int n) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(n);
    if (v.code == kCodePlainVerb) return v.mark.view() == "0" || v.mark.view() == "3";
  }
  return false;
}

bool FirstNounIsSingular(int word, int n) {
  for (const Reading* r = Words().Word(word).first; r != nullptr; r = r->next) {
    const Variant& v = r->ReadVariant(n);
    if (v.code == kCodeNoun) return v.mark.view() == "1" || v.mark.view() == "3" || v.mark.view() == "4";
  }
  return false;
}

// The cursor steps back before it reads, so variant 1 of word k is not tested itself. The guard
// bounds the walk even if the cursor never reports being stuck.
bool VerbBefore(int k) {
  int w = k;
  int v = 1;
  int16_t status = kCursorMoved;
  for (int guard = 0; guard < WordTable::kSlots * 256; ++guard) {
    PrevPosition(w, v, status);
    if (status == kCursorStuck) return false;
    const GrammarCode& code = CodeAt(w, v);
    if (!code.empty() && code[0] == '4') return true;
  }
  return false;
}

void RenderAsHow(int k) {
  KeepFirstReading(k - 1);
  // FirstVariantOf must come before SetTranslation, because it creates variant 1 if the kept
  // reading has none.
  FirstVariantOf(k - 1).code = kCodeAdverb;
  SetTranslation(k - 1, 1, kHow);
}

}  // namespace vesk
