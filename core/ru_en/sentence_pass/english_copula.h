// The copula of a verbless clause whose subject is a personal pronoun or
// это: Russian leaves the present of "be" out (он врач, мы дома, это
// сокровище), English writes it after the subject (he is a doctor, we are
// at home, this is a treasure). Run once the words have their English
// texts and order; a question is left to the question order.
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_COPULA_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_COPULA_H_

namespace vesk {

// Every clause (from the sentence start, a comma, a dash or a conjunction
// to the next) that begins with я, ты, он, она, оно, мы, вы, они or это,
// holds no verb and no word no dictionary knows, and goes on with a noun,
// an adjective, a numeral, a preposition or an adverb gets am / is / are
// after its subject.
void InsertPronounCopula();

// равно, равен, равна, равны (equal): after its subject (and не, может
// быть) and before the dative it compares with, "equal to", read as the
// short adjective it is, so that the copula comes before it (Сумма не
// равна нулю: The sum is not equal to zero). Run before the noun groups
// write their prepositions.
void RenderEqualityPredicates();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_COPULA_H_
