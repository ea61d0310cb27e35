// "need" of a person. Russian names the one who needs in the dative and
// makes the thing needed the subject of нужен, which agrees with it: "I
// need a pen" is "Мне нужна ручка", "We needed new shoes" is "Нам нужны
// были новые туфли"; before an infinitive нужно stands alone ("She needs
// to go" is "Ей нужно пойти"). The rule takes a personal pronoun that opens
// its clause as the one who needs; a noun group, a negated or modal "need"
// and a pronoun object (need it) keep нуждаться в and its prepositional.
#ifndef CORE_EN_RU_SYNTHESIS_NECESSITY_H_
#define CORE_EN_RU_SYNTHESIS_NECESSITY_H_

namespace vesk {

// Before the noun groups are declined: the pronoun, the verb and the thing.
void RenderNecessity();

// A verb that governs through a preposition of its own (нуждаться в,
// зависеть от) writes it only before a noun group: before an infinitive, a
// clause or the sentence's end the preposition is left out.
void DropPrepositionWithoutObject();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_NECESSITY_H_
