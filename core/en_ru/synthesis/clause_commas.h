// Commas before Russian subordinate clauses. Russian sets off every
// subordinate clause with a comma where English writes none ("I know that he
// came": "Я знаю, что он пришёл"; "the house which he built": "дом, который
// он построил"). After the synthesis and negation passes have written the
// Russian words, a comma word goes before each word that opens a clause
// (что, чтобы, который in any form, когда, если, где, куда, откуда, почему,
// потому что, чем, ли after its verb), or before the preposition that stands
// in front of it ("дом, в котором"). No comma goes at the start of a
// sentence, after punctuation, after a coordinating conjunction (и, или, а,
// но) or after a word that forms one conjunction with the opener (потому
// что, так что, так как, прежде чем, после того как).
#ifndef CORE_EN_RU_SYNTHESIS_CLAUSE_COMMAS_H_
#define CORE_EN_RU_SYNTHESIS_CLAUSE_COMMAS_H_

#include <string_view>

namespace vesk {

void AddClauseCommas();

// Commas around a participle phrase after its noun ("Файл, созданный
// программой, большой"): one before the participle, and one after its
// words where the clause's verb follows. AddClauseCommas runs it first.
void AddParticiplePhraseCommas();

// A comma before a verbal adverb that follows the words of its clause ("Он
// ушёл, не сказав ни слова"; "Мы начинаем, проверяя файл"), and after its
// words where the clause's verb follows. AddClauseCommas runs it.
void AddVerbalAdverbCommas();

// Before the synthesis: ", что" where English leaves "that" out after a
// verb of saying or thinking ("She thinks he left": "Она думает, что он
// ушёл"), so that the clause's subject stays in the nominative.
void AddOmittedThat();

// Whether a Russian word (cp1251, lower case) opens a subordinate clause.
bool OpensRussianClause(std::string_view word);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_CLAUSE_COMMAS_H_
