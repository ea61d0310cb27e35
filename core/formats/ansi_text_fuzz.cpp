// Fuzz target: an 8-bit (cp1251) text document through TranslateMem, with
// its markers, in both directions, with and without spans and alternatives.
#include "core/frame/testing/fuzz_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Core().Run(kVeskFormatText, 1, data, size);
  return 0;
}
