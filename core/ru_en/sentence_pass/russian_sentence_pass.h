// Rules of the Russian-to-English sentence pass that belong to no rule
// family of their own: the number of a short form's subject, the two noun
// agreement sweeps, the reflexive pronouns and the dative subjects. They
// run as rows of the pass table (core/ru_en/passes.cpp). Every slot keeps
// at least one reading.
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_

namespace vesk {

// The subject of a plural short form is plural: a word before it that may
// be a nominative plural keeps only those readings (дома построены: the
// houses are built).
void PluralSubjectsOfShortForms();

// The two agreement sweeps, for tests of their own.
void AgreeNouns();
void RenderNounPhrases();
// себя and свой take the person of their subject (he washed himself).
void RenderReflexivePronouns();
// A personal pronoun in the dative before a predicate of state, need or
// liking is the English subject: мне холодно (I am cold).
void RenderDativeExperiencers();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_SENTENCE_PASS_H_
