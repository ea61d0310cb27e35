// The first English-to-Russian pass over a finished sentence, which decides between the readings of every word.
// Works on the sentence in the word table; the sentence driver calls it for
// every sentence of two or more words.
#ifndef CORE_EN_RU_HOMONYM_RESOLUTION_H_
#define CORE_EN_RU_HOMONYM_RESOLUTION_H_

namespace vesk {

void ResolveHomonyms();

}  // namespace vesk

#endif  // CORE_EN_RU_HOMONYM_RESOLUTION_H_
