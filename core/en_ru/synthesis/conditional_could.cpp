#include "core/en_ru/synthesis/conditional_could.h"

#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kBy = " бы"_cp1251;

// Whether word `w` (other than the "could" itself) says the sentence tells
// of the past: a verb form in the past, or a word of past time.
bool TellsOfThePast(int w) {
  WordKey key = FirstReadingKey(w);
  if (OneOf(key.view(), {"yesterday", "ago", "last", "was", "were", "had", "did", "did not",
                         "didn't", "once", "used to"})) {
    return true;
  }
  for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    const Variant& v = r->ReadVariant(1);
    if (!IsVerbCode(v.code) || v.code == kCodeModal) continue;
    if (OneOf(v.mark.view(), {"2", "4"})) return true;
  }
  return false;
}

}  // namespace

void RenderConditionalCould() {
  int could = 0;
  for (int w = 1; w < WordCount(); ++w) {
    if (FirstReadingKey(w) == "could" && Words().FirstReading(w).ReadVariant(1).code == kCodeModal) {
      if (could != 0) return;  // two of them: leave the sentence as it is
      could = w;
    }
  }
  if (could == 0) return;
  // "could not" and "couldn't" (read as "could" and "not") keep the past.
  if (could + 1 <= WordCount() && OneOf(FirstReadingKey(could + 1).view(), {"not", "n't"})) return;
  // "could have gone" has a form of its own.
  if (could + 1 <= WordCount() && FirstReadingKey(could + 1).view().starts_with("have")) return;
  if (could > 1 && OneOf(FirstReadingKey(could - 1).view(), {"not", "n't"})) return;
  bool conditional = could == 1 || FirstReadingKey(could - 1) == "you" ||
                     FirstReadingKey(could - 1) == "we";
  for (int w = 1; w < WordCount(); ++w) {
    if (w != could && TellsOfThePast(w)) return;
    conditional = conditional || OneOf(FirstReadingKey(w).view(), {"if", "tomorrow", "later", "soon",
                                                                   "next", "maybe", "perhaps"});
  }
  // Alone, "could" tells of an ability in the past (They could swim).
  if (!conditional) return;
  for (Reading* r = Words().MutableWord(could).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1 || r->variant(1).code != kCodeModal) continue;
    TranslationText& text = r->variant(1).translation;
    if (text.view().ends_with(kBy)) continue;
    std::string written(text.view());
    written += kBy;
    text.Assign(written);
  }
}

}  // namespace vesk
