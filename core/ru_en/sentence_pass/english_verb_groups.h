// English verb groups for the Russian-to-English sentence pass: the
// auxiliaries that Russian expresses by word forms. The future takes
// "will"/"shall" ("I shall", "we shall" at the sentence start), "долж"
// reads "must" or "should", a reflexive (passive) verb or a short adjective
// gets the form of "be" its person and number ask for, a third-person
// present takes its -s form ("has", "is"), an infinitive gets "to" (and a
// "как" before it reads "how"), and a Russian "не" becomes the English
// negation of the verb after it ("does not", "did not", "is not", ...).
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_VERB_GROUPS_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_VERB_GROUPS_H_

#include <string_view>

namespace vesk {

// The sweep over the sentence, left to right.
void RenderEnglishModals();

// The "не" word at `slot` becomes the negation of the verb group it heads;
// its mark records that group's person and number ("1" third singular,
// "2" plural or other present, "3" past singular, "4" past plural,
// "5" first singular, "0" infinitive).
void PlaceEnglishNegation(int slot);

// Puts `word` (at most 10 characters) and a blank before the text of every
// reading of the slot that does not already begin with it. The word takes
// the slot's capitals: all capitals, or a capital first letter, in which
// case the old text's first letter is lowered unless the reading is a name
// (class mark 0xA3); "of", "by" and "to" stay lower case and leave the
// word's own capital alone. A leading apostrophe of the slot moves to the
// word.
void PrependEnglishWord(int slot, std::string_view word);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_VERB_GROUPS_H_
