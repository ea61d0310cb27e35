#include "core/en_ru/synthesis/time_phrases.h"

#include <string_view>

#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/frame/io/cp1251_literal.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

constexpr std::string_view kDuring = "в течение"_cp1251;
constexpr std::string_view kDuringCapital = "В течение"_cp1251;
constexpr std::string_view kAfter = "через"_cp1251;
constexpr std::string_view kAfterCapital = "Через"_cp1251;
constexpr std::string_view kWithin = "за"_cp1251;
constexpr std::string_view kWithinCapital = "За"_cp1251;
constexpr std::string_view kFor = "для"_cp1251;
constexpr std::string_view kForCapital = "Для"_cp1251;

std::string_view CodeOf(int w) { return Words().FirstReading(w).ReadVariant(1).code.view(); }
std::string_view SourceAt(int w) { return Words().FirstReading(w).source.view(); }

bool IsUnitOfTime(std::string_view s) {
  return OneOf(s, {"second", "seconds", "minute", "minutes", "hour", "hours", "day", "days", "week", "weeks",
                   "month", "months", "year", "years", "decade", "decades", "century", "centuries", "night",
                   "nights", "fortnight"});
}

// Whether a length of time begins at `w`: its counting word, adjectives,
// then a unit of time, which ends the group.
bool LengthOfTimeAt(int w) {
  if (w >= WordCount()) return false;
  std::string_view first = SourceAt(w);
  bool counted = OneOf(first, {"a", "an", "several", "many", "few", "a few", "some", "two", "three", "four",
                               "five", "ten", "twenty", "hundreds"}) ||
                 CodeOf(w) == kCodeNumeral || (!first.empty() && first[0] >= '0' && first[0] <= '9');
  if (!counted) return false;
  int k = w + 1;
  while (k < WordCount() && (CodeOf(k) == kCodeAdjective || CodeOf(k) == kCodeNumeral)) ++k;
  // "a long time": time with an adjective is a length too.
  bool unit = k < WordCount() && (IsUnitOfTime(SourceAt(k)) || (SourceAt(k) == "time" && k > w + 1));
  if (!unit) return false;
  // "for two hours of work" counts the work, not the time.
  return k + 1 > WordCount() || SourceAt(k + 1) != "of";
}

// "in" before a length of time: through it (за два месяца), or, in a
// clause about the future, after it (через десять минут). Both govern the
// accusative.
void RenderIn(int k, bool future) {
  Reading* r = Words().MutableWord(k).first;
  if (r == nullptr || r->variants_used != 1 || r->variants_allocated() < 1) return;
  Variant& v = r->variant(1);
  if (v.code != kCodePreposition) return;
  std::string_view text = future ? (k == 1 ? kAfterCapital : kAfter) : (k == 1 ? kWithinCapital : kWithin);
  SetReadingTranslation(k, 1, *r, text);
  v.mark = "4";
}

bool IsTimeNoun(int k) {
  if (k >= WordCount() || CodeOf(k) != kCodeNoun) return false;
  const WordKey key = FirstReadingKey(k);
  return OneOf(key.view(),
               {"second", "seconds", "minute", "minutes", "hour",    "hours",    "day",
                "days",   "night",   "nights",  "week",    "weeks",   "month",    "months",
                "year",   "years",   "morning", "evening", "afternoon", "weekend", "summer",
                "winter", "spring",  "autumn",  "time",    "decade",  "decades",  "century",
                "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"});
}

}  // namespace

void RenderRepeatedTimes() {
  for (int k = 2; k + 1 < WordCount(); ++k) {
    if (!FirstKeyMayBeginWith(k, "e")) continue;
    const WordKey key = FirstReadingKey(k);
    if (key != "every" && key != "each") continue;
    if (!IsTimeNoun(k + 1) || CodeOf(k - 1) == kCodePreposition) continue;
    if (!InsertPlaceholderWord(k, '4')) return;
    k += 2;
  }
}

void RenderTimePhrases() {
  bool future = false;
  for (int k = 1; k < WordCount(); ++k) {
    if (OneOf(SourceAt(k), {"will", "shall", "'ll", "will not", "going to"}) ||
        OneOf(Words().FirstReading(k).base.view(), {"will", "shall"}) ||
        (IsVerbCode(CodeOf(k)) && Words().FirstReading(k).extra_code.view() == "w")) {
      // A verb that took its "will" in carries the mark w.
      future = true;
    }
  }
  for (int k = 1; k + 1 < WordCount(); ++k) {
    if (SourceAt(k) == "in" && LengthOfTimeAt(k + 1) && SourceAt(k + 1) != "a") {
      RenderIn(k, future);
      continue;
    }
    if (SourceAt(k) != "for") continue;
    Reading* r = Words().MutableWord(k).first;
    if (r == nullptr || r->variants_used != 1 || r->variants_allocated() < 1) continue;
    Variant& v = r->variant(1);
    // At the sentence's start the dictionary's word has its capital (Для).
    std::string_view text = v.translation.view();
    bool plain_for = text == kFor || (k == 1 && text == kForCapital);
    if (v.code != kCodePreposition || !plain_for) continue;
    if (!LengthOfTimeAt(k + 1)) continue;
    // A length in words is the accusative with no preposition (спал два
    // часа, жили там год); a count in digits, the register of reports,
    // в течение + genitive (в течение 14 дней).
    std::string_view count = SourceAt(k + 1);
    if (!count.empty() && count[0] >= '0' && count[0] <= '9') {
      SetReadingTranslation(k, 1, *r, k == 1 ? kDuringCapital : kDuring);
      v.mark = "2";
    } else {
      SetReadingTranslation(k, 1, *r, "*");
      v.mark = "4";
    }
  }
}

}  // namespace vesk
