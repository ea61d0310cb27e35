// Auxiliary-verb folding, the shared part: the word-slot operations that
// append, replace and rotate slots while a sentence is built, the tests on
// readings and slots that the auxiliary-verb patterns use, and the filter
// that narrows a main verb's readings to the wanted form. English to
// Russian only.
//
// Notation: n is the word count when an operation starts; W[k] is slot k's
// first reading; P is sentence_model.pending_readings, the reading list of
// the word being entered. A slot operation moves a slot's reading list,
// number of readings and CasePattern together; item lists move only where
// said.
//
// Ownership: an operation that puts P into a slot hands the list over: P is
// null afterwards, so no list ever has two owners.
#ifndef CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_SLOTS_H_
#define CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_SLOTS_H_

#include <bitset>
#include <cstdint>
#include <string_view>

#include "core/frame/driver/word_entry.h"
#include "core/frame/model/word_table.h"

namespace vesk {

// AppendWordSlot, which appends the pending word as slot n+1, is the word
// entry's (word_entry.h).

// The pending word takes slot n: the markup of the replaced word goes to
// the eighth item list of slot n-1 (to LeadItems when n < 2), its readings
// are freed, and the slot is filled as by AppendWordSlot without growing
// the table. REQUIRES: n >= 1.
void ReplaceLastWordSlot(int reading_counter, int final);

// Slot `start`'s readings, count and pattern go to slot `end`; slots
// start+1..end move down one place. Item lists stay.
// REQUIRES: 1 <= start < end <= n.
void RotateWordSlots(int start, int end);

// Deletes every reading of slot `word` none of whose variants in use has
// `code` (first two characters); the slot's last reading always stays.
void KeepReadingsHoldingCode(int word, std::string_view code);

// True when every variant in use of W[word] has the code "66" or "99".
bool IsAdverbOrParticle(int word);
// ADV(k): IsAdverbOrParticle for a slot of the sentence; a slot outside it
// is no adverb.
bool Adv(int k);

// Whether the act of the verb being entered is repeated or lasting, by the
// words of its clause: an adverb of a repeated act (every, often, always;
// not "never" or "ever") in the slots from slot n back to the clause's
// start or in the pending words after the verb up to the clause's end, or a
// length of time after "for" or "all" among those pending words ("for two
// hours"). The future and "would" of such an act keep the imperfective.
bool RepeatedActAround(int n);

// True when some reading of `list` has a first variant with code "4а" and
// mark `form`, and a class mark other than "&" and "*".
bool HasVerbForm(const Reading* list, uint8_t form);
// Every form for which HasVerbForm(list, form) holds, in one pass.
std::bitset<256> VerbFormsOf(const Reading* list);
// True when some reading of `list` has a first variant with code "25" and a
// class mark other than "&" and "*".
bool HasShortAdjectiveReading(const Reading* list);
// True when P holds readings and every one has the class mark "&" or "*".
bool HasOnlyMarkedReadings();

// Narrows slot n's readings. Mode 1: keeps "4а" readings whose first
// variant has mark `a`, and turns that mark into `b`. Mode 2: keeps "25"
// readings and phrase senses ("&", "*"). Mode 3: keeps "4б" readings. The
// slot's last reading always stays.
void FilterVerbReadings(int mode, uint8_t a, uint8_t b);

// The would-have group: "would"/"will" (negated or not), "have" and a past
// form in P, an adverb or particle allowed on either side of "have".
bool IsWouldHaveGroup();
// The should-have group: a modal of obligation or "could" (negated or
// not), "have" and (in the plain order) a past form in P; "shall" counts
// only when not after "i" or "we".
bool IsShouldHaveGroup();

// The auxiliary-verb patterns (aux_verb_patterns.h), tried in order for
// each English word before it is appended: true when one matched and its
// renderer took the pending word; false, with nothing changed, otherwise.
bool FoldAuxiliaryVerbGroup(int reading_counter, int final);

}  // namespace vesk

#endif  // CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_SLOTS_H_
