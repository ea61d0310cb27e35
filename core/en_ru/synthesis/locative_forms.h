// The locative of place in -у: a few masculine nouns say where something is
// with в or на and a stressed -у (-ю) instead of the prepositional -е: в
// лесу, на полу, в углу, на лбу, в саду, в году. The table holds those
// nouns by their prepositional form; every other word keeps it.
#ifndef CORE_EN_RU_SYNTHESIS_LOCATIVE_FORMS_H_
#define CORE_EN_RU_SYNTHESIS_LOCATIVE_FORMS_H_

#include <string_view>

namespace vesk {

// The locative in -у of a masculine noun whose prepositional (small
// letters, cp1251) is `prepositional`; empty when it has none.
std::string_view LocativeInU(std::string_view prepositional);

// Gives noun variant `variant` of the first reading of `word`, just
// declined in the prepositional, its locative in -у when it has one, it is
// masculine and в or на (past adjectives, articles and numerals) governs it.
void UseLocativeInU(int word, int variant);

}  // namespace vesk

#endif  // CORE_EN_RU_SYNTHESIS_LOCATIVE_FORMS_H_
