// Instructions: the verb forms that tell the reader to do something.
//
// A verb in the second person plural (-ите, -йте, -итесь) that opens its
// sentence with no subject before it is the imperative, whatever its aspect:
// Russian writes the future and the present of many verbs as it writes the
// imperative (позвоните, извините, говорите), and only "вы" makes them a
// statement (вы позвоните: you will call). Its readings take the pair of the
// imperative, which the verb groups leave in the base form (Call me
// tomorrow) and negate with "do not" (Не забудьте: Do not forget). A verb
// joined to such an imperative by "и" or a comma is one too.
//
// An infinitive that opens a sentence with no predicate of its own after it
// (no other verb, short form or modal predicative before a subordinate
// clause or a bracket) is an instruction as well, which English writes in
// the imperative (Сохранить файл: Save the file; Удалить файл, если он
// пуст: Remove the file if it is empty);
// with a predicate it is the clause's subject (Курить вредно: To smoke is
// harmful) and keeps its "to".
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_IMPERATIVES_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_IMPERATIVES_H_

namespace vesk {

// Gives the readings of every verb that opens an instruction the form pair
// of the imperative (27).
void ReadSentenceImperatives();

// Whether the infinitive at `slot` opens a sentence that holds no
// predicate of its own, or is joined by a conjunction or a comma to one
// that does: an instruction, written without "to".
bool InfinitiveIsInstruction(int slot);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_IMPERATIVES_H_
