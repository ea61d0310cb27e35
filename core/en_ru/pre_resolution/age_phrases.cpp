/*
 * Recognises English age phrases around a number and overwrites their linking words in place with
 * fixed Russian text, so the word count stays the same. RenderAgePhrase looks forward from "aged"
 * and backward from a comparison word; IsNumber and YearsEndAt test the neighbours, and
 * SetFixedWord does the writing. No word is changed until a whole pattern has matched.
 */
#include "core/en_ru/pre_resolution/age_phrases.h"

#include <string_view>

#include "core/en_ru/pre_resolution/pre_resolution_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kAtTheAge = "в возрасте"_cp1251;
constexpr std::string_view kAtTheAgeFrom = "в возрасте от"_cp1251;
constexpr std::string_view kTo = "до"_cp1251;
constexpr std::string_view kOlder = "старше"_cp1251;
constexpr std::string_view kYounger = "младше"_cp1251;

// Word k becomes one word of fixed text: a preposition governing the
// genitive, or an adverb.
void SetFixedWord(int k, std::string_view text, std::string_view code, std::string_view mark) {
  KeepFirstReading(k);
  Reading& r = FirstReadingOf(k);
  if (r.variants_allocated() < 1) return;
  Variant& v = r.variant(1);
  v.code = GrammarCode(code);
  v.mark = Mark(mark);
  v.ending_class.Clear();
  r.variants_used = 1;
  r.extra_code.Clear();
  SetTranslation(k, 1, text);
}

// The bounds let callers pass positions such as k - 1 or i + 3 unchecked; the last word of the
// sentence never counts as a number.
bool IsNumber(int k) { return k >= 1 && k < WordCount() && HasCode(kCodeNumeral, k); }

// A number of years ends at word k: the number itself, or "years"/"year"
// ("old") after one.
bool YearsEndAt(int k) {
  if (IsNumber(k)) return true;
  std::string_view s = WordSource(k);
  // Moves k and s back together, so the test below fits both forms: for "5 years old", k goes from
  // 3 to 2 and word 1 is the number.
  if (s == "old" && k > 1) s = WordSource(--k);
  return (s == "years" || s == "year") && IsNumber(k - 1);
}

}  // namespace

void RenderAgePhrase(int i) {
  std::string_view source = WordSource(i);
  if (source == "aged" && i + 1 < WordCount()) {
    const int n = i + 1;
    std::string_view next = WordSource(n);
    if (IsNumber(n)) {
      // "aged 5 to 10": from ... to.
      if (i + 3 < WordCount() && OneOf(WordSource(i + 2), {"to", "-"}) && IsNumber(i + 3)) {
        SetFixedWord(i, kAtTheAgeFrom, kCodePreposition, "2");
        SetFixedWord(i + 2, kTo, kCodePreposition, "2");
      } else {
        SetFixedWord(i, kAtTheAge, kCodePreposition, "2");
      }
    } else if (OneOf(next, {"over", "above", "under", "below"}) && IsNumber(n + 1)) {
      SetFixedWord(i, kAtTheAge, kCodePreposition, "2");
      // A preposition here, since the number after it takes the genitive; the closing "and older"
      // below is an adverb.
      SetFixedWord(n, OneOf(next, {"over", "above"}) ? kOlder : kYounger, kCodePreposition, "2");
    } else if (OneOf(next, {"between", "from"}) && IsNumber(n + 1) && n + 3 < WordCount() &&
               OneOf(WordSource(n + 2), {"and", "to"}) && IsNumber(n + 3)) {
      SetFixedWord(i, kAtTheAge, kCodePreposition, "2");
      SetFixedWord(n, "от"_cp1251, kCodePreposition, "2");
      SetFixedWord(n + 2, kTo, kCodePreposition, "2");
    }
    return;
  }
  // From i = 3 on, word i - 2 exists. In "65 years and over", i is 4 and YearsEndAt(2) finds the
  // number at word 1.
  if (i >= 3 && OneOf(source, {"older", "over", "above", "younger"}) &&
      OneOf(WordSource(i - 1), {"and", "or"}) && YearsEndAt(i - 2)) {
    SetFixedWord(i, source == "younger" ? kYounger : kOlder, kCodeAdverb, "");
  }
}

}  // namespace vesk
