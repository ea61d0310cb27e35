// Fuzz target: a UTF-16 text document through TranslateMem, in both
// directions, with and without spans and alternatives.
#include "core/frame/testing/fuzz_core.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vesk::fuzz::Core().Run(kVeskFormatUnicodeText, 2, data, size);
  return 0;
}
