// The Russian-to-English passes over a finished sentence, in the order they
// run (passes.cpp holds the table).
#ifndef CORE_RU_EN_PASSES_H_
#define CORE_RU_EN_PASSES_H_

#include "core/frame/driver/sentence_passes.h"

namespace vesk {

// The table, top to bottom.
extern const SentencePasses kRussianToEnglishPasses;

// Runs the whole table over the sentence in the word table as the driver
// does for a sentence of two or more words (nothing for a shorter one); for
// tests of the whole pass.
void RunRussianPasses();

}  // namespace vesk

#endif  // CORE_RU_EN_PASSES_H_
