// Whether a document is written in the direction's source language. Each
// sentence's words are counted as the dictionaries read them, before any
// rule guesses at them; at the job's end the counts tell a text in another
// language (German, French, ...) or in the target language's alphabet from
// one the translation can serve.
#ifndef CORE_FRAME_DRIVER_SOURCE_LANGUAGE_H_
#define CORE_FRAME_DRIVER_SOURCE_LANGUAGE_H_

#include <cstdint>

#include "core/frame/languages.h"

namespace vesk {

// The judgement of a job's text.
enum class SourceLanguage : uint8_t {
  kSource,       // in the source language, or too little text to tell
  kOther,        // plainly in a language the direction does not translate
  kOtherOfPair,  // plainly in the alphabet of the direction's target language
};

// Starts the counts of a job.
void ResetSourceLanguageCounts();

// Counts the words of the sentence in the word table; call it after the
// dictionary look-up and before the sentence is translated, `source` the
// language the direction reads.
void CountSourceLanguageWords(const Language& source);

// The judgement of the words counted since the reset. Only words of two
// or more letters of one alphabet count. A word a dictionary holds counts
// as known; one no dictionary holds counts as unknown when it is written
// in small letters of the source alphabet or holds a Latin letter with a
// mark (u umlaut, e acute), is not counted when capitalised (a name no
// dictionary knows is no sign of another language), and counts for the
// other alphabet when written in it. A text is in another language when
// at least 5 words count and fewer than half of them are known; in the
// target's alphabet when at least 5 of its words are in that alphabet and
// they outnumber the counted words threefold.
SourceLanguage JudgeSourceLanguage();

}  // namespace vesk

#endif  // CORE_FRAME_DRIVER_SOURCE_LANGUAGE_H_
