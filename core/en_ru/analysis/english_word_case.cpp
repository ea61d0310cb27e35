#include "core/en_ru/analysis/english_word_case.h"

#include <string>
#include <string_view>

#include "core/frame/driver/pending_words.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"

namespace vesk {

namespace {

bool IsWeekdayOrMonth(std::string_view s) {
  static constexpr std::string_view kNames[] = {
      "sunday",  "monday",   "tuesday", "wednesday", "thursday", "friday",  "saturday",
      "january", "february", "march",   "april",     "may",      "june",    "july",
      "august",  "september", "october", "november", "december"};
  for (std::string_view name : kNames) {
    if (s == name) return true;
  }
  return false;
}

void LowerFirstLetter(TranslationText& text) {
  if (text.empty()) return;
  text.Set(0, RussianToLower(text[0]));
}

}  // namespace

void CaseReadingVariants(Reading& reading, EntryCase& entry) {
  int& c = entry.case_pattern;
  int n = reading.variants_allocated();
  while (n > 1 && reading.variant(n).translation == std::string_view("*")) --n;
  std::string_view source = reading.source.view();
  if (WordCount() > 0 && c % 3 == 1 &&
      (IsWeekdayOrMonth(source) || reading.class_mark == std::string_view("l") || source == "i" ||
       source.starts_with("i "))) {
    c -= 1;
    if (pending.Case(1) > 0) pending.Case(1) = static_cast<CasePattern>(pending.Case(1) - 1);
  }
  int s = entry.span;
  auto source_case = [&](int k) -> int {
    return (k >= 1 && k <= kMaxPendingWords) ? pending.Case(k) : 12;
  };
  int k = c;
  for (int i = 1; i <= n; ++i) {
    if (n == 1) {
      k = c;
    } else if (i == 1) {
      k = c >= 6 ? c - 6 : c;
      if (k == 0 && reading.class_mark.size() == 1 && reading.class_mark[0] == kTheNameMark) k = 1;
    } else if (i == n) {
      if (s == 0 || source_case(s) > 11) {
        k = ((c >= 3 && c <= 5) || c > 8) ? c - 3 : c;
      } else {
        k = source_case(s);
        if (n > s && (k == 1 || k == 4 || k == 7 || k == 10)) k -= 1;
      }
    } else if (i <= s && s > 0 && source_case(i) <= 11) {
      // A word inside the phrase takes its source word's capitals; the
      // apostrophes belong to the phrase's first and last words only.
      k = source_case(i) % 3;
    } else {
      k = c % 3 == 1 ? 0 : c % 3;
    }
    TranslationText& text = reading.variant(i).translation;
    if (text == std::string_view("*")) continue;
    if (i > 1 && k % 3 != 2 && reading.name_mark == std::string_view("n")) {
      // The later words of a name keep the letter case the dictionary gives
      // them (Соединённые Штаты, Тихий океан); only the quotes are the
      // source's.
      k -= k % 3;
      if (k == 0) continue;
    }
    if (k == 0) {
      LowerFirstLetter(text);
    } else {
      ApplyCasePattern(false, static_cast<CasePattern>(k), text, "");
    }
  }
  if (entry.separator != ' ' && n >= 1) {
    // A part written as nothing still shows its separator, but for one
    // inside a hyphenated compound (of, the in state-of-the-art): the part
    // after it brings its own hyphen, and two would stand together.
    TranslationText& text = reading.variant(1).translation;
    std::string separator(1, static_cast<char>(entry.separator));
    const bool nothing = text.empty() || text == std::string_view("*");
    const bool inner_part = entry.separator == '-' && reading.extra_code == std::string_view("1");
    if (!nothing) {
      text = TranslationText(separator + text.str());
    } else if (!inner_part) {
      text = TranslationText(separator);
    }
  }
  // A name after a title is written as it is. A reading without a source
  // text (the apostrophe or hyphen the driver reads as a word of its own) is
  // no name: writing its empty source would lose the character.
  std::string_view before = Words().FirstReading(WordCount()).source.view();
  if (WordCount() > 0 && (before == "mr" || before == "mrs" || before == "dr" || before == "prof") &&
      reading.name_mark != std::string_view("n") && !reading.source.empty() && n >= 1) {
    Variant& v = reading.variant(1);
    std::string name = ApplyCasePattern(true, static_cast<CasePattern>(k), reading.source.view(), "");
    v.translation = TranslationText(name);
    v.code = GrammarCode(kCodeAdverb);
    v.ending_class.Clear();
    for (int i = 2; i <= reading.variants_allocated(); ++i) {
      reading.variant(i).translation.Clear();
      reading.variant(i).ending_class.Clear();
    }
  }
}


void FixMonthName() {
  Reading& first = *sentence_model.pending_readings;
  std::string_view source = first.source.view();
  bool march = source == "march";
  bool may = source == "may";
  if (!march && !may) return;
  FreePendingReadings();
  if (first.variants_allocated() < 1) first.AllocateVariants(1);
  if (first.variants_used < 1) first.variants_used = 1;
  Variant& v = first.variant(1);
  std::string_view month = march ? "март"_cp1251 : "ма"_cp1251;
  if (v.translation != month) v.translation = TranslationText(month);
  v.code = GrammarCode(kCodeNoun);
  v.mark = "1";
  // май declines like музей (а5); the class the starter content keeps for
  // "в" (вы) would give "маас".
  v.ending_class = march ? "05" : "а5"_cp1251;
}

}  // namespace vesk
