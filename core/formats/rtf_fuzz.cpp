// Fuzz target: an RTF document through TranslateMem in the registered
// clipboard format "Rich Text Format", in both directions, with every
// alternatives style and untranslated-word mark.
#include "core/frame/testing/fuzz_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t format = static_cast<int32_t>(platform::RegisterClipboardFormat("Rich Text Format"));
  vesk::fuzz::Core().Run(format, 1, data, size);
  return 0;
}
