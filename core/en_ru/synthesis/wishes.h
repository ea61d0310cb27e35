// Polite wishes. "would like" and "would love" say what one wants, not
// what one likes: Russian says хотел бы (Я бы хотел чашку чая, Она бы
// хотела прийти). Before the synthesis writes the verb forms, "like" or
// "love" after the conditional бы of "would" (and its negation) takes
// the translation of "want" in the same form.
#ifndef CORE_EN_RU_SYNTHESIS_WISHES_H_
#define CORE_EN_RU_SYNTHESIS_WISHES_H_

namespace vesk {

void RenderWishes();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_WISHES_H_
