// "could" of a possibility or a polite request. English "could" is the past
// of "can" (He could swim when he was young: мог) and also its conditional
// (You could try again: мог бы; Could you help me?: Могли бы вы ...).
// After the verb forms are written, a "could" that asks or offers (it opens
// the question, or "you" or "we" say it), or stands beside "if" or a word of
// the future (tomorrow, later, soon), in a sentence that says nothing of
// the past (no other past verb, no "yesterday", "ago", "last"), takes бы
// after its form. Alone it is the past of an ability (They could swim:
// могли); "could not" and "could have" keep their own forms.
#ifndef CORE_EN_RU_SYNTHESIS_CONDITIONAL_COULD_H_
#define CORE_EN_RU_SYNTHESIS_CONDITIONAL_COULD_H_

namespace vesk {

void RenderConditionalCould();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_CONDITIONAL_COULD_H_
