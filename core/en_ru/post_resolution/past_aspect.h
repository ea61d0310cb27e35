// The aspect of a simple past. A verb with an aspect pair reads both the
// imperfective past (mark "2") and the perfective past (mark "4") of an
// English past form; the compatibility matrix leaves both where nothing
// decides. This pass chooses: a single completed act is perfective ("I
// opened the door": Я открыл дверь), a habitual, lasting or negated one
// imperfective ("He opened the window every day", "I read for two hours",
// "He never opened it": открывал, читал). A verb of motion on a trip made
// once to somewhere takes the perfective of its verb of one direction
// ("The birds flew to the south": полетели; "She ran in the garden":
// бегала). A progressive past (mark "1") is no past form and is left
// alone.
#ifndef CORE_EN_RU_POST_RESOLUTION_PAST_ASPECT_H_
#define CORE_EN_RU_POST_RESOLUTION_PAST_ASPECT_H_

namespace vesk {

// For every word of the sentence whose verb readings (plain or reflexive)
// are all in the past, of both aspects, deletes the verb readings of the
// aspect its clause does not take. A clause runs between punctuation and
// the words that open another clause (and, but, when, while, that, ...).
// Deletes readings only; a word keeps at least one.
void ChoosePastAspect();

}  // namespace vesk

#endif  // CORE_EN_RU_POST_RESOLUTION_PAST_ASPECT_H_
