// Names of days and months, and the years written after them. Russian
// writes a weekday or a month in small letters inside a sentence (в
// понедельник, 25 марта), whatever capital the English word had, and a
// year written in digits after a month or after "in" takes the word год (в
// марте 2020 года, в 2020 году).
#ifndef CORE_EN_RU_SYNTHESIS_CALENDAR_NAMES_H_
#define CORE_EN_RU_SYNTHESIS_CALENDAR_NAMES_H_

#include <string_view>

namespace vesk {

// Lowers the first letter of every variant of a first reading that
// translates a weekday or a month name, except the sentence's first word,
// which keeps the capital the sentence gives it. Runs once the words have
// their endings.
void LowerCalendarNames();

// Whether one of the blank-separated words of `source` (small letters) is
// an English weekday or month name.
bool NamesADayOrMonth(std::string_view source);

// Adds года after a year in digits that follows a month name ("March
// 2020"), and году after a year that follows "in" alone ("in 2020"). A
// number followed by a noun is a count, not a year.
void AddYearWords();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_CALENDAR_NAMES_H_
