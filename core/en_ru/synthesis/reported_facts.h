// What is known, said or believed of a subject: "X is known to cause Y".
// Russian keeps X the subject of its own verb and says where the fact comes
// from in a phrase set off by commas: "The virus is known to cause fever"
// (Вирус, как известно, вызывает температуру); "He is said to live here"
// (Он, как говорят, живёт здесь). The synthesis runs this before it writes
// the verb forms: the verb after "to" becomes the present of the subject.
#ifndef CORE_EN_RU_SYNTHESIS_REPORTED_FACTS_H_
#define CORE_EN_RU_SYNTHESIS_REPORTED_FACTS_H_

namespace vesk {

// Rewrites each "is/are known (said, believed, thought) to" + a plain verb
// after a subject; nothing else changes.
void RenderReportedFacts();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_REPORTED_FACTS_H_
