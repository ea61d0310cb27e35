#include "core/en_ru/synthesis/reported_speech.h"

#include <string_view>

#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

bool IsPastOfSayingOrThinking(std::string_view s) {
  static constexpr std::string_view kForms[] = {
      "said", "thought", "knew", "believed", "felt", "hoped", "understood", "realized", "realised",
      "told", "wrote", "heard", "noticed", "explained", "answered", "replied", "admitted", "learned",
      "learnt", "complained", "claimed", "announced", "reported", "remembered", "forgot", "found"};
  for (std::string_view f : kForms) {
    if (s == f) return true;
  }
  return false;
}

std::string_view CodeOf(int k) { return Words().FirstReading(k).ReadVariant(1).code.view(); }

// The word after the subject of the clause that starts at `k`: past "that",
// a subject pronoun or a noun group (articles, adjectives, nouns); 0 when
// the clause does not start so.
int AfterSubject(int k) {
  int count = WordCount();
  if (k < count && FirstReadingKey(k) == "that") ++k;
  if (k >= count) return 0;
  const WordKey key = FirstReadingKey(k);
  std::string_view s = key.view();
  if (s == "i" || s == "you" || s == "he" || s == "she" || s == "we" || s == "they" || s == "it") {
    return k + 1;
  }
  int w = k;
  while (w < count && (CodeOf(w) == kCodeArticle || CodeOf(w) == kCodeAdjective)) ++w;
  if (w >= count || CodeOf(w) != kCodeNoun) return 0;
  while (w < count && CodeOf(w) == kCodeNoun) ++w;
  return w;
}

}  // namespace

void KeepTenseOfReportedSpeech() {
  int count = WordCount();
  for (int i = 1; i + 2 < count; ++i) {
    if (!IsVerbCode(CodeOf(i))) continue;
    const WordKey verb = FirstReadingKey(i);
    if (!IsPastOfSayingOrThinking(verb.view())) continue;
    // An object of "told" stands before its clause ("told me he lived").
    int k = i + 1;
    if (verb == "told" && CodeOf(k) == kCodeNoun) ++k;
    int v = AfterSubject(k);
    if (v == 0 || v >= count) continue;
    if (CodeOf(v) == kCodeAdverb && v + 1 < count) ++v;
    for (Reading* r = Words().MutableWord(v).first; r != nullptr; r = r->next) {
      if (r->variants_allocated() < 1) continue;
      Variant& verb = r->variant(1);
      if ((verb.code == kCodePlainVerb || verb.code == kCodeReflexiveVerb) && verb.mark.view() == "2") {
        verb.mark = Mark("0");
      }
    }
  }
}

}  // namespace vesk
