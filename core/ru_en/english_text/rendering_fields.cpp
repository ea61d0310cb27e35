/*
 * Gives the rules short accessors to a slot's first reading, a few guarded ways to rewrite it, and
 * the lookup of irregular verb forms. The readers go through FirstReading and ReadVariant, while
 * the writers check the slot range and the reading themselves and do nothing when either fails.
 * Variants are numbered from 1, form pairs from 0.
 */
#include "core/ru_en/english_text/rendering_fields.h"

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/dictionary_reading.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/english_text/english_forms.h"

namespace vesk {

const Variant& FirstVariantOf(int slot, int n) { return Words().FirstReading(slot).ReadVariant(n); }

// The view points into the stored variant, so copy the text before deleting or rewriting the
// reading.
std::string_view StemOf(int slot, int n) { return FirstVariantOf(slot, n).translation.view(); }
std::string_view CodeOf(int slot, int n) { return FirstVariantOf(slot, n).code.view(); }
std::string_view MarkOf(int slot, int n) { return FirstVariantOf(slot, n).mark.view(); }
std::string_view EndingClassOf(int slot, int n) {
  return FirstVariantOf(slot, n).ending_class.view();
}

FormPair FirstPairOf(int slot, int n) {
  const Variant& v = FirstVariantOf(slot, n);
  return v.form_pairs[0];
}

std::string_view TextOf(int slot) { return Words().FirstReading(slot).source.view(); }

int VariantsOf(int slot) { return Words().FirstReading(slot).variants_used; }

bool IsVerbClass(std::string_view code) { return !code.empty() && code[0] == '4'; }

bool PairIs(FormPair pair, char form, char number) {
  return pair.form == static_cast<uint8_t>(form) && pair.number == static_cast<uint8_t>(number);
}

void HideWord(int slot) {
  if (slot < 1 || slot > WordCount()) return;
  Reading* r = Words().MutableWord(slot).first;
  if (r == nullptr) return;
  StoreReadingText(*r, "*");
  // A reading without variants still gets the "*"; there is just no code to set.
  if (r->variants_allocated() >= 1) r->variant(1).code = GrammarCode(kCodeNone);
}

void RenderWord(int slot, std::string_view text) {
  if (slot < 1 || slot > WordCount() || Words().Word(slot).first == nullptr) return;
  // The other readings go first, so the text is written to the one that stays.
  KeepFirstReading(slot);
  SetSlotText(slot, text);
}

void SetFirstCode(int slot, std::string_view code) {
  if (slot < 1 || slot > WordCount()) return;
  Reading* r = Words().MutableWord(slot).first;
  if (r != nullptr && r->variants_allocated() >= 1) r->variant(1).code = GrammarCode(code);
}

void SetFirstMark(int slot, std::string_view mark) {
  if (slot < 1 || slot > WordCount()) return;
  Reading* r = Words().MutableWord(slot).first;
  if (r != nullptr && r->variants_allocated() >= 1) r->variant(1).mark = Mark(mark);
}

// Entries link by index, with 0 for no link: a base form has base 0, and its form3 leads to the
// participle. A word found as a past form has a base and gives an empty result.
std::string IrregularParticipleOf(std::string_view base) {
  const IrregularVerb* verb = IrregularVerbAt(FindIrregularVerb(base));
  if (verb == nullptr || verb->base != 0 || verb->form3 == 0) return "";
  const IrregularVerb* participle = IrregularVerbAt(verb->form3);
  return participle != nullptr ? participle->text.str() : "";
}

// The reverse link: a word that is itself a base form has base 0 and gives an empty result.
std::string IrregularBaseOf(std::string_view past) {
  const IrregularVerb* verb = IrregularVerbAt(FindIrregularVerb(past));
  if (verb == nullptr || verb->base == 0) return "";
  const IrregularVerb* base = IrregularVerbAt(verb->base);
  return base != nullptr ? base->text.str() : "";
}

std::string EnglishParticipleOf(std::string_view base) {
  std::string participle = IrregularParticipleOf(base);
  return participle.empty() ? MakeEnglishPastForm(base) : participle;
}

}  // namespace vesk
