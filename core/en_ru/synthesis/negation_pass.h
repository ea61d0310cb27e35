// The last English-to-Russian pass: negation and the final word-order rules.
// It works on the translations the synthesis pass has built:
//   - an English negative word ("never", "nobody", "no-one", "nowhere",
//     "none", "none of", "no", "nothing") makes the verb after it negative
//     ("не " before it); one that stands after the verb moves in front of it
//     with its own "не" (Russian double negation: "никого не видел");
//   - "whether" becomes "ли" right after the word its clause questions,
//     and that word moves to the place of "whether", also at the sentence
//     start: the verb that follows ("знает ли он", "Может ли окно"), an
//     infinitive ("Показывать ли"), or after a muted "be" the predicate,
//     an adjective in its short form ("Открыт ли файл"); "or not" after
//     "whether" goes;
//   - a final "before" reads "раньше"; "на " goes before a dollar amount
//     compared with "less" or "more".
// A handled negative word carries the extra code "+", a moved "whether" the
// extra code "p", so that no word is handled twice. The sentence driver
// calls the pass for every sentence of two or more words.
#ifndef CORE_EN_RU_SYNTHESIS_NEGATION_PASS_H_
#define CORE_EN_RU_SYNTHESIS_NEGATION_PASS_H_

namespace vesk {

void RenderNegation();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_NEGATION_PASS_H_
