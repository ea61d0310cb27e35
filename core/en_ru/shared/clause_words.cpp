/*
 * Classifies an English source text by looking it up in three fixed word lists, one per function,
 * with no state kept between calls. The lists overlap, so the answers are not exclusive: "while"
 * is both a clause break and a length of time.
 */
#include "core/en_ru/shared/clause_words.h"

#include "core/frame/io/one_of.h"

namespace vesk {

bool IsClauseBreakWord(std::string_view source) {
  return OneOf(source, {",", ";", ":", "(", ")", "-", "and", "but", "or", "when", "while",
                        "because", "if", "that", "which", "who", "after", "before", "until",
                        "since", "as", "though", "although", "whereas", "then"});
}

// The entry "again and again" can match only where one source holds the whole phrase.
bool IsHabitualWord(std::string_view source) {
  return OneOf(source, {"every", "each", "often", "usually", "always", "sometimes", "never",
                        "rarely", "seldom", "frequently", "regularly", "daily", "weekly",
                        "monthly", "yearly", "generally", "normally", "occasionally",
                        "constantly", "repeatedly", "ever", "again and again"});
}

bool IsLengthOfTimeWord(std::string_view source) {
  return OneOf(source, {"second", "seconds", "minute", "minutes", "hour", "hours", "day", "days",
                        "week", "weeks", "month", "months", "year", "years", "long", "while",
                        "ages", "time", "decades", "centuries"});
}

}  // namespace vesk
