// The tense of reported speech. English moves the verb of a clause after a
// past verb of saying or thinking one tense back ("She said she lived in
// Paris"); Russian keeps the tense of the words as they were said ("Она
// сказала, что живёт в Париже"). Before the synthesis writes the verb forms,
// the past imperfective verb of such a clause (verb mark 2) becomes the
// present (mark 0). A perfective past (mark 4) is an act completed before
// the saying and stays.
#ifndef CORE_EN_RU_SYNTHESIS_REPORTED_SPEECH_H_
#define CORE_EN_RU_SYNTHESIS_REPORTED_SPEECH_H_

namespace vesk {

void KeepTenseOfReportedSpeech();

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_REPORTED_SPEECH_H_
