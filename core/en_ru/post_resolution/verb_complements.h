// Verb complements and conditionals: English constructions whose Russian
// form needs other words or another order, rebuilt once every word has its
// final reading:
//  - the reported future (said that he would come: сказал, что он придёт);
//  - the unreal condition (if he came, he would see: если бы);
//  - "what" as a pronoun or a determiner;
//  - want/wish + object + infinitive or clause (хочу, чтобы он пошёл;
//    хотел бы, чтобы);
//  - a verb of perception + object + "-ing" (видел, что он идёт);
//  - stop / give up + "-ing", stop + "to";
//  - "not ... anything" (ничего не);
//  - the closing apostrophe of a plural possessive;
// and, for each word, the copula rules of copula_rules.h.
//
// Works on the sentence in the word table; rewrites readings, inserts
// commas (nothing when the sentence is full; the steps that need the new
// word are then skipped) and moves words. A comma word that a rule turns
// into "бы", ", что" or "чтобы" stops being a comma: its source text is
// emptied, so later rules no longer read it as ",".
#ifndef CORE_EN_RU_POST_RESOLUTION_VERB_COMPLEMENTS_H_
#define CORE_EN_RU_POST_RESOLUTION_VERB_COMPLEMENTS_H_

namespace vesk {

// The pass over words 1 to the next-to-last (the count read afresh). The
// rules that act on a whole word run once per word; the apostrophe and
// noun + verb rules run for each variant of the word's first reading.
void RenderVerbComplements();

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_VERB_COMPLEMENTS_H_
