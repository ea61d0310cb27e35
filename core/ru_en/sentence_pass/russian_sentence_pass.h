// The whole per-sentence work of the Russian-to-English direction. The
// sentence driver calls ApplyRussianEnglishRules once for every sentence of
// two or more words when the job translates from Russian, before the
// sentence is written. It runs, in this order: the conjunction
// constructions, the function-word rules, the subject pronoun, two sweeps
// of noun agreement (cases governed by prepositions, number from numerals,
// adjectives and verbs, demonstratives, the copula of a verbless sentence,
// "of"/"to"/"by" and articles), the verb groups, the negation and word-order
// rules and the passive. Every slot keeps at least one reading.
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_

namespace vesk {

void ApplyRussianEnglishRules();

// The two agreement sweeps, for tests of their own.
void AgreeNouns();
void RenderNounPhrases();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_
