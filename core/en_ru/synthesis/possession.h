// "have" of possession. Russian says whose a thing is with у + genitive and
// есть, the thing in the nominative: "I have a book" is "У меня есть
// книга", "My sister has a red car" is "У моей сестры есть красная машина",
// "She had a house" is "У неё был дом" (был agreeing with the thing). The
// rule takes a person as owner (a personal pronoun or an animate noun
// group); "The house has three rooms", a negated "have", an idiom ("have
// breakfast") and "have to" keep иметь or their own rules.
#ifndef CORE_EN_RU_SYNTHESIS_POSSESSION_H_
#define CORE_EN_RU_SYNTHESIS_POSSESSION_H_

namespace vesk {

// Before the noun groups are declined: the owner, the verb and the thing.
void RenderPossession();
// After: the past был agrees with the thing.
void AgreePossessionPast();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_POSSESSION_H_
