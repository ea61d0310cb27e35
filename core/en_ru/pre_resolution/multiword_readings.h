// Multiword readings and joined words. A dictionary entry of several English
// words ("look after", "is able to", "as well as") reaches the sentence as a
// reading of its first word whose source text is the whole phrase, words
// separated by one blank. Such a phrase reading (span 1, class mark "*" or
// "&") may have the rest of its phrase further on in the sentence: "*" up to
// five words later, "&" after modifiers only. When the rest really follows,
// the phrase reading wins and the words it absorbed become placeholders or
// take the phrase's second translation; when it does not, the phrase reading
// is deleted (unless it is the word's last one).
//
// A placeholder keeps its place in the word table with one reading: span 1,
// one variant "*" coded "99", no mark and no ending class; the output writes
// nothing of it but its markup.
#ifndef CORE_EN_RU_PRE_RESOLUTION_MULTIWORD_READINGS_H_
#define CORE_EN_RU_PRE_RESOLUTION_MULTIWORD_READINGS_H_

#include "core/frame/model/word_table.h"

namespace vesk {

// Decides every phrase reading of word i against the words after it.
// REQUIRES: 1 <= i <= word count.
void MatchPhraseReadings(int i);

// Deletes every reading of word k whose source text differs from `p`'s; the
// kept readings stay in their order. REQUIRES: p is the first reading of k
// with its source text.
void KeepPhraseReadings(int k, const Reading& p);

// 1 + the number of blanks in the source of word k.
int CountPhraseWords(int k);

// Puts "не " before the first translation of every reading of word i,
// written in the word's case ("НЕ ", "Не ", "не "; a leading apostrophe
// stays in front); cut to 29 characters.
void PrefixNe(int i);

// "is not" / "am not" / "are not" followed by "not" (the negation already
// joined): the second "not" becomes a word that writes nothing.
void BlankNotAfterBe(int i);

// Word k becomes a placeholder (see above); its source text is emptied.
void MakePlaceholder(int k);

}  // namespace vesk

#endif  // CORE_EN_RU_PRE_RESOLUTION_MULTIWORD_READINGS_H_
