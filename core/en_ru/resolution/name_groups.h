// Names inside noun groups, put in the order Russian writes them.
//
// English puts a name before the noun it qualifies; Russian puts the noun
// first and leaves the name as it is:
//  - a name with a word of its kind (Huoshenshan Hospital, Lake Baikal,
//    the Volga River): the kind word is translated in small letters and
//    leads, the name follows in the nominative, whatever case the group
//    takes ("в больнице Хуошеншань", "озеро Байкал", "река Волга"); a kind
//    word after words that are no names keeps their order (Central Park:
//    Центральный парк, by LowerCommonCapitals below);
//  - a name before a common noun (an Apple laptop, the Linux kernel, the
//    Obama administration): the noun leads, the name follows in the
//    genitive; a brand kept in Latin letters is written as it is (ноутбук
//    Apple, ядро Linux), a Russian name declines (администрация Обамы,
//    улицы Лондона); so does a term carried in capitals (the WAL file,
//    GIF image is ...: файл WAL, изображение GIF), also at the sentence's
//    start before its verb. Product and brand names are never translated: the
//    names source keeps them in Latin letters or in their established
//    Cyrillic form.
// Runs after the homonyms are resolved and before the noun compounds are
// turned round, so that the words it reads have one reading each.
#ifndef CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_
#define CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_

#include <string_view>
#include <vector>

#include "core/en_ru/shared/name_kinds.h"
#include "core/frame/model/word_table.h"

namespace vesk {

void OrderNameGroups();

// English writes a capital on every word of a body's name and on words
// Russian writes small (nationalities, languages, months, days); Russian
// writes a capital on the first word of a name only (Национальная комиссия
// здравоохранения, немецкий рецепт). LowerCommonCapitals lowers the capital
// of every translated common word written with one inside the sentence but
// the first of a run of such words, and returns the runs; after the noun
// compounds are turned round, Restore gives the capital to the word of each
// run that Russian writes first (the World Health Organization: Всемирная
// организация здоровья, not организация Здоровья мира).
class CommonCapitals {
 public:
  void Restore();

 private:
  friend CommonCapitals LowerCommonCapitals();

// The noun compounds turned round (ReorderNounCompounds) with the capitals
// of common words lowered around it: LowerCommonCapitals, the reorder,
// Restore.
void ReorderNounCompoundsKeepingCapitals();
  // The first readings of each run's words, the capitalised one first.
  std::vector<std::vector<const Reading*>> runs_;
};
CommonCapitals LowerCommonCapitals();

// The noun compounds turned round (ReorderNounCompounds) with the capitals
// of common words lowered around it: LowerCommonCapitals, the reorder,
// Restore.
void ReorderNounCompoundsKeepingCapitals();

}  // namespace vesk

#endif  // CORE_EN_RU_RESOLUTION_NAME_GROUPS_H_
