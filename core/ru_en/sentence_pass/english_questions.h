// English questions: a Russian question keeps the order of a statement
// ("Ты знаешь его?"), an English one puts the auxiliary before its subject.
// Run last, once the words have their English texts and order.
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_QUESTIONS_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_QUESTIONS_H_

namespace vesk {

// A sentence that ends in "?" and whose subject (a pronoun or a noun group
// in the nominative) begins it, or follows its question word, gets the
// auxiliary before that subject: a form of "be", "have" or a modal moves
// there (Will you come?), a plain verb leaves "do", "does" or "did" there
// and takes its base form (Where does he live?), a clause without a verb
// gets the copula its subject asks for (Is this your book?). "Not" after a
// moved auxiliary is joined to it (Didn't you see ...?). A question whose
// question word is its own subject (Who came?) keeps its order.
void RenderEnglishQuestion();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_QUESTIONS_H_
