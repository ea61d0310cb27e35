// The English-to-Russian passes over a finished sentence, in the order they
// run (passes.cpp holds the table), and what a sentence must hold for a
// pass to have work.
#ifndef CORE_EN_RU_PASSES_H_
#define CORE_EN_RU_PASSES_H_

#include <span>
#include <string_view>

#include "core/frame/driver/sentence_passes.h"

namespace vesk {

// The table, top to bottom, with the flags below.
extern const SentencePasses kEnglishToRussianPasses;

// What the sentence in the word table holds, read over every reading of
// every word before the first pass.
SentenceFlags EnglishSentenceHolds();

// Runs the rows from the one named `first` to the one named `last`, both
// included, over the sentence in the word table, skipping those the
// sentence gives no work as the driver does; for tests that drive a stretch
// of the pipeline. REQUIRES: both names are rows, `first` not after `last`.
void RunEnglishPasses(std::string_view first, std::string_view last);

}  // namespace vesk

#endif  // CORE_EN_RU_PASSES_H_
