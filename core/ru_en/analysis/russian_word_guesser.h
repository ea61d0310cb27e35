// The Russian unknown-word guesser: a word that no dictionary entry reads
// is read through the word it is made from, so that the sentence rules see
// a part of speech and a case and the reader an English word:
//
// - a verbal noun in -ание, -яние, -ение, -тие (тестирование, измерения,
//   нажатие) is the English -ing form of its verb (testing, measuring,
//   pressing), with the cases and numbers of a noun of its declension;
// - a noun in -ость (готовность, независимости) is the noun English makes
//   of the adjective (readiness, independence);
// - a participle reads through its verb (вызванный: called, возникший:
//   arisen, выводимый: output), a relational adjective as its noun
//   (компьютерный: computer), a comparative in -ее or a superlative in
//   -ейший as the adjective's (быстрее: faster, старейший: oldest);
// - a perfective past, infinitive or imperative reads as its imperfective
//   in -ывать, -ивать, -ать, -ять or -авать, with the consonant or root
//   vowel the pair alternates (оказался: оказывался, окончилась:
//   оканчивалась, нажмите: нажимайте, остаться: оставаться), and so does
//   a short passive participle (присвоено: присваивать, отозван:
//   отзывать, запрещён: запрещать), with the forms of one the dictionary
//   has;
// - a verb, participle or verbal noun behind a prefix (пере-, про-, по-,
//   вы-, о-, ...) reads as the word without it (протестировать: test);
//   пере- before a prefixed or loan verb is English re- (переустановить:
//   reinstall), раз-, рас- before a loan verb un- (размонтировать:
//   unmount); a noun behind под-, авто-, пере- takes sub-, auto-, re-
//   (подсеть: subnetwork, автозапуск: autostart), an adjective or
//   participle behind не- un- or non- (неиспользуемый: unused);
// - an adverb in -о reads through its adjective's guess (визуально:
//   visually);
// - a loan noun, adjective or verb in -ировать is respelled by its suffix
//   (russian_loan_words.h: вакцинации: vaccination, мутируют: mutate),
//   with the cases or forms of a model word of its declension or
//   conjugation; a verb in -ировать or -овать made from a noun the
//   dictionary has reads as that noun (контактировать: contact,
//   конфликтуют: conflict). A word written with a
//   capital inside a sentence is left to the name rules.
//
// The guesses run only for a word the analysis found nowhere, each one a
// few further analyses; a guess is taken only when its base word is of the
// right part of speech, so a word that merely looks derived stays unknown.
#ifndef CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_GUESSER_H_
#define CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_GUESSER_H_

#include <string>
#include <string_view>

namespace vesk {

// Guesses readings for `word` (small cp1251 letters) into the pending
// reading list, which must hold nothing found (REQUIRES: the current
// dictionary is the first). True when readings were made.
bool GuessRussianWord(const std::string& word);

// The English comparative of an adjective: -er for a short one (faster,
// bigger, larger, easier), else "more" before it (more important).
std::string EnglishComparative(std::string_view adjective);

// The English noun of an adjective: -ble -bility, -al -ality, -ive -ivity,
// -ent -ence, -ant -ance, -ic -icity, -y -iness, else -ness.
std::string EnglishNounOfAdjective(std::string_view adjective);

}  // namespace vesk

#endif  // CORE_RU_EN_ANALYSIS_RUSSIAN_WORD_GUESSER_H_
