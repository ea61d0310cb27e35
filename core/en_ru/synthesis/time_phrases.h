// Phrases of time keep their own case whatever the verb before them
// governs. "every day" and "each week" are accusatives of time (она
// помогает матери каждый день, not каждому дню). How long something lasts:
// "for" before a length of time. The dictionary gives "for" the preposition
// для (whom or what something is for), but before a length of time Russian
// says the bare accusative (Он спал два часа) or, before a count in
// digits, в течение + genitive (в течение 14 дней); "in" a length is за or,
// of the future, через.
#ifndef CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
#define CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_

namespace vesk {

// Rewrites each "for" before a length of time: "a"/"an", a numeral, or a
// word of quantity (several, many, few), adjectives, then a unit of time
// (minute, hour, day, week, month, year ...); and "in" before one.
void RenderTimePhrases();

// After the prepositions without an object are dropped: an accusative slot
// before "every" or "each" with a noun of time (not after a preposition).
// Inserts at most one word per phrase (nothing when the sentence holds 100
// words).
void RenderRepeatedTimes();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
