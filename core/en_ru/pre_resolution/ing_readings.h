// The noun or the verb of an English -ing form that has a noun article of
// its own (meeting: встреча, testing: тестирование) beside the readings of
// its verb (the progressive, the participle, the verbal adverb). A word rule
// of the pre-resolution sweep: it reads the neighbours and keeps one side.
//
// The noun:
//  - after a determiner, a possessive or an adjective ("the setting", "his
//    feeling", "a warning sign": знак предупреждения);
//  - before "of" ("training of nurses"), except after a form of "be";
//  - opening a clause before its finite verb ("Smoking causes cancer");
//  - after a noun as the head of a compound before the clause's verb or at
//    its end ("Blood testing is common");
//  - after a preposition with nothing of its own after it, or before the
//    clause's verb ("good at swimming", "the cost of testing is high");
//  - a noun of the act (чтение, мытьё) with an object after a preposition
//    or opening the sentence: the object follows in the genitive through a
//    placeholder word ("the importance of washing your hands": важность
//    мытья ваших рук; "for", "after" and the other gerund governors build
//    it themselves).
// The verb:
//  - after a form of "be" or in a question after "be" and its subject (the
//    progressive: "He was reading", "Are you losing ...");
//  - before an object pronoun ("looking forward to reading it");
//  - after a noun before an object or a phrase of its own (the participle:
//    "cells producing the protein"), and there an -ing form never reads as
//    a present tense of its own;
//  - after another verb ("stopped smoking"), and after an adjective and its
//    "of" or "for" the infinitive ("capable of infecting cells": способный
//    заражать клетки);
//  - with an object of its own at a clause's start or after a preposition,
//    and before a preposition or adverb where nothing else decided.
// Elsewhere both sides stay for the elimination.
#ifndef CORE_EN_RU_PRE_RESOLUTION_ING_READINGS_H_
#define CORE_EN_RU_PRE_RESOLUTION_ING_READINGS_H_

namespace vesk {

struct Reading;

// Word i of the sweep. REQUIRES: 1 <= i <= word count. No word loses its
// last reading.
void ChooseIngNounOrVerb(int i);

// Makes word i, an -ing form, the imperfective base form of its verb (he
// likes working: любит работать): its infinitive reading stays as a plain
// verb and the other readings go. Returns that reading, or nullptr (and
// changes nothing) when the word has none.
Reading* KeepIngInfinitive(int i);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_ING_READINGS_H_
