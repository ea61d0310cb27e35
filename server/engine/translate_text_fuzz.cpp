// Fuzz target: TranslateText of the engine object with a fuzzed options
// string and text (the first two bytes give the options' length in units),
// over the scripted stand-in core, which writes each piece back: the engine's
// own reading of options, pieces and markup is what is exercised.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bstr.h"
#include "platform/com_object.h"
#include "server/engine/core_binding.h"
#include "server/engine/translation_engine.h"
#include "server/support/system/data_folder.h"
#include "server/support/text/fuzz_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace maravel;
  static const bool ready = [] {
    std::string registry = "/tmp/vesk-engine-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(registry);
    ::setenv("VESK_REGISTRY_DIR", registry.c_str(), 1);
    SetDataFolderForTesting(VESK_BIN_DIR "/fakecore");
    CoreBinding::Instance().Reload();
    return true;
  }();
  (void)ready;
  if (size < 2) return 0;
  size_t option_units = static_cast<size_t>(data[0] | (data[1] << 8));
  const std::u16string text = fuzz::Utf16Units(data + 2, size - 2);
  if (option_units > text.size()) option_units = text.size();
  BSTR options = platform::SysAllocStringLen(text.data(), static_cast<uint32_t>(option_units));
  BSTR source = platform::SysAllocStringLen(text.data() + option_units,
                                            static_cast<uint32_t>(text.size() - option_units));
  auto* engine = new platform::ComObject<TranslationEngine>();
  engine->AddRef();
  BSTR translation = nullptr;
  engine->TranslateText(options, source, &translation);
  platform::SysFreeString(translation);
  static_cast<IKBSTranslationEngine*>(engine)->Release();
  platform::SysFreeString(options);
  platform::SysFreeString(source);
  return 0;
}
