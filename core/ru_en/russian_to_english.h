// The Russian-to-English direction as the frame sees it: the table of its
// analyser, of how its readings take their English text and of its
// sentence pass.
#ifndef CORE_RU_EN_RUSSIAN_TO_ENGLISH_H_
#define CORE_RU_EN_RUSSIAN_TO_ENGLISH_H_

#include "core/frame/plug_ins.h"

namespace vesk {

// Serves DirectionFlag 1.
extern const DirectionRules kRussianToEnglish;

}  // namespace vesk

#endif  // CORE_RU_EN_RUSSIAN_TO_ENGLISH_H_
