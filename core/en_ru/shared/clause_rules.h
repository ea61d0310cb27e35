// Three English-to-Russian sentence rules that work only through the
// operations of the sentence model:
//  - ResolveCommonWords places English auxiliary verbs: in a question it
//    removes the auxiliary and lends its person and tense to the main verb;
//    in a statement it copies the auxiliary before each further predicate
//    of a coordinated clause ("is big and strong").
//  - ReorderNounCompounds turns an English noun compound (modifiers, then
//    the head) into the Russian order: head first, then an invisible marker
//    word that puts the modifier after it in the genitive.
//  - ResolveRelativeWords decides between the readings of "that" and "who",
//    and between present and past readings after "did not" and "which".
// Each walks the word table once from left to right; each is a row of the
// pass table (core/en_ru/passes.cpp): the first two around the homonym
// resolution, the third before the Russian word forms.
//
// Below, the code of word w is the grammar code of variant 1 of w's first
// reading, its source that reading's source text and its mark that
// variant's variant mark.
#ifndef CORE_EN_RU_SHARED_CLAUSE_RULES_H_
#define CORE_EN_RU_SHARED_CLAUSE_RULES_H_

#include <string_view>

namespace vesk {

void ResolveCommonWords();
void ReorderNounCompounds();
void ResolveRelativeWords();

// True when the two one-character verb marks are equal, or are "1" and "3"
// or "2" and "4" in either order.
bool MarksCompatible(std::string_view m1, std::string_view m2);

// True when w is a verb ("4а") followed by a short adjective ("25") that is
// not the last word, or by an adverb and then such a short adjective.
bool VerbThenShortAdjective(int w);

// True when a noun ("33", mark "1", "3" or "4", not "he", "she" or "it")
// follows w, after an optional adverb with adjectives or an adjective run
// whose first mark is not the byte 0x01 (runs may be joined by "55" or a
// comma). False when w+1 is the last word.
bool DeterminedNounFollows(int w);

// True when every reading of w is one noun: one variant "33", or two
// variants "33" + "99" or "22" + "33".
bool NounReadingsOnly(int w);

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_CLAUSE_RULES_H_
