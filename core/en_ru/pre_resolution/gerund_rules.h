// Gerund and "thank" constructions: English patterns without a one-to-one
// Russian equivalent, rendered before the elimination by word rules of the
// pre-resolution chain (word_chain.h):
//  - "thank" / "thanks" / "thank you" / "thanked" with the thanked person,
//    and the "for" that gives the reason, which becomes "за";
//  - "having" + participle after "thank ... for";
//  - a gerund after "before", "after", "instead of", "prior to", "for",
//    "without", "when", "while", "by" (a clause or a noun phrase in Russian);
//  - "being" as a verbal adverb with an instrumental slot for its complement.
// Each acts for word i of the sweep and changes the sentence through the
// model's operations; no word loses its last reading.
#ifndef CORE_EN_RU_PRE_RESOLUTION_GERUND_RULES_H_
#define CORE_EN_RU_PRE_RESOLUTION_GERUND_RULES_H_

#include <cstdint>

namespace vesk {

// Word i is "thank", "thanks", "thank you", "thanks you" or "thanked":
// drops the verb or the "no class" readings by the subject before it, turns
// "thank you" after a non-singular subject, and "thanks you" after any
// subject, into "благодар" + "вас", and marks the "for" after the clause as
// the "за" of the phrase (extra code "t").
void RenderThank(int i);

// True when some reading of word k with at least n variants has variant n
// coded "4а" with the mark "4" or "2" (a participle form).
bool HasParticipleReading(int k, int n);

// Word i is "having" after "thank ... for": "for" becomes "за то, что вы",
// "having" keeps its "have" readings and the next word its past readings.
void RenderThankForHaving(int i);

// Word i ends in "-ing": renders the governing word before it.
void RenderGerundPhrase(int i);

// Word i is "being": a verbal adverb ("б" of быть, mark "0") followed by an
// instrumental slot for its complement.
void RenderBeing(int i);

// Inserts before word n (1..word count + 1) an invisible preposition: one
// reading, one variant "*" coded "11" with the case mark `case_mark`. The
// words from n on move up one place with their markup. Returns false, and
// changes nothing, when the sentence already holds 100 words.
bool InsertPlaceholderWord(int n, uint8_t case_mark);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_GERUND_RULES_H_
