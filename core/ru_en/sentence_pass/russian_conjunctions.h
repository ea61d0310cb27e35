// The first step of the Russian-to-English sentence pass: fixed Russian
// constructions of two to four words, mostly around a comma, rewritten
// into their English equivalents before any other rule runs:
//   если ..., то ...          -> if ..., then ...
//   как ..., так и ...        -> ... as well as ...
//   не только ..., но и ...   -> not only ..., but also ...
//   у + noun + есть/нет/был   -> has/have/does not have/had ...
//   так, как / то, что / там, где / перед тем, как / можно + infinitive ...
// Words that English does not need are hidden (text "*", code "99").
// A construction that does not fit the sentence (no comma, the sentence
// ends before its last word, no noun where one is needed) changes nothing.
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_CONJUNCTIONS_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_CONJUNCTIONS_H_

namespace vesk {

// Works on the sentence model; does nothing for fewer than two words.
void RenderRussianConjunctions();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_CONJUNCTIONS_H_
