/*
 * Two separate passes correct the first readings of a sentence's words: one lowers the capital of
 * Russian day and month names, the other appends a form of год to a year in digits. Both recognise
 * a name from the English source, folded to small letters, through NamesADayOrMonth. The lowering
 * pass also checks the Russian text before changing it. Words that write nothing are skipped when
 * looking for the sentence's first word or a year's neighbour.
 */
#include "core/en_ru/synthesis/calendar_names.h"

#include <string>
#include <string_view>

#include "core/frame/io/cp1251_literal.h"
#include "core/frame/model/case_pattern.h"
#include "core/frame/model/reading_list.h"
#include "core/frame/model/word_table.h"

namespace vesk {

namespace {

// Some of these, such as "may" and "march", are ordinary English words too, so a match here does
// not settle that the translation is a calendar name.
constexpr std::string_view kEnglishNames[] = {
    "monday",  "tuesday",  "wednesday", "thursday", "friday",    "saturday", "sunday",
    "january", "february", "march",     "april",    "may",       "june",     "july",
    "august",  "september", "october",  "november", "december"};

// The stems of the Russian names, small letters; май alone is matched by
// its whole forms.
constexpr std::string_view kRussianStems[] = {
    "понедельник"_cp1251, "вторник"_cp1251, "сред"_cp1251,   "четверг"_cp1251, "пятниц"_cp1251,
    "суббот"_cp1251,      "воскресень"_cp1251, "январ"_cp1251, "феврал"_cp1251, "март"_cp1251,
    "апрел"_cp1251,       "июн"_cp1251,     "июл"_cp1251,    "август"_cp1251,  "сентябр"_cp1251,
    "октябр"_cp1251,      "ноябр"_cp1251,   "декабр"_cp1251};
// These forms share only the letters ма, which begin many unrelated words, so a prefix test would
// accept too much.
constexpr std::string_view kMayForms[] = {"май"_cp1251, "мая"_cp1251, "мае"_cp1251, "маю"_cp1251,
                                          "маем"_cp1251};

bool IsNothingText(std::string_view t) { return t.empty() || t == "*"; }

bool IsRussianCalendarName(std::string_view lower) {
  for (std::string_view stem : kRussianStems) {
    // Matching by prefix accepts the case endings: сред covers среда, среду and средой.
    if (lower.starts_with(stem)) return true;
  }
  for (std::string_view form : kMayForms) {
    if (lower == form) return true;
  }
  return false;
}

// The first word whose first reading writes something.
int FirstWrittenWord() {
  for (int w = 1; w <= WordCount(); ++w) {
    if (!IsNothingText(Words().FirstReading(w).ReadVariant(1).translation.view())) return w;
  }
  return 0;
}

// A year: four digits from 1000 to 2099.
bool IsYear(std::string_view text) {
  if (text.size() != 4) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  // 1999 and 2020 pass; 2100 fails on its second digit and 0999 on its first.
  return text[0] == '1' || (text[0] == '2' && text[1] == '0');
}

// The nearest word before `w` that writes something; 0 when none.
int WrittenWordBefore(int w) {
  for (int k = w - 1; k >= 1; --k) {
    if (!IsNothingText(Words().FirstReading(k).ReadVariant(1).translation.view())) return k;
  }
  return 0;
}

}  // namespace

bool NamesADayOrMonth(std::string_view source) {
  size_t start = 0;
  while (start < source.size()) {
    size_t blank = source.find(' ', start);
    if (blank == std::string_view::npos) blank = source.size();
    std::string_view word = source.substr(start, blank - start);
    for (std::string_view name : kEnglishNames) {
      // Whole words are compared, so "25 march" matches and "marching" does not. Two blanks in a
      // row give an empty word, which equals no name.
      if (word == name) return true;
    }
    start = blank + 1;
  }
  return false;
}

void LowerCalendarNames() {
  const int first_word = FirstWrittenWord();
  for (int w = 1; w <= WordCount(); ++w) {
    Reading* r = Words().MutableWord(w).first;
    if (r == nullptr || r->span <= 0) continue;
    std::string source(r->source.view());
    for (char& c : source) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (!NamesADayOrMonth(source)) continue;
    // The smaller count leaves hidden variants alone and keeps the index within what is allocated.
    const int used = r->variants_used < r->variants_allocated() ? r->variants_used : r->variants_allocated();
    for (int v = 1; v <= used; ++v) {
      // Only the variant that opens the sentence is exempt; later variants of the same word are
      // still lowered.
      if (w == first_word && v == 1) continue;
      TranslationText& text = r->variant(v).translation;
      if (text.empty() || !IsRussianUpper(static_cast<uint8_t>(text[0]))) continue;
      // A word written all in capitals keeps them.
      if (text.size() > 1 && IsRussianUpper(static_cast<uint8_t>(text[1]))) continue;
      std::string lower(text.view());
      lower[0] = static_cast<char>(RussianToLower(static_cast<uint8_t>(lower[0])));
      // Tested on a copy, so a translation that is no calendar name keeps its capital.
      if (!IsRussianCalendarName(lower)) continue;
      text.Set(0, static_cast<uint8_t>(lower[0]));
    }
  }
}

void AddYearWords() {
  // Starts at 2 because a year is recognised by a written word before it.
  for (int w = 2; w <= WordCount(); ++w) {
    Reading* r = Words().MutableWord(w).first;
    if (r == nullptr || r->variants_allocated() < 1 || r->variants_used != 1) continue;
    if (r->ReadVariant(1).code != kCodeNumeral) continue;
    std::string text(r->ReadVariant(1).translation.view());
    if (!IsYear(text)) continue;
    if (w < WordCount()) {
      const GrammarCode& next = Words().FirstReading(w + 1).ReadVariant(1).code;
      std::string_view next_source = Words().FirstReading(w + 1).source.view();
      bool pronoun = next_source == "i" || next_source == "we" || next_source == "you" ||
                     next_source == "he" || next_source == "she" || next_source == "it" ||
                     next_source == "they";
      // In "in 2020 books" the number is a count and stays bare. A pronoun can carry the noun code
      // as well, but in "in 2020 he left" it starts the clause, so the year still gets its word.
      if ((next == kCodeNoun && !pronoun) || next == kCodeAdjective || next == kCodeParticiple) continue;
    }
    const int before = WrittenWordBefore(w);
    if (before == 0) continue;
    const Reading& b = Words().FirstReading(before);
    std::string before_source(b.source.view());
    for (char& c : before_source) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Variants are numbered from 1, so a used count of 0 or 1 both select the first. Otherwise the
    // last used variant is the one whose code must be a noun.
    const int last = b.variants_used <= 1 ? 1 : b.variants_used;
    // In "in March 2020" the nearest written word is the month, giving "2020 года"; in "in 2020"
    // it is the preposition, giving "2020 году".
    if (b.ReadVariant(last).code == kCodeNoun && NamesADayOrMonth(before_source)) {
      text += " ";
      text += "года"_cp1251;
    } else if (before_source == "in" && b.ReadVariant(1).code == kCodePreposition) {
      text += " ";
      text += "году"_cp1251;
    } else {
      continue;
    }
    // The new text is nine characters long, so IsYear rejects it and a repeated run adds nothing.
    r->variant(1).translation = TranslationText(text);
  }
}

}  // namespace vesk
