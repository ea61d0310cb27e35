/*
 * Swaps the preposition of a place phrase by walking the word table once and changing a single
 * translation in place. For each candidate, the scan finds the governed noun, and that noun's
 * Russian stem, tested against the general list and then the document list, decides. No slot is
 * inserted or removed, so word positions stay valid throughout.
 */
#include "core/en_ru/synthesis/place_prepositions.h"

#include <string_view>

#include "core/en_ru/synthesis/destinations.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kV = "в"_cp1251;
constexpr std::string_view kNa = "на"_cp1251;

// The first variant of `r` that is a noun; 0 when none is.
int NounVariantOf(const Reading& r) {
  for (int v = 1; v <= r.variants_allocated(); ++v) {
    if (r.variant(v).code == kCodeNoun) return v;
  }
  return 0;
}

// The noun the preposition at `k` governs, past articles, adjectives,
// participles and numerals; 0 when another word comes first.
int GovernedNoun(int k) {
  // With "in" at 1, an article at 2 and a noun at 3, this answers 3; a verb or adverb at 2 ends
  // the search with 0.
  for (int w = k + 1; w < WordCount(); ++w) {
    std::string_view code = Words().FirstReading(w).ReadVariant(1).code.view();
    if (code == kCodeNoun) return w;
    if (code != kCodeArticle && code != kCodeAdjective && code != kCodeParticiple && code != kCodeNumeral) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

bool TakesNaInDocument(std::string_view stem) {
  static constexpr std::string_view kStems[] = {
      "рисун"_cp1251, "график"_cp1251, "схем"_cp1251,       "диаграмм"_cp1251,
      "слайд"_cp1251, "страниц"_cp1251, "фотографи"_cp1251, "фотографий"_cp1251,
  };
  for (std::string_view s : kStems) {
    // A prefix match, so "рисунок" passes through "рисун".
    if (stem.starts_with(s)) return true;
  }
  return false;
}

void RenderPlacesWithNa() {
  for (int k = 1; k < WordCount() - 1; ++k) {
    const WordSlot& slot = Words().Word(k);
    if (slot.first == nullptr || slot.first->span != 1) continue;
    std::string_view source = slot.first->source.view();
    if (source != "in" && source != "at" && source != "into") continue;
    Reading& in = *Words().MutableWord(k).first;
    if (in.variants_allocated() < 1 || in.variants_used != 1) continue;
    Variant& p = in.variant(1);
    // Only an exact в is replaced; any other translation chosen earlier stays.
    if (p.code != kCodePreposition || p.translation.view() != kV) continue;
    if (p.mark.view() != "6" && p.mark.view() != "4") continue;
    const int noun = GovernedNoun(k);
    if (noun == 0) continue;
    const Reading& nr = Words().FirstReading(noun);
    const int nv = NounVariantOf(nr);
    // A reading marked as a name keeps в, even if its stem matches.
    if (nr.span <= 0 || nv == 0 || nr.name_mark.view() == "n") continue;
    std::string_view stem = nr.ReadVariant(nv).translation.view();
    if (!TakesNa(stem) && !TakesNaInDocument(stem)) continue;
    // The mark is left alone, so the noun's case does not change.
    p.translation = kNa;
  }
}

}  // namespace vesk
