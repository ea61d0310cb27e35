// "need" of a person. Russian names the one who needs in the dative and
// makes the thing needed the subject of нужен, which agrees with it: "I
// need a pen" is "Мне нужна ручка", "We needed new shoes" is "Нам нужны
// были новые туфли"; before an infinitive нужно stands alone ("She needs
// to go" is "Ей нужно пойти"; "You don't need a car" is "Вам не нужна
// машина"). The rule takes a personal pronoun that opens its clause as the
// one who needs; a noun group, a modal "need" and a pronoun object (need
// it) keep нуждаться в and its prepositional.
#ifndef CORE_EN_RU_SYNTHESIS_NECESSITY_H_
#define CORE_EN_RU_SYNTHESIS_NECESSITY_H_

namespace vesk {

// Before the noun groups are declined: the pronoun, the verb and the thing.
void RenderNecessity();

// "could not" and "failed to" read as не удалось (the computing
// dictionary's sense of a program's failure) speak of a person in the
// dative too: "I could not open the file" is "Мне не удалось открыть файл".
// A personal pronoun that opens its clause before them becomes the dative,
// and so does a noun group led by its article.
void RenderFailureOfAPerson();

// A verb that governs through a preposition of its own (нуждаться в,
// зависеть от) writes it only before a noun group: before an infinitive, a
// clause or the sentence's end the preposition is left out.
void DropPrepositionWithoutObject();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_NECESSITY_H_
