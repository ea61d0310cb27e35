// Fuzz target: an HTML page through TranslateMem, in both directions, with
// and without alternatives: character sets, tags, entities and scripts.
#include "core/frame/testing/fuzz_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const int32_t format = static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format"));
  vesk::fuzz::Core().Run(format, 1, data, size);
  return 0;
}
