// Compound numerals: Russian writes a number of several words (двадцать
// один, сто двадцать пять) as several numerals, English as one group
// (twenty-one, a hundred and twenty-five). Run before the noun agreement,
// which then reads the group as one numeral.
#ifndef CORE_RU_EN_SENTENCE_PASS_COMPOUND_NUMERALS_H_
#define CORE_RU_EN_SENTENCE_PASS_COMPOUND_NUMERALS_H_

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The English of the numeral words `parts` (each one word or a hundreds
// group such as "two hundred"), in their Russian order: a ten and a unit
// join with a hyphen (twenty-one), "and" follows the hundreds, a lone
// "hundred" takes "a". Empty when a part is not a number word.
std::string JoinNumeralWords(const std::vector<std::string>& parts);

// Every run of two or more numerals of the sentence becomes one: the first
// word gets the group's English and keeps its numeral reading, the others
// are hidden.
void JoinCompoundNumerals();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_COMPOUND_NUMERALS_H_
