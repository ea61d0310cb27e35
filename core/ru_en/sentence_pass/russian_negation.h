// The last two steps of the Russian-to-English sentence pass: the
// constructions whose English word order differs from the Russian.
// RenderRussianNegation: "ничего не" + verb becomes the verb and "nothing";
// a perception verb with "что"/"как" and a clause becomes the verb, an
// object pronoun and an -ing form ("я видел, как он выходил" -> "I saw him
// going out"); the question particle "ли" is hidden; a verb moves in front
// of an object that precedes it.
// RenderEnglishPassive: a passive verb after the sentence's subject group
// moves to the end; an adjective that stands for a noun gets " one" or
// " ones"; a noun whose readings differ in number is settled.
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_NEGATION_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_NEGATION_H_

namespace vesk {

void RenderRussianNegation();
void RenderEnglishPassive();

// Russian negates twice where English negates once: after a negative word
// (никогда: never, никто: nobody, нигде: nowhere) the "не" of the same
// clause writes no "not" ("Я никогда не видел" is "I never did see", not
// "I never did not see"; cannot becomes can).
void DropDoubleNegation();

// True when the words before (slot, n) are, going backwards, a noun, any
// adjectives, at most one "66" or "99" word and at most one preposition,
// and then the sentence start.
bool NounGroupAtStart(int slot, int n);
// Among the slot's noun readings one has the number byte '2' and another 0.
bool MixedNounNumber(int slot);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_NEGATION_H_
