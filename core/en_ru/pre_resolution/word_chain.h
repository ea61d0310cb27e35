// The word chain of the pre-resolution sweep: rules for frequent function
// words and idioms ("should" at the start, the letter "i", "fax", "besides",
// "being", "thank", "having", gerunds, "used to", "like", "let's", dates
// after "on", ", that is", "the most", "most", "one", the demonstratives,
// "no", "us", "may", "march") and a subject-or-verb test. For the current
// word the rules are tried in order and the first whose trigger matches
// acts; the others are skipped.
#ifndef CORE_EN_RU_PRE_RESOLUTION_WORD_CHAIN_H_
#define CORE_EN_RU_PRE_RESOLUTION_WORD_CHAIN_H_

namespace vesk {

// Runs the chain for word i. REQUIRES: 1 <= i <= word count.
void ApplyWordChain(int i);

// True when word i ("may" or "march") is used as a month: a number stands
// before it (or "of" and a number), or after it (or a comma and a number).
// Never reads before the first word. A "may" also counts as a date after a
// preposition ("in May"); a "march" after "of" and an ordinal adjective.
bool MonthInDate(int i, bool march);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_WORD_CHAIN_H_
