#include "core/en_ru/negation_pass.h"

namespace vesk {

void RenderNegation() {
  // The rules of this pass are not in place yet; the sentence passes through
  // unchanged.
}

}  // namespace vesk
