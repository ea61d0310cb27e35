// Phrases of time keep their own case whatever the verb before them
// governs: "every day" and "each week" are accusatives of time (она
// помогает матери каждый день, not каждому дню), and "for" before a
// length of time is the bare accusative (он спал два часа, not для двух
// часов).
#ifndef CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
#define CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_

namespace vesk {

// Before the noun groups are declined: an accusative slot before "every" or
// "each" with a noun of time (not after a preposition), and "for" before a
// counted length of time made that slot. Inserts at most one word per phrase
// (nothing when the sentence holds 100 words).
void RenderTimePhrases();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
