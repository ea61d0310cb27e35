// Words that tell what kind of act a clause tells of, read by the aspect of
// a simple past and by the future of "will".
#ifndef CORE_EN_RU_SHARED_CLAUSE_WORDS_H_
#define CORE_EN_RU_SHARED_CLAUSE_WORDS_H_

#include <string_view>

namespace vesk {

// The words that decide an aspect, by their English source in lower case;
// the future of "will" reads them too (I will call you every day: буду
// звонить). A word that ends the clause of the verb before it or opens the
// next one (",", "and", "when", "that", ...).
bool IsClauseBreakWord(std::string_view source);
// An adverb of a repeated or usual act (every, often, usually, never).
bool IsHabitualWord(std::string_view source);
// A word of a length of time after "for" or "all" (hours, day, long).
bool IsLengthOfTimeWord(std::string_view source);

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_CLAUSE_WORDS_H_
