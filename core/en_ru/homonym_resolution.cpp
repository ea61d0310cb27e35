#include "core/en_ru/homonym_resolution.h"

namespace vesk {

void ResolveHomonyms() {
  // The rules of this pass are not in place yet; the sentence passes through
  // unchanged.
}

}  // namespace vesk
