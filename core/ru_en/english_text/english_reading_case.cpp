#include "core/ru_en/english_text/english_reading_case.h"

#include <string>
#include <string_view>

#include "core/frame/io/char_conversion.h"
#include "core/frame/driver/sentence_driver.h"
#include "core/frame/io/one_of.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/ru_en/english_text/english_forms.h"

namespace vesk {

namespace {

// A name of several English words is written with a capital on each of
// them but the small linking words (United States of America, Rio de
// Janeiro).
void CapitaliseNameWords(std::string& text) {
  size_t at = 0;
  while ((at = text.find(' ', at)) != std::string::npos) {
    ++at;
    size_t end = text.find(' ', at);
    std::string_view word = std::string_view(text).substr(at, end == std::string::npos ? end : end - at);
    if (word.empty() || OneOf(word, {"of", "the", "and", "de", "da", "del", "des", "du", "es", "la", "le"})) {
      continue;
    }
    text[at] = static_cast<char>(UpperLatin(static_cast<uint8_t>(text[at])));
  }
}

// A name of several words that English writes with "the": one that ends in
// a word naming a kind of state, body of water or building (the United
// States, the Black Sea, the White House).
bool TakesThe(std::string_view text) {
  size_t blank = text.rfind(' ');
  if (blank == std::string_view::npos) return false;
  std::string last(text.substr(blank + 1));
  for (char& ch : last) ch = static_cast<char>(LowerLatin(static_cast<uint8_t>(ch)));
  return OneOf(last, {"states", "kingdom", "republic", "emirates", "union", "federation", "nations",
                      "ocean", "sea", "gulf", "channel", "east", "house", "islands", "america"}) &&
         !(last == "america" && text.find(" of ") == std::string_view::npos);
}

}  // namespace

void CaseEnglishReading(Reading& r, EntryCase& entry) {
  int& c = entry.case_pattern;
  const uint8_t separator = entry.separator;
  std::string_view source = r.source.view();
  if (c % 3 == 1 && WordCount() > 0 &&
      (source == "you" || source == "your" || (source.size() > 4 && source.substr(0, 4) == "you "))) {
    c -= 1;
  }
  if (r.class_mark == std::string_view("l") || source == "i" || r.name_mark == std::string_view("n") ||
      OneOf(source, {"january", "february", "march", "april", "may", "june", "july", "august",
                     "september", "october", "november", "december", "monday", "tuesday",
                     "wednesday", "thursday", "friday", "saturday", "sunday"})) {
    if (c % 3 == 0) c += 1;
  }
  if (r.name_mark == std::string_view(" ")) r.name_mark = "m";
  std::string text =
      ApplyCasePattern(true, static_cast<CasePattern>(c), FullSource(r), r.class_mark.view());
  if (r.name_mark == std::string_view("n") && c % 3 == 1) {
    CapitaliseNameWords(text);
    if (TakesThe(text)) text.insert(0, WordCount() == 0 ? "The " : "the ");
  }
  if (separator != ' ') {
    text.insert(text.begin(), static_cast<char>(separator));
    r.extra_code = "2";
  }
  StoreReadingText(r, text);
}

}  // namespace vesk
