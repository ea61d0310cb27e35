// The third-person pronouns of things. Russian он and она stand for a
// noun of their gender, a thing as well as a person (Книга лежит на столе.
// Она новая.), where English writes "it": a subject or object pronoun he,
// she, him, her (and a possessive his, her) whose nearest noun of the same
// gender before it, in its sentence or else in the sentence before, is
// inanimate becomes it (its). The nouns of each sentence are remembered
// for the next one of the same job; with no noun of that gender before it,
// or before a verb of saying or thinking (он сказал), the pronoun stays a
// person's.
#ifndef CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_
#define CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_

namespace vesk {

// Renders the pronouns of things of the sentence and remembers its last
// noun of each gender.
void RenderThingPronouns();

// Forgets the nouns of the sentences before (done by itself when a new
// job begins).
void ForgetPronounAntecedents();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_
