#include "core/en_ru/synthesis/time_phrases.h"

#include <string_view>

#include "core/en_ru/pre_resolution/gerund_rules.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

std::string_view CodeOf(int k) { return Words().FirstReading(k).ReadVariant(1).code.view(); }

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

// Whether slot k counts a length: a numeral, "a", "an", "several", "many",
// "a few" and the like.
bool CountsLength(int k) {
  if (k >= WordCount()) return false;
  const WordKey key = FirstReadingKey(k);
  return CodeOf(k) == kCodeNumeral ||
         OneOf(key.view(), {"a", "an", "a few", "one", "two", "three", "four", "several", "many", "few",
                            "some", "ten", "five", "six"});
}

}  // namespace

void RenderTimePhrases() {
  for (int k = 2; k + 1 < WordCount(); ++k) {
    if (!FirstKeyMayBeginWith(k, "ef")) continue;
    const WordKey key = FirstReadingKey(k);
    if (key == "every" || key == "each") {
      if (!IsTimeNoun(k + 1) || CodeOf(k - 1) == kCodePreposition) continue;
      if (!InsertPlaceholderWord(k, '4')) return;
      k += 2;
      continue;
    }
    if (key != "for" || CodeOf(k) != kCodePreposition) continue;
    int counted = k + 1;
    if (!CountsLength(counted)) continue;
    int noun = counted + 1;
    if (FirstReadingKey(counted) == "a" && FirstReadingKey(noun) == "few") ++noun;
    if (!IsTimeNoun(noun)) continue;
    KeepFirstReading(k);
    Reading& r = *Words().MutableWord(k).first;
    r.variants_used = 1;
    Variant& v = r.variant(1);
    v.translation = "*";
    v.mark = Mark("4");
    v.ending_class = ShortString<2>();
  }
}

}  // namespace vesk
