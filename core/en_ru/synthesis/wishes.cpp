#include "core/en_ru/synthesis/wishes.h"

#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// хотеть: the stem and the class of its irregular conjugation.
constexpr std::string_view kWantStem = "хо"_cp1251;
constexpr std::string_view kWantClass = "34";

const GrammarCode& CodeOf(int w) { return Words().FirstReading(w).ReadVariant(1).code; }

// Whether word `w` is the бы of a conditional "would" (бы, бы не).
bool IsConditionalWould(int w) {
  if (CodeOf(w) != kCodeAdverb) return false;
  return OneOf(FirstReadingKey(w).view(), {"would", "would not", "wouldn't", "'d"});
}

}  // namespace

void RenderWishes() {
  for (int i = 1; i + 1 < WordCount(); ++i) {
    if (!IsConditionalWould(i)) continue;
    int verb = i + 1;
    while (verb < WordCount() && (CodeOf(verb) == kCodeAdverb || FirstReadingKey(verb) == "not")) {
      ++verb;
    }
    if (verb >= WordCount() || !OneOf(FirstReadingKey(verb).view(), {"like", "love"})) continue;
    for (Reading* r = Words().MutableWord(verb).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      Variant& v = r->variant(1);
      if (v.code != kCodePlainVerb) continue;
      v.translation = kWantStem;
      v.ending_class = kWantClass;
      v.second_code = kWantClass;
    }
  }
}

}  // namespace vesk
