// Names inside noun groups, put in the order Russian writes them.
//
// English puts a name before the noun it qualifies; Russian puts the noun
// first and leaves the name as it is:
//  - a name with a word of its kind (Huoshenshan Hospital, Lake Baikal,
//    the Volga River): the kind word is translated in small letters and
//    leads, the name follows in the nominative, whatever case the group
//    takes ("в больнице Хуошеншань", "озеро Байкал", "река Волга"); a kind
//    word after words that are no names keeps their order and loses its
//    capital (Central Park: Центральный парк);
//  - a name before a common noun (an Apple laptop, the Linux kernel, the
//    Obama administration): the noun leads, the name follows in the
//    genitive; a brand kept in Latin letters is written as it is (ноутбук
//    Apple, ядро Linux), a Russian name declines (администрация Обамы,
//    улицы Лондона). Product and brand names are never translated: the
//    names source keeps them in Latin letters or in their established
//    Cyrillic form.
// Runs after the homonyms are resolved and before the noun compounds are
// turned round, so that the words it reads have one reading each.
#ifndef CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_
#define CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_

#include <string_view>

namespace vesk {

void OrderNameGroups();

// Whether an English noun (small letters, singular or plural) names a kind
// of place, body or building that a proper name is given to: hospital,
// university, street, river, lake, company, park, airport ...
bool IsNameKindNoun(std::string_view noun);

// Whether such a noun leads the name it is given to in English (Lake
// Baikal, Mount Everest, Cape Horn).
bool LeadsItsName(std::string_view noun);

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_
