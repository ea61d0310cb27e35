// The English nouns of the kinds of place, body and building that a proper
// name is given to; the phrase rules and the name groups both read them.
#ifndef CORE_EN_RU_SHARED_NAME_KINDS_H_
#define CORE_EN_RU_SHARED_NAME_KINDS_H_

#include <string_view>

namespace vesk {

// Whether an English noun (small letters, singular or plural) names a kind
// of place, body or building that a proper name is given to: hospital,
// university, street, river, lake, company, park, airport ...
bool IsNameKindNoun(std::string_view noun);

// Whether such a noun leads the name it is given to in English (Lake
// Baikal, Mount Everest, Cape Horn).
bool LeadsItsName(std::string_view noun);

}  // namespace vesk

#endif  // CORE_EN_RU_SHARED_NAME_KINDS_H_
