// Verbs used without an object. English uses one verb for "open the door"
// and "the door opens"; Russian says the second with the reflexive verb
// (дверь открывается, цены выросли but цена увеличилась, пожар
// распространяется). Before the synthesis writes the verb forms, a verb
// whose dictionary translation has a reflexive form (the verb attribute
// `r`, which the import gives where hunspell knows every form of it) turns
// into that reflexive when its subject is a thing and no object follows it:
// the clause's verb is followed by the end of the clause, a preposition or
// an adverb and one of these. A person as subject ("he reads") and a
// passive keep the verb as it is.
#ifndef CORE_EN_RU_SYNTHESIS_INTRANSITIVE_USE_H_
#define CORE_EN_RU_SYNTHESIS_INTRANSITIVE_USE_H_

namespace vesk {

void RenderIntransitiveUse();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_INTRANSITIVE_USE_H_
