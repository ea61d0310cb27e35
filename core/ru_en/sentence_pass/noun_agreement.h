// The agreement operations of the Russian-to-English sentence pass: tests
// and filters on the grammatical forms that the word analysis recorded on
// each variant (the form pairs: a form digit '1'..'6' and a number digit
// '1' singular, '2' plural; for verbs a person digit and a number digit),
// and on the variant marks (a noun's number or person; the form digit a
// preposition governs, '7' when it depends on the noun's animacy).
//
// Slot numbers are 1-based and n, m are 1-based variant numbers. "The
// readings of a slot" means all of them; no filter here deletes a slot's
// last reading, and each filter tests its condition afresh before it
// narrows.
#ifndef CORE_RU_EN_SENTENCE_PASS_NOUN_AGREEMENT_H_
#define CORE_RU_EN_SENTENCE_PASS_NOUN_AGREEMENT_H_

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// The readings of the slot disagree on whether variant n's mark is "2".
bool NumberAmbiguous(int slot, int n);
// The first reading's variant n has more than one pair, its first pair
// begins with x or y, and a later pair begins with the other one.
bool PairsHoldBoth(int slot, int n, char x, char y);
// One of the first reading's variant n pairs begins with x.
bool HasPairFirst(int slot, int n, char x);
// Some reading's variant n holds the pair (x, y).
bool VariantHasPair(int slot, int n, FormPair pair);
// Some pair of some reading's variant m in slot b is held by slot a's
// variant n.
bool PairsShared(int a, int n, int b, int m);

// Number 2 keeps the readings whose variant n mark is "2"; any other number
// those whose mark is not "2". Deletes through DeleteReading, so the last
// reading stays; does nothing once the readings agree.
void KeepReadingsOfNumber(int slot, int n, int number);
// Among the readings of `prep` whose variant n is "11", deletes those whose
// mark is the first character of no pair of the noun's variant m (any
// reading), when that leaves at least one reading.
void KeepPrepositionsForNoun(int prep, int n, int noun, int m);
// For every slot after `prep` up to `noun`: every "22", "20" or "33"
// variant with several pairs, or of a word with several readings, loses the
// pairs whose form is not governed by some reading of the preposition
// (variant n "11"); a reading left without pairs is deleted when the slot
// has others. A word that holds no governed form at all is left alone.
void DropFormsNotGoverned(int prep, int n, int noun);
// The preposition governs the noun: a mark "7" reads "4" ("3" for an
// animate noun, class mark "o"); true when some noun reading's "33"
// variant has a pair of that form.
bool PrepositionGovernsNoun(int noun, int m, int prep, int n);
// Remove from the first reading's variant n every pair that begins (does
// not begin) with x; the later pairs move down. KeepPairsWithFirst leaves
// the pairs alone when none begins with x.
void DropPairsWithFirst(int slot, int n, char x);
void KeepPairsWithFirst(int slot, int n, char x);
// While the slot has more than one reading, delete the readings whose
// variant n first pair does not begin (begins) with '1'.
void KeepPersonOne(int slot, int n);
void DropPersonOne(int slot, int n);
// Keeps the readings whose whole text is `text` (given the slot's capitals
// when its case pattern is exactly 1 or 2); at most readings - 1 go.
void KeepReadingsWithText(int slot, std::string_view text);
// Deletes the readings whose variant n is not coded `code`.
void KeepReadingsWithVariantCode(int slot, int n, std::string_view code);
// Every reading's variant n is coded c1 or c2 and both occur.
bool ReadingsCover(int slot, int n, std::string_view c1, std::string_view c2);
// For a verb that governs by animacy (mark "7"): passing "66", "99" and
// "22" words back from `word`, the previous variant must be "4а" with mark
// "7"; then every reading of the noun keeps only its first pair of form '4'
// (`word` animate, class mark "o") or form '3' (the noun animate); a noun
// reading without it is deleted.
void NarrowByAnimacy(int noun, int m, int word);
// No verb and no noun whose first pair begins with '1' follows the slot.
bool NoSubjectAfter(int slot);

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_NOUN_AGREEMENT_H_
