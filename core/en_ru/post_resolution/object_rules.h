// The object sweep that closes the post-resolution rules: one left-to-right
// pass that settles noun/verb words by the object that follows them, tells
// the relative pronoun "that" from the conjunction and the determiner, and
// fixes the case of the preposition slot that a verb's reading carries for
// its object. Such a slot is a variant coded "11" after the verb's own
// variant; its mark is the Russian case of the object, and the mark "7"
// means "dative for an animate object, accusative otherwise". When an
// animate object is followed by a second, inanimate one (give the girl a
// pen), an accusative slot is inserted before the second object.
//
// Works on the sentence in the word table; deletes readings (never a word's
// last), rewrites slot marks and codes, and may insert one word per verb
// slot (nothing when the sentence holds 100 words).
#ifndef CORE_EN_RU_POST_RESOLUTION_OBJECT_RULES_H_
#define CORE_EN_RU_POST_RESOLUTION_OBJECT_RULES_H_

namespace vesk {

// The whole sweep, words 1 to the next-to-last (the count read afresh).
void ApplyObjectRules();

// True when some reading of word k whose first variant is "4а" has exactly
// two variants in use, the second coded "11" with a mark from "2" to "7".
bool SomeVerbTakesObject(int k);

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_OBJECT_RULES_H_
