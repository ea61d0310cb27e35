#include "core/en_ru/synthesis/instruments.h"

#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kS = "с"_cp1251;

std::string_view CodeOf(int w) { return Words().FirstReading(w).ReadVariant(1).code.view(); }

// The word before the object group that ends at `end`: past the group's
// nouns, adjectives, numerals and its article; 0 when the group holds no
// noun or is governed by a preposition.
int WordBeforeObject(int end) {
  int w = end;
  bool noun = false;
  while (w >= 1) {
    std::string_view code = CodeOf(w);
    if (code == kCodeNoun) {
      noun = true;
    } else if (code != kCodeAdjective && code != kCodeNumeral && code != kCodeArticle &&
               code != kCodeParticiple) {
      break;
    }
    --w;
  }
  if (!noun || w < 1) return 0;
  return w;
}

// The thing after "with" at `k`: "a" or "an", then adjectives, then an
// inanimate noun; 0 otherwise. A thing named with "the" is more often what
// the object is joined to ("a link with the market") than a tool.
int ThingAfter(int k) {
  if (k + 1 >= WordCount() || CodeOf(k + 1) != kCodeArticle) return 0;
  std::string_view article = Words().FirstReading(k + 1).source.view();
  if (article != "a" && article != "an") return 0;
  for (int w = k + 2; w < WordCount(); ++w) {
    std::string_view code = CodeOf(w);
    if (code == kCodeAdjective) continue;
    if (code != kCodeNoun) return 0;
    const Reading& r = Words().FirstReading(w);
    return r.span > 0 && r.class_mark.view() != "o" && r.name_mark.view() != "n" ? w : 0;
  }
  return 0;
}

// Whether the word at `w` is a passive participle or a passive verb: a
// full or short participle, or a reflexive verb made from "be" and a past
// participle ("are infected": заражаются).
bool IsPassive(int w) {
  std::string_view code = CodeOf(w);
  if (code == kCodeParticiple || code == kCodeShortAdjective) {
    std::string_view source = Words().FirstReading(w).source.view();
    // "-ing" participles are active ("a man carrying a bag with a handle").
    return !source.ends_with("ing");
  }
  // An English past participle the dictionary gives as an adjective, after
  // its noun (patients infected with measles: инфицированные корью).
  if (code == kCodeAdjective) {
    return w > 1 && CodeOf(w - 1) == kCodeNoun &&
           Words().FirstReading(w).source.view().ends_with("ed");
  }
  if (code != kCodeReflexiveVerb || w < 2) return false;
  std::string_view before = CodeOf(w - 1);
  if (before == kCodeAdverb && w > 2) before = CodeOf(w - 2);
  return before == kCodeBe || Words().FirstReading(w - 1).base.view() == "be";
}

// Russian verbs made with the prefix с-/со- keep с for their partner
// (связанный с, соединён с, сравнить с, смешанный с): a stem that begins
// so is joined, not acted on with.
bool JoinsWith(int w) {
  std::string_view stem = Words().FirstReading(w).ReadVariant(1).translation.view();
  return stem.starts_with(kS) || stem.starts_with("ассоци"_cp1251);
}

// The agent or the means of a passive: "covered with snow" (покрытые
// снегом), "infected with measles" (заражённые корью). Adverbs may
// stand between ("filled mostly with water").
bool AfterPassive(int k) {
  int w = k - 1;
  while (w > 1 && CodeOf(w) == kCodeAdverb) --w;
  if (w < 1 || !IsPassive(w) || JoinsWith(w)) return false;
  std::string_view next = CodeOf(k + 1);
  return next == kCodeArticle || next == kCodeNoun || next == kCodeAdjective || next == kCodeNumeral ||
         next == kCodeParticiple;
}

}  // namespace

void RenderInstruments() {
  for (int k = 2; k < WordCount() - 1; ++k) {
    const WordSlot& slot = Words().Word(k);
    if (slot.first == nullptr || slot.first->source.view() != "with") continue;
    Reading& with = *Words().MutableWord(k).first;
    if (with.variants_allocated() < 1) continue;
    Variant& p = with.variant(1);
    if (p.code != kCodePreposition || p.translation.view() != kS) continue;
    if (!AfterPassive(k)) {
      int before = WordBeforeObject(k - 1);
      if (before == 0 || !IsVerbCode(CodeOf(before)) || ThingAfter(k) == 0) continue;
    }
    p.translation = TranslationText("*");
    p.ending_class.Clear();
  }
}

}  // namespace vesk
