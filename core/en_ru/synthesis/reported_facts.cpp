#include "core/en_ru/synthesis/reported_facts.h"

#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/word_operations.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

const Variant& FirstVariant(int w) { return Words().FirstReading(w).ReadVariant(1); }

// The phrase that says where the fact comes from, by the English
// participle; empty for another word.
std::string_view SourcePhrase(std::string_view participle) {
  if (participle == "known") return "как известно"_cp1251;
  if (participle == "said") return "как говорят"_cp1251;
  if (OneOf(participle, {"believed", "thought"})) return "как считается"_cp1251;
  return {};
}

// Rewrites variant 1 of every reading of `w` to the adverb `text` (or
// nothing when `text` is "*") and empties its other variants.
void WriteAdverb(int w, std::string_view text) {
  for (Reading* r = Words().MutableWord(w).first; r != nullptr; r = r->next) {
    if (r->variants_allocated() < 1) continue;
    SetReadingTranslation(w, 1, *r, text);
    Variant& v = r->variant(1);
    v.code = GrammarCode(kCodeAdverb);
    v.ending_class.Clear();
    for (int k = 2; k <= r->variants_used && k <= r->variants_allocated(); ++k) {
      r->variant(k).translation.Clear();
      r->variant(k).ending_class.Clear();
      r->variant(k).code = GrammarCode(kCodeNone);
    }
    r->variants_used = 1;
  }
}

}  // namespace

void RenderReportedFacts() {
  for (int k = 3; k + 3 < WordCount(); ++k) {
    std::string_view phrase = SourcePhrase(Words().FirstReading(k).source.view());
    if (phrase.empty() || FirstVariant(k).code != kCodeReflexiveVerb) continue;
    const Reading& be = Words().FirstReading(k - 1);
    if (be.base.view() != "be" || !OneOf(be.source.view(), {"is", "are"})) continue;
    // A subject before it: a noun or a pronoun.
    if (FirstVariant(k - 2).code != kCodeNoun) continue;
    if (Words().FirstReading(k + 1).source.view() != "to") continue;
    const Reading& verb = Words().FirstReading(k + 2);
    const Variant& vv = verb.ReadVariant(1);
    // "to be" before what the subject is has no present of its own in
    // Russian: it writes nothing (Вода, как известно, чистая). Before
    // anything else it is left as it was.
    bool to_be = verb.base.view() == "be";
    if (to_be) {
      int a = k + 3;
      if (FirstVariant(a).code == kCodeAdverb && a + 1 < WordCount()) ++a;
      const GrammarCode& after = FirstVariant(a).code;
      bool predicate = after == kCodeAdjective || after == kCodeNoun || after == kCodeArticle ||
                       after == kCodeNumeral || after == kCodeShortAdjective;
      if (!predicate) continue;
    } else if (vv.code != kCodePlainVerb || vv.mark.view() != "0") {
      continue;
    }
    WriteAdverb(k, phrase);
    WriteAdverb(k + 1, "*");
    // "be" reads as the subject's present, which writes nothing and leaves
    // the adjective agreeing with the subject (Вода, как известно, чистая).
    if (to_be) {
      for (Reading* r = Words().MutableWord(k + 2).first; r != nullptr; r = r->next) r->source.Assign("is");
    }
    // The verb is the subject's present: mark 0 after no "to".
    for (Reading* r = Words().MutableWord(k + 2).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() >= 1 && r->variant(1).code == kCodePlainVerb) r->variant(1).mark = "0";
    }
    bool refused = false;
    InsertComma(k, refused);
    if (refused) return;
    // The phrase now stands at k + 1 and "to" at k + 2, which writes
    // nothing; the closing comma goes before the verb, which so stands
    // after no "to" and takes the subject's present.
    InsertComma(k + 3, refused);
    if (refused) return;
    k += 4;
  }
}

}  // namespace vesk
