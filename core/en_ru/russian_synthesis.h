// The second English-to-Russian pass, which builds the Russian word forms, agreement and prepositions.
// Works on the sentence in the word table; the sentence driver calls it for
// every sentence of two or more words.
#ifndef CORE_EN_RU_RUSSIAN_SYNTHESIS_H_
#define CORE_EN_RU_RUSSIAN_SYNTHESIS_H_

namespace vesk {

void SynthesizeRussian(int direction);

}  // namespace vesk

#endif  // CORE_EN_RU_RUSSIAN_SYNTHESIS_H_
