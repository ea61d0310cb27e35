// Noun complements in the instrumental. English names what someone or
// something is, becomes or is taken for with a bare noun group ("He remained
// a soldier", "They consider him a good doctor", "They called the dog
// Rex"); Russian puts that group in the instrumental (Он оставался
// солдатом, Они считают его хорошим врачом, Они назвали собаку Рексом).
// The synthesis runs this before it declines the noun groups: the
// complement's article becomes an invisible preposition of the
// instrumental, or one is put before the group when it has no article.
#ifndef CORE_EN_RU_SYNTHESIS_NOUN_COMPLEMENTS_H_
#define CORE_EN_RU_SYNTHESIS_NOUN_COMPLEMENTS_H_

namespace vesk {

// After a form of remain or seem, the noun group that follows it; after
// "be" in the infinitive or the future (must be, will be, to be), the noun
// group that follows it unless "there" opens the clause; after a
// form of consider, call, name, elect, appoint or make and their object
// (a pronoun, or one noun group), the second noun group. "call" and "make"
// take a second group as a complement only where it cannot be a thing
// given ("Call me a taxi", "She made him a cake"): a person, a name, or a
// group led by a possessive. "call" so read is называть, whose object is
// in the accusative. A noun group that opens the sentence before a modal
// read as one unchanging word and its infinitive ("The book could not be
// found": Книгу не удалось найти) is that infinitive's object, in the
// accusative.
void RenderNounComplements();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_NOUN_COMPLEMENTS_H_
