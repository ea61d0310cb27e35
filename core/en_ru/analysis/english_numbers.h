// Numbers and abbreviations of English text that the sentence driver reads
// before any dictionary (the number entries of the direction's table,
// plug_ins.h): amounts in dollars, metres and tonnes written after their
// digits, initials, written ordinals and decades.
#ifndef CORE_EN_RU_ANALYSIS_ENGLISH_NUMBERS_H_
#define CORE_EN_RU_ANALYSIS_ENGLISH_NUMBERS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// 12m, 12t, 12%, 12$ and $12 (digits, or a real, with the mark).
bool IsEnglishNumberForm(std::string_view word);

// An amount in dollars is translated as the number and " долларов США" (a
// "us$" amount loses its capitals), metres and tonnes as the number and
// "м", "т"; any other number as it is. Always true.
bool ReadEnglishNumber(std::string& word, std::string& translation, CasePattern& case_pattern);

// A capital letter (not "I") before "." is an initial: the letter and the
// full stop, written as they are.
bool ReadEnglishInitial(std::string_view word, bool capital, uint8_t next);

// Ordinals (21st, 2nd, 4th) end in two letters; a decade (1990s) ends in
// "s" and is translated with "е" (1990е).
size_t EnglishNumberEnding(std::string_view word, std::string& added);

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ENGLISH_NUMBERS_H_
