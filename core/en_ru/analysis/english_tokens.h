// What the token analysis asks of English text (the token entries of the
// direction's table, plug_ins.h): contractions, adverbs before "been",
// possessives.
#ifndef CORE_EN_RU_ANALYSIS_ENGLISH_TOKENS_H_
#define CORE_EN_RU_ANALYSIS_ENGLISH_TOKENS_H_

#include <string>

namespace vesk {

// A finished token: a contraction keeps the part before the apostrophe and
// its expansion is read next ("won't": "will not"); the adverbs between a
// form of "have" and "been" are read after "been" ("has also been" reads
// "has been also").
void PrepareEnglishToken(std::string& word);

// A possessive ("john's", "boys'") is looked up without the apostrophe;
// every reading, found or not, is marked "s". Any other word is left.
void TryPossessive();

}  // namespace vesk

#endif  // CORE_EN_RU_ANALYSIS_ENGLISH_TOKENS_H_
