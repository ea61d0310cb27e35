#include "core/en_ru/russian_synthesis.h"

namespace vesk {

void SynthesizeRussian(int /*direction*/) {
  // The rules of this pass are not in place yet; the sentence passes through
  // unchanged.
}

}  // namespace vesk
