// The order of subject and predicate. A Russian clause may put its
// predicate first and its subject after it (Удалены старые файлы, Требуется
// пароль, Для входа необходима подпись), where English puts the subject
// first: a clause that opens (after its conjunction, its adverbs or a
// prepositional group) with a passive or stative predicate (a short
// participle or adjective, a verb in -ся, with не and a past быть before it)
// followed by a nominative noun group agreeing with it has the noun group
// moved before the predicate, and a prepositional group that opened the
// clause after them (Old files were removed; A signature is necessary for
// the entry).
//
// A clause of a yes-no question without a question mark (a property's
// description, Выбрана ли строка; the object of a verb, Определяет, виден
// ли значок) is an indirect question: "whether", its subject group and the
// predicate (Whether the row is chosen); an infinitive asks what to do
// (Показывать ли значок: Whether to show the badge).
#ifndef CORE_RU_EN_SENTENCE_PASS_SUBJECT_ORDER_H_
#define CORE_RU_EN_SENTENCE_PASS_SUBJECT_ORDER_H_

namespace vesk {

// Puts the subjects of the sentence's clauses before their predicates.
void PutSubjectsFirst();

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_SUBJECT_ORDER_H_
