// Requests and orders: "tell" and "ask" with a person and "to" before a
// verb ask that person to act. English uses the verbs of telling and of
// asking a question; Russian says сказать (говорить) to the person in the
// dative and попросить (просить) the person in the accusative: "I told him
// to wait" (Я сказал ему ждать), "She asked me to help" (Она попросила
// меня помочь). The synthesis runs this before it writes the verb forms;
// the verb keeps its tense and aspect marks.
#ifndef CORE_EN_RU_SYNTHESIS_REQUESTS_H_
#define CORE_EN_RU_SYNTHESIS_REQUESTS_H_

namespace vesk {

// Rewrites each form of tell or ask followed by one object (a pronoun or a
// noun group) and "to".
void RenderRequests();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_REQUESTS_H_
