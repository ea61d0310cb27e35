// The post-resolution sweep: the phrase rules that need the words the
// compatibility-matrix elimination left. It settles verb/noun/adjective
// words by their subject, their position and a few function words, marks
// imperatives (code "40"), puts a participle before the noun it follows,
// runs the noun and verb decisions of post_resolution_decisions.h for every
// word still ambiguous, and ends with the object sweep of object_rules.h.
//
// Works on the sentence in the word table (two or more words). Deletes
// readings (never a word's last), rewrites codes and marks, exchanges two
// neighbouring words; the object sweep may insert words.
#ifndef CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_RULES_H_
#define CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_RULES_H_

namespace vesk {

// The whole sweep, words 1 to the next-to-last, then ApplyObjectRules.
void ApplyPostResolutionRules();

// Whether word k stands after a preposition: going back over positions
// whose translation begins with '2' or whose word is a numeral ("01"), and
// over one article, the cursor stands on a "11".
bool GovernedByPreposition(int k);

// Whether a conjunction ("55") before word k, not word 1, opens a noun
// group that ends at word k.
bool FollowsConjunction(int k);

// Whether every reading of word k whose first variant is "4а" has exactly
// two variants in use, the second a "11" with a mark from "2" to "7".
bool AllVerbsTakeObject(int k);

// Whether word k, a past form right after its noun, reads as a shortened
// relative clause ("the program written by the team"): the sweep keeps
// its participle readings.
bool ParticipleFollowsItsNoun(int k);

// Whether word k, a past form, opens a noun group at the start of a clause
// whose verb follows that group, or after a preposition ("Cured patients
// can relapse", "with infected cells"): the sweep keeps only its
// participle readings.
bool ParticipleOpensNounGroup(int k);

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_POST_RESOLUTION_RULES_H_
