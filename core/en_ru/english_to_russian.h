// The English-to-Russian direction as the frame sees it: the table of its
// analyser, its folds of auxiliary-verb groups and its sentence passes.
#ifndef CORE_EN_RU_ENGLISH_TO_RUSSIAN_H_
#define CORE_EN_RU_ENGLISH_TO_RUSSIAN_H_

#include "core/frame/plug_ins.h"

namespace vesk {

// Serves DirectionFlag 0.
extern const DirectionRules kEnglishToRussian;

}  // namespace vesk

#endif  // CORE_EN_RU_ENGLISH_TO_RUSSIAN_H_
