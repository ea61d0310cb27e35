// How long something lasts: "for" before a length of time. The dictionary
// gives "for" the preposition для (whom or what something is for), but
// before a length of time Russian says в течение + genitive ("He slept for
// two hours": Он спал в течение двух часов; "for 14 days": в течение 14
// дней; "for a week": в течение недели). The synthesis runs this before it
// declines the noun groups; the group takes the genitive that в течение
// governs, as it took для's.
#ifndef CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
#define CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_

namespace vesk {

// Rewrites each "for" before a length of time: "a"/"an", a numeral, or a
// word of quantity (several, many, few), adjectives, then a unit of time
// (minute, hour, day, week, month, year ...).
void RenderTimePhrases();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_TIME_PHRASES_H_
