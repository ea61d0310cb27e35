// What the sentence output asks of the English it writes (the direction's
// table, plug_ins.h): the commas English leaves out, and the particles that
// lead a translation of several words.
#ifndef CORE_RU_EN_ENGLISH_TEXT_ENGLISH_OUTPUT_H_
#define CORE_RU_EN_ENGLISH_TEXT_ENGLISH_OUTPUT_H_

#include <string_view>

namespace vesk {

// A comma before a relative clause (a participle, "which", "that") is not
// written in English: slot `word`, such a comma, is written as nothing.
void DropCommaBeforeRelative(int word);

// "of", "by" or "to" (either case of its first letter).
bool IsLeadingParticle(std::string_view word);

}  // namespace vesk

#endif  // CORE_RU_EN_ENGLISH_TEXT_ENGLISH_OUTPUT_H_
