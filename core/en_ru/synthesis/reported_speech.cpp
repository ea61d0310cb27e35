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

// The present of a past form of "be" or "do" as the reported clause keeps
// it; empty for another word.
std::string_view PresentOf(std::string_view past) {
  static constexpr std::string_view kPairs[][2] = {
      {"was", "is"},         {"were", "are"},         {"was not", "is not"},
      {"were not", "are not"}, {"wasn't", "isn't"},   {"weren't", "aren't"},
      {"did", "does"},       {"did not", "does not"}, {"didn't", "doesn't"}};
  for (const auto& pair : kPairs) {
    if (past == pair[0]) return pair[1];
  }
  return {};
}

// Gives every reading of word `k` the English source `source`: the rules
// that write verb forms read a present "be" or "do" from it.
void SetSource(int k, std::string_view source) {
  for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) r->source.Assign(source);
}

// A past "be" or "do" at `v`, the first word of a reported clause after its
// subject, takes its present: "was" before an "-ing" form or what the
// subject is (она счастливая, они строят мост), "did not" before its verb
// (не знает). A passive ("was closed") keeps its past. Returns whether it
// was such a word.
bool KeepTenseOfAuxiliary(int v) {
  const WordKey key = FirstReadingKey(v);
  std::string_view present = PresentOf(key.view());
  if (present.empty() || v + 1 >= WordCount()) return false;
  std::string_view code = CodeOf(v);
  std::string_view next = CodeOf(v + 1);
  if (code == kCodeDo) {
    if (next == kCodePlainVerb || next == kCodeReflexiveVerb) SetSource(v, present);
    return true;
  }
  if (code != kCodeBe) return true;
  const Reading& after = Words().FirstReading(v + 1);
  bool progressive = next == kCodePlainVerb && after.ReadVariant(1).mark.view() == "1";
  bool predicate = next == kCodeAdjective || next == kCodeArticle || next == kCodeNoun;
  if (progressive || predicate) SetSource(v, present);
  return true;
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
    if (KeepTenseOfAuxiliary(v)) continue;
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
