/*
 * Walks a pass table in order, skipping rows whose needed flags are absent.
 */
#include "core/frame/driver/sentence_passes.h"

namespace vesk {

void RunSentencePasses(const SentencePasses& passes) {
  // Without a reader all bits are set, so any nonzero need matches.
  SentenceFlags held = passes.holds != nullptr ? passes.holds() : ~SentenceFlags{0};
  for (const SentencePass& pass : passes.rows) {
    if (PassHasWork(pass, held)) pass.run();
  }
}

}  // namespace vesk
