// The case of the English text of a found Russian word, as the word entry
// hands it over (the casing entry of the direction's table, plug_ins.h).
#ifndef CORE_RU_EN_ENGLISH_TEXT_ENGLISH_READING_CASE_H_
#define CORE_RU_EN_ENGLISH_TEXT_ENGLISH_READING_CASE_H_

#include "core/frame/model/word_table.h"
#include "core/frame/plug_ins.h"

namespace vesk {

// Cases the English text of `reading` by the entry case: "you" loses a
// capital inside the sentence; "I", weekday and month names and names take
// one (each word of a name of several words but the small linking words,
// with "the" before a name that English writes with it); a later part of a
// split word keeps its separator. Writes the text as the reading's source.
void CaseEnglishReading(Reading& reading, EntryCase& entry);

}  // namespace vesk

#endif  // CORE_RU_EN_ENGLISH_TEXT_ENGLISH_READING_CASE_H_
