// Numbers and abbreviations of Russian text that the sentence driver reads
// before any dictionary (the number entries of the direction's table,
// plug_ins.h): numbers with a written ending (5-й, 2-е), initials, "см".
#ifndef CORE_RU_EN_ANALYSIS_RUSSIAN_NUMBERS_H_
#define CORE_RU_EN_ANALYSIS_RUSSIAN_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// Digits, a hyphen and an ending: 5-й, 10-х.
bool IsRussianNumberForm(std::string_view word);

// A number with a written ending: a present active participle ending
// (-щий, -щего, ... -щую) or -й makes an English ordinal (5th); -е, -м, -х,
// -я leave the integer; any other ending makes no number (false). Any
// other number is read as it is.
bool ReadRussianNumber(std::string& word, std::string& translation, CasePattern& case_pattern);

// A capital letter (not the Latin "I") before "." is an initial, written in
// Latin letters; "см" is centimetres after a number or an adjective, else
// the verb "see".
bool ReadRussianAbbreviation(std::string_view word, bool capital, uint8_t next);

// The written ending of an ordinal: -ти, -ое, -й, -е, -ого, -его.
size_t RussianNumberEnding(std::string_view word, std::string& added);

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_RUSSIAN_NUMBERS_H_
