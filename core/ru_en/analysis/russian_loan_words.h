// English spellings of Russian loan words: most of the learned and
// technical vocabulary of Russian came from Latin and Greek through the
// European languages and keeps their word-making suffixes, so a loan word no
// dictionary knows is respelled by rule: the suffix by its English
// counterpart (-ция -tion, -изм -ism, -ист -ist, -логия -logy, -ический
// -ic, -ивный -ive, -ировать -ate, -изировать -ize ...) and the rest letter
// by letter as the loan was written in the first place (х ch, кс x, кв qu,
// ф ph in Greek roots, ц c, г h in hyper-, hydro- ...).
//
// Each function takes small cp1251 letters and answers small Latin letters,
// or "" when the word carries none of the suffixes it knows: a word without
// a loan suffix is left to transliteration, so a native word is never
// respelled as if it were a loan.
#ifndef CORE_RU_EN_ANALYSIS_RUSSIAN_LOAN_WORDS_H_
#define CORE_RU_EN_ANALYSIS_RUSSIAN_LOAN_WORDS_H_

#include <string>
#include <string_view>

namespace vesk {

// The English of a loan noun in its nominative singular (вакцинация:
// vaccination, туризм: tourism, бронхит: bronchitis, протеаза: protease).
std::string RespellLoanNoun(std::string_view lemma);

// The English of a loan adjective from its stem before the ending
// (клиническ: clinic, серологическ: serological, инвазивн: invasive).
std::string RespellLoanAdjective(std::string_view stem);

// The English of a verb in -ировать from its stem before -ировать
// (мутир-: mutate, рандомиз-: randomize, модифиц-: modify).
std::string RespellLoanVerb(std::string_view stem);

// Letter by letter, for the part of a loan before its suffix.
std::string RespellLoanLetters(std::string_view russian);

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_RUSSIAN_LOAN_WORDS_H_
