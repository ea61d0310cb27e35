/*
 * Gives a medium back by one route, the owner's Release or GlobalFree, then clears its fields so
 * that a second call on it does nothing.
 */
#include "platform/data_object.h"

namespace platform {

void ReleaseStgMedium(STGMEDIUM* medium) {
  if (medium == nullptr) return;
  if (medium->tymed == kTymedHGlobal) {
    if (medium->release_owner != nullptr) {
      medium->release_owner->Release();
    } else {
      GlobalFree(medium->hglobal);
    }
  }
  medium->tymed = kTymedNull;
  medium->hglobal = nullptr;
  medium->release_owner = nullptr;
}

}  // namespace platform
