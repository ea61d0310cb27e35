// The passes a direction runs over a finished sentence, as one ordered
// table, and the sentence driver's walk over it.
//
// A direction lists its passes top to bottom in the order a sentence meets
// them. Each row names the stage the pass belongs to (the direction's folder
// that holds it), the pass, and what a sentence must hold for the pass to
// have work: a set of flags whose meaning the direction gives. Before the
// first row the driver asks the direction once what the sentence holds
// (`SentencePasses::holds`) and then runs each row whose needs the sentence
// meets: a row that needs nothing always runs, any other when the sentence
// holds at least one of its flags.
//
// The flags are read once, before the passes change the sentence: a row
// may name a need only when no earlier row can give a sentence that lacked
// it what the pass looks for; otherwise it needs nothing.
#ifndef CORE_FRAME_DRIVER_SENTENCE_PASSES_H_
#define CORE_FRAME_DRIVER_SENTENCE_PASSES_H_

#include <cstdint>
#include <span>
#include <string_view>

namespace vesk {

// What a sentence holds, one bit a fact; the direction names the bits.
using SentenceFlags = uint64_t;

struct SentencePass {
  std::string_view stage;   // the folder of the direction the pass lives in
  std::string_view name;    // the pass, as the README and profiles name it
  void (*run)() = nullptr;  // the pass over the sentence in the word table
  SentenceFlags needs = 0;  // 0: always runs; else runs when one is held
};

struct SentencePasses {
  std::span<const SentencePass> rows;
  // What the sentence in the word table holds; null: every row runs.
  SentenceFlags (*holds)() = nullptr;
};

// Whether a sentence holding `held` gives the pass work.
constexpr bool PassHasWork(const SentencePass& pass, SentenceFlags held) {
  return pass.needs == 0 || (pass.needs & held) != 0;
}

// Runs the rows, top to bottom, over the sentence in the word table.
void RunSentencePasses(const SentencePasses& passes);

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_SENTENCE_PASSES_H_
