// What the token analysis asks of Russian text (the token entries of the
// direction's table, plug_ins.h): forms read as others, other spellings of
// a word found nowhere.
#ifndef CORE_RU_EN_ANALYSIS_RUSSIAN_TOKENS_H_
#define CORE_RU_EN_ANALYSIS_RUSSIAN_TOKENS_H_

#include <string>

namespace vesk {

// "пожалуйста" drops the comma after it; "шел" and its forms become
// "ходил".
void NormaliseRussianForms(std::string& word);

// A word found nowhere is tried with "ё" written "е", then with Latin "p"
// and "c" typed among Cyrillic letters read as the Cyrillic letters.
void TryOtherSpellings();

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_RUSSIAN_TOKENS_H_
