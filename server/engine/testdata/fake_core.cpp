// A stand-in for the translation core with the three exports the engine
// resolves, answering as its test's script says (fake_core_script.h). Built
// as "vesk" into a folder of its own, so that a data folder pointing there
// loads it in place of the real core. Built with FAKE_CORE_WITHOUT_CLOSE it
// lacks CloseContext.
#include <cstring>
#include <string>

#include "core/frame/vesk_api.h"
#include "server/engine/testdata/fake_core_script.h"

#define FAKE_EXPORT __attribute__((visibility("default")))

namespace {

using fake_core::FakeCoreScript;
using fake_core::PublishedScript;

// This instance's context; a reload starts without one.
bool g_context_open = false;

struct CountLoad {
  CountLoad() {
    if (FakeCoreScript* script = PublishedScript()) ++script->loads;
  }
} g_count_load;

std::u16string ReadInput(platform::HGLOBAL input) {
  std::u16string text;
  size_t size = platform::GlobalSize(input);
  const auto* bytes = static_cast<const unsigned char*>(platform::GlobalLock(input));
  if (bytes == nullptr) return text;
  for (size_t at = 0; at + 2 <= size; at += 2) {
    char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  platform::GlobalUnlock(input);
  return text;
}

}  // namespace

extern "C" {

FAKE_EXPORT int32_t InitContext(uint8_t, const char* dictionaries, uint8_t, uint8_t alternatives,
                                uint8_t, int32_t options, VeskProgressCallback, uint8_t) {
  g_context_open = false;
  FakeCoreScript* script = PublishedScript();
  if (script == nullptr) {
    g_context_open = true;
    return 0;
  }
  ++script->init_calls;
  fake_core::LogCall(script, "init");
  {
    std::lock_guard<std::mutex> lock(script->mutex);
    script->prefixes.clear();
    for (const char* p = dictionaries; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
      script->prefixes.emplace_back(p);
    }
    script->options = options;
    script->alternatives = alternatives;
  }
  if (script->init_failures_left.load() > 0) {
    --script->init_failures_left;
    return script->init_failure;
  }
  g_context_open = true;
  return 0;
}

#ifndef FAKE_CORE_WITHOUT_CLOSE
FAKE_EXPORT int32_t CloseContext() {
  g_context_open = false;
  if (FakeCoreScript* script = PublishedScript()) {
    ++script->close_calls;
    fake_core::LogCall(script, "close");
  }
  return 1;
}
#endif

FAKE_EXPORT int32_t TranslateMem(int32_t format, platform::HGLOBAL input,
                                 platform::HGLOBAL* output) {
  *output = nullptr;
  FakeCoreScript* script = PublishedScript();
  if (script != nullptr) {
    ++script->translate_calls;
    fake_core::LogCall(script, "translate");
  }
  if (!g_context_open) return kVeskNoContext;
  if (format != kVeskFormatUnicodeText) return kVeskUnknownFormat;
  std::u16string text = ReadInput(input);
  if (script != nullptr && script->translate) return script->translate(text, output);
  *output = fake_core::MakeBlock(fake_core::Utf16Bytes(text + u'\0'));
  return 0;
}

}  // extern "C"
