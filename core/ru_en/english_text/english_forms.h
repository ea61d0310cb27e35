// English word forms that the Russian-to-English rules build by spelling
// instead of taking them from a dictionary: plurals of nouns and noun
// phrases, -ing forms, regular past forms and adverbs in -ly; and the two
// operations that write an English text into the sentence with the capitals
// and apostrophes its Russian source word had.
//
// Only the lower-case letters a..z are tested or changed; every other byte
// (capitals, digits, Cyrillic, escapes) counts as a consonant that is no
// vowel and is never changed. A text that is empty or "*" (a word written as
// nothing) is returned unchanged by every form builder. No rule ever reads
// before the first letter of a word. Results are at most 255 bytes.
#ifndef CORE_RU_EN_ENGLISH_TEXT_ENGLISH_FORMS_H_
#define CORE_RU_EN_ENGLISH_TEXT_ENGLISH_FORMS_H_

#include <string>
#include <string_view>

#include "core/frame/model/word_table.h"

namespace vesk {

// The plural of one word: +es after s, o, ch, x, sh; y after a consonant
// becomes ies; anything else +s. A noun English uses in one number only
// (news, information, research, series) stays as it is.
std::string PluralizeWord(std::string_view word);
// The same rule, for the sentence pass's renderings.
std::string PluralizeRendering(std::string_view word);
// The plural of the first word of `text`; the rest (at most 80 characters)
// is kept after one blank.
std::string MakeEnglishPlural(std::string_view text);
// The plural of a phrase: a verb with a particle ("stand by") pluralises its
// first word, a noun phrase ("traffic light") its rest.
std::string MakeEnglishPhrasePlural(std::string_view text);
// The -ing form of the first word of `text` ("be" gives "being"); the rest
// is kept after one blank.
std::string MakeEnglishIngForm(std::string_view text);
// The regular past (or past participle) of the first word; the word ends at
// the first blank, else at a "-" from the third letter on ("look-up" gives
// "looked up"). Cut to 80 characters.
std::string MakeEnglishPastForm(std::string_view text);
// The adverb in -ly.
std::string MakeEnglishAdverb(std::string_view text);

// `text` under case pattern `p` (0..11): capitals of a..z by p mod 3,
// apostrophes by p div 3. A pattern above 11 is taken as 0.
std::string CaseEnglishText(CasePattern p, std::string_view text);

// Writes `text` with slot `slot`'s case pattern as the source text (the
// English output) of `reading`, or of every reading of the slot. A text
// longer than the 40-character field is kept whole for the output; the
// field itself is cut before an escape, never inside one.
// REQUIRES: 1 <= slot <= word count (else the range violation).
void SetReadingText(int slot, Reading& reading, std::string_view text);
void SetSlotText(int slot, std::string_view text);

// Writes `text` as the source text of `reading` (no case applied), keeping a
// text longer than the field whole for the output. A later part of a
// hyphenated compound ("-row") keeps its text when `text` only puts words
// before it.
void StoreReadingText(Reading& reading, std::string_view text);

}  // namespace vesk

#endif  // CORE_RU_EN_ENGLISH_TEXT_ENGLISH_FORMS_H_
