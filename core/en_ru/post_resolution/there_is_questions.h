// The existential questions "Is there ...?", "Are there ...?", "Was
// there ...?" and "Were there ...?", rendered as a Russian question with
// "ли": the form of "be" becomes "есть", "был", "была", "было" or "были"
// (by the noun's gender and number) and "there" becomes "ли" (Было ли
// письмо?). A leading "well" or "so" (with or without a comma) is passed.
//
// Works on the sentence in the word table; changes only the form of "be"
// and "there", and only when nothing verbal follows the noun.
#ifndef CORE_EN_RU_POST_RESOLUTION_THERE_IS_QUESTIONS_H_
#define CORE_EN_RU_POST_RESOLUTION_THERE_IS_QUESTIONS_H_

namespace vesk {

// The rule, once per sentence. A sentence whose last word is not "?" is
// never changed.
void RenderThereIsPhrases();

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_THERE_IS_QUESTIONS_H_
