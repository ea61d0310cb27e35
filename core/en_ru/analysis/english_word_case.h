// The case of the Russian words of a found English word, as the word entry
// hands them over (the casing entries of the direction's table, plug_ins.h).
#ifndef CORE_EN_RU_ANALYSIS_ENGLISH_WORD_CASE_H_
#define CORE_EN_RU_ANALYSIS_ENGLISH_WORD_CASE_H_

#include "core/frame/model/word_table.h"
#include "core/frame/plug_ins.h"

namespace vesk {

// Cases the translations of `reading` by the entry case and the cases of
// the source words (weekday and month names, "I" and words the dictionary
// marks lose a capital inside the sentence; the later words of a name keep
// the dictionary's case); writes a name after a title untranslated.
void CaseReadingVariants(Reading& reading, EntryCase& entry);

// Month names written with a capital inside a sentence ("in March"): "march"
// and "may" are the months, not the verbs.
void FixMonthName();

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ENGLISH_WORD_CASE_H_
