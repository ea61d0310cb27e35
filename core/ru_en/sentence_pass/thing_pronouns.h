// The third-person pronouns of things. Russian он and она stand for a
// noun of their gender, a thing as well as a person (Я купил лампу, но она
// не работает), where English writes "it": a subject or object pronoun he,
// she, him, her (and a possessive his, her) whose nearest noun of the same
// gender before it in its sentence is inanimate becomes it (its). With no
// noun of that gender before it, or before a verb of saying or thinking
// (он сказал), the pronoun stays a person's.
#ifndef CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_
#define CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_

namespace vesk {

// Renders the pronouns of things of the sentence.
void RenderThingPronouns();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_THING_PRONOUNS_H_
