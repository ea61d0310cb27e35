// The copula rules: Russian drops the present tense of "быть" (a dash or
// nothing stands for it), inflects its past and future by the subject's
// gender and number, and says "it is easy" with a predicative adverb in
// "-о" (легко). These rules rebuild "it", "that", "these" and "those" with
// a form of "be" (also after "will", "would" and "not"), and the questions
// "is it / was it" + adjective.
//
// Work on the sentence in the word table; rewrite translations, codes,
// marks and ending classes and keep first readings. No word is inserted,
// deleted or moved.
#ifndef CORE_EN_RU_POST_RESOLUTION_COPULA_RULES_H_
#define CORE_EN_RU_POST_RESOLUTION_COPULA_RULES_H_

#include <string_view>

namespace vesk {

// The copula rules for word i (nothing when i > word count - 2).
// REQUIRES: 1 <= i.
void ApplyCopulaRules(int i);

// The translation of the copula `source` ("was", "will not", "is a", ...)
// before a subject of gender-number mark `mark` ("1" to "8"), in cp1251;
// empty when the copula's translation is to stay as it is (another source,
// another mark).
std::string_view CopulaTranslation(std::string_view source, std::string_view mark);

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_COPULA_RULES_H_
