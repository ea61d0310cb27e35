/*
 * Fills in the two language tables, pairing each language's constants with the byte functions that
 * test and change its letters. A flag not named in a table keeps the false of its default
 * initializer. The header's extern declarations give these constants external linkage.
 */
#include "core/frame/languages.h"

#include "core/frame/io/char_conversion.h"
#include "core/frame/model/case_pattern.h"

namespace vesk {

namespace {

// Bytes of 0x80 and above, the Russian letters among them, are no capitals here.
bool IsLatinCapital(uint8_t ch) { return ch >= 'A' && ch <= 'Z'; }

}  // namespace

const Language kEnglish = {
    .tag = "en",
    .locale_id = 1033,
    .code_page = 1252,
    .file_letter = 'E',
    .latin = true,
    .is_letter = IsLatinLetter,
    .is_capital = IsLatinCapital,
    .to_lower = LowerLatin,
    .to_upper = UpperLatin,
    .lowers_inner_capitals = true,
    .quotes_with_apostrophes = true,
    .strands_prepositions = true,
    .opens_questions_with_own_word = true,
};

const Language kRussian = {
    .tag = "ru",
    .locale_id = 1049,
    .code_page = 1251,
    .file_letter = 'R',
    .latin = false,
    .is_letter = IsRussianLetter,
    .is_capital = IsRussianUpper,
    .to_lower = RussianToLower,
    .to_upper = RussianToUpper,
    .leaves_out_copula = true,
};

}  // namespace vesk
