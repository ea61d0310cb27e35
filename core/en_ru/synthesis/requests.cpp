#include "core/en_ru/synthesis/requests.h"

#include <initializer_list>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// The Russian verb of a request: its imperfective and perfective stems and
// classes, and the case of the person asked.
struct RequestVerb {
  std::string_view imperfective;
  std::string_view imperfective_class;
  std::string_view perfective;
  std::string_view perfective_class;
  const char* person_case;
};

// говорить, сказать; просить, попросить.
constexpr RequestVerb kTell = {"говор"_cp1251, "а2"_cp1251, "ска"_cp1251, "в7"_cp1251, "3"};
constexpr RequestVerb kAsk = {"про"_cp1251, "ж2"_cp1251, "попро"_cp1251, "ж2"_cp1251, "4"};

std::string_view CodeOf(int w) { return Words().FirstReading(w).ReadVariant(1).code.view(); }

// The last word of the object after the verb at `verb`: an object pronoun,
// or a noun group of articles, adjectives and nouns. 0 when none.
int ObjectEnd(int verb) {
  int w = verb + 1;
  if (w >= WordCount()) return 0;
  const WordKey key = FirstReadingKey(w);
  if (OneOf(key.view(), {"me", "him", "her", "us", "them", "you"})) return CodeOf(w) == kCodeNoun ? w : 0;
  while (w < WordCount() && OneOf(CodeOf(w), {kCodeArticle, kCodeAdjective})) ++w;
  if (w >= WordCount() || CodeOf(w) != kCodeNoun) return 0;
  while (w + 1 < WordCount() && CodeOf(w + 1) == kCodeNoun) ++w;
  return w;
}

void Rewrite(int verb, const RequestVerb& to) {
  for (Reading* r = Words().MutableWord(verb).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    std::string_view code = r->ReadVariant(1).code.view();
    if (code != kCodePlainVerb && code != kCodeBuiltVerbForm) continue;
    Variant& v = r->variant(1);
    // Marks 3 and 4: the perfective (future, past).
    bool perfective = v.mark.view() == "3" || v.mark.view() == "4";
    SetReadingTranslation(verb, 1, *r, perfective ? to.perfective : to.imperfective);
    v.ending_class = ShortString<2>(perfective ? to.perfective_class : to.imperfective_class);
    r->extra_code = v.ending_class;
    if (r->variants_used >= 2 && r->ReadVariant(2).code == kCodePreposition) r->variant(2).mark = to.person_case;
  }
}

}  // namespace

void RenderRequests() {
  for (int k = 1; k + 3 < WordCount(); ++k) {
    if (CodeOf(k) != kCodePlainVerb && CodeOf(k) != kCodeBuiltVerbForm) continue;
    const WordKey key = FirstReadingKey(k);
    const RequestVerb* to = nullptr;
    if (OneOf(key.view(), {"tell", "tells", "told"})) to = &kTell;
    if (OneOf(key.view(), {"ask", "asks", "asked"})) to = &kAsk;
    if (to == nullptr) continue;
    int end = ObjectEnd(k);
    if (end == 0 || end + 1 >= WordCount()) continue;
    const WordKey after = FirstReadingKey(end + 1);
    if (after.view() != "to" || !IsVerbCode(CodeOf(end + 2))) continue;
    Rewrite(k, *to);
  }
}

}  // namespace vesk
