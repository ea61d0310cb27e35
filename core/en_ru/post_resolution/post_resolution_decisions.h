// Noun, verb and adjective decisions for one word of the post-resolution
// sweep, and the rules of five function words ("before", "by", "some",
// "since", "about"). After the compatibility-matrix elimination a word may
// still read as a verb with or without an object, as a noun or an
// adjective; these rules choose by the object that follows, by clause
// boundaries and by agreement with a subject.
//
// Work on the sentence in the word table; they delete readings (never a
// word's last one) and rewrite the one reading they keep for "some" and
// "since". No word is inserted or moved.
#ifndef CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_DECISIONS_H_
#define CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_DECISIONS_H_

namespace vesk {

// The decisions for word i, in their fixed order (the verb's object, a noun
// or adjective at a boundary, preposition + noun, an adjective after a
// clause start, subject agreement; the function words when subject
// agreement does not apply). Does nothing unless word i has two or more
// readings. REQUIRES: 1 <= i <= word count.
void ApplyNounVerbDecisions(int i);

// The function-word rules alone, for word i ("before", "by", "some",
// "since", "about"; the first that matches acts).
void ApplyFunctionWordRules(int i);

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_DECISIONS_H_
