// Ages: "aged" before a number of years is в возрасте with the genitive
// (люди в возрасте 65 лет), a range after it runs от ... до (в возрасте от
// 5 до 10 лет), "over" and "under" after it are старше and младше; "and
// older" or "and over" after a number of years is и старше, "and younger"
// и младше.
#ifndef CORE_EN_RU_PRE_RESOLUTION_AGE_PHRASES_H_
#define CORE_EN_RU_PRE_RESOLUTION_AGE_PHRASES_H_

namespace vesk {

// Rewrites word i and the words of its age phrase when word i is "aged"
// before a number (or before over, under, between, from and a number), or
// "older", "over", "younger" after "and"/"or" and a number of years.
void RenderAgePhrase(int i);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_AGE_PHRASES_H_
