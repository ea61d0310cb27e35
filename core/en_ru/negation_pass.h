// The last English-to-Russian pass: negation and the final word-order rules.
// Works on the sentence in the word table; the sentence driver calls it for
// every sentence of two or more words.
#ifndef CORE_EN_RU_NEGATION_PASS_H_
#define CORE_EN_RU_NEGATION_PASS_H_

namespace vesk {

void RenderNegation();

}  // namespace vesk

#endif  // CORE_EN_RU_NEGATION_PASS_H_
