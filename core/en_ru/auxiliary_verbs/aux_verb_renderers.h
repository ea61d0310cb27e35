// Auxiliary-verb renderers: each folds one English auxiliary-verb group into
// the word table when the word entry enters the main verb that closes it
// (aux_verb_patterns.h chooses the renderer). A renderer moves an adverb or
// particle out of the group, turns the auxiliary slots into Russian particles
// or stems (бы, бы не, не, долж-, не долж-, буд-, не буд-, быть) or into
// slots that write nothing, places the main verb (a new slot, or in place of
// an auxiliary) and narrows its readings to the form the Russian
// construction needs. The synthesis pass later adds the endings from the
// codes, marks, ending classes and extra codes set here; the extra codes are
// "#" (future or past auxiliary of a modal), "$" (the same plus "быть"),
// "%" ("бы" after the past), "w" (future of "will") and "@" ("быть").
//
// Notation as in aux_verb_slots.h: n is the word count when the renderer
// starts, W[k] slot k's first reading, P the pending readings.
//
// Every renderer takes the word entry's reading counter (P's length plus
// one) and `final` (1 for a whole word or a last part, 0 for a leading
// part) and leaves the main verb as the table's last slot: the word count
// grows by one when the verb is appended, and stays when it replaces a
// slot. P is handed over to the slot that receives it. No renderer ever
// moves a word before slot 1: such a move is skipped and the words keep the
// order they were entered in. REQUIRES: English to Russian; the pattern
// that selects the renderer held for the table and P.
#ifndef CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_RENDERERS_H_
#define CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_RENDERERS_H_

namespace vesk {

// The modal of a group: true when the last variant in use of slot k's first
// reading has the code "47". The patterns and the renderers find the modal
// by this one test. False outside the sentence.
bool EndsInModal(int k);

// A modal read as one unchanging word (не удалось, нельзя): every variant in
// use of slot k's first reading is a modal without an ending class. Such a
// word takes the active infinitive, never быть and a participle; the
// passive's subject is what the infinitive acts on. False outside the
// sentence.
bool UnchangingModal(int k);
// Whether slot k's verb was written as a participle other than its base
// form ("could not be opened", "found"; not "could not open"): after an
// unchanging modal, the passive folded into the active infinitive. False
// outside the sentence.
bool WrittenAsParticiple(int k);

// would/will (negated or not), have, a past form: "бы" + past, or the
// perfective future of "will have done".
void RenderWouldHave(int reading_counter, int final);
// must/should/shall (negated or not), have, a past form: "долж-" + #.
void RenderShouldHave(int reading_counter, int final);
// A modal, "have been", the main verb: passive and continuous perfect of
// modals.
void RenderModalHaveBeen(int reading_counter, int final);
// should/would (negated or not), "have been" or "be", "being", a past form.
void RenderWouldHaveBeen(int reading_counter, int final);
// "would be" / "would not be", "being", a past form.
void RenderWouldBe(int reading_counter, int final);
// shall/will (negated or not), "have been", "being", a past form.
void RenderShallGroup(int reading_counter, int final);
// A modal, "be", a past form ("will be done", "must be done"); a modal
// read as one unchanging word (не удалось) takes the active infinitive.
void RenderWill(int reading_counter, int final);
// A form of "be", "being", a past form: the present passive (строится).
void RenderBeingPassive(int reading_counter, int final);
// "shall be" / "will be" (negated or not), "being", a past form.
void RenderShallBePassive(int reading_counter, int final);
// "shall be" / "shall not be" after anything but "i" or "we": "долж-".
void RenderShallBe(int reading_counter, int final);
// would/would not, "be", a verb form.
void RenderWould(int reading_counter, int final);
// "would be" / "would not be" as one slot, a verb form.
void RenderWouldBeVerb(int reading_counter, int final);
// A form of "be" and a past form or a short adjective: the passive.
void RenderBeGroup(int reading_counter, int final);
// "i"/"we" + shall (negated or not) + a base form or "have": the future.
void RenderFirstPersonShall(int reading_counter, int final);
// will / will not + a perfective base form: the perfective future.
void RenderWillFuture(int reading_counter, int final);
// would / would not (possibly with an adverb) + a base form: "бы" + past.
void RenderWouldAdverb(int reading_counter, int final);
// "being" + a past form: the verb takes the slot of "being".
void RenderBeingParticiple(int reading_counter, int final);

}  // namespace vesk

#endif  // CORE_EN_RU_AUXILIARY_VERBS_AUX_VERB_RENDERERS_H_
