// The function-word rules of the Russian-to-English sentence pass and the
// English subject pronoun.
// ApplyRussianWordRules sweeps the sentence backwards once and settles the
// English rendering of frequent Russian function words ("их", "что", "это",
// "который", "много", "около", "бы", ...) and the readings of words that
// are ambiguous between noun, adjective, adverb and verb, from their
// neighbours. A predicative adverb reads as an adjective after "it is"
// ("холодно" -> "it is cold"). InsertSubjectPronoun puts "I " or "We "
// before a sentence that begins with a first-person verb, which Russian
// leaves without a pronoun.
#ifndef CORE_RU_EN_SENTENCE_PASS_RUSSIAN_WORD_RULES_H_
#define CORE_RU_EN_SENTENCE_PASS_RUSSIAN_WORD_RULES_H_

#include <string_view>

namespace vesk {

void ApplyRussianWordRules();
void InsertSubjectPronoun();
// The same for a sentence that begins with "не" and a first-person verb
// (Не знаю: I do not know), run once the negation has its English words.
void InsertSubjectPronounBeforeNot();

// The predicative-adverb rule for the word at `slot`. Returns true when it
// inserted a word at or before the slot (the word moved up one place).
bool RenderPredicativeAdverb(int slot);

// A verb of saying, thinking or knowing, by the last word of its English
// text in any form (says, said, did not know).
bool IsVerbOfSaying(std::string_view text);

// Puts in at `at` a subject pronoun the Russian leaves out (it, you): a
// noun of English text `text` and mark `mark`. False, and nothing changes,
// when the sentence is full.
bool InsertSubjectWord(int at, std::string_view text, std::string_view mark);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_RUSSIAN_WORD_RULES_H_
