// Fuzz support: the translation core loaded as the engine server loads it,
// with one context kept open between inputs. Each input's first byte chooses
// the context (bit 0: Russian to English, bit 1: alternatives, bits 2-7:
// options bits 0-5, which hold spans and alternatives marks for the text
// formats and the alternatives style and untranslated-word marks for RTF);
// the rest is the document, handed to TranslateMem in the given
// clipboard format exactly as a caller's block would hold it. Header only;
// used by the core's fuzz targets.
#ifndef CORE_FRAME_TESTING_FUZZ_CORE_H_
#define CORE_FRAME_TESTING_FUZZ_CORE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"
#include "platform/module.h"

namespace vesk::fuzz {

class FuzzCore {
 public:
  FuzzCore() {
    module_ = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
    if (module_ == nullptr) Fail("cannot load the core from " VESK_BIN_DIR);
    init_ = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module_, "InitContext"));
    mem_ = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module_, "TranslateMem"));
    if (init_ == nullptr || mem_ == nullptr) Fail("the core lacks its exports");
  }

  // Translates `data` (selector byte first) as a memory job in `format`.
  // `zero_units` is the width of the terminator the format's reader stops
  // at (2 for UTF-16, 1 for byte formats).
  void Run(int32_t format, size_t zero_units, const uint8_t* data, size_t size) {
    if (size == 0) return;
    uint8_t selector = data[0];
    if (!OpenContext(selector)) return;
    ++data;
    --size;
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGHnd, size + zero_units);
    if (input == nullptr) return;
    auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(input));
    if (size > 0) std::memcpy(bytes, data, size);
    platform::GlobalUnlock(input);
    platform::HGLOBAL output = nullptr;
    mem_(format, input, &output);
    platform::GlobalFree(input);
    if (output != nullptr) platform::GlobalFree(output);
  }

 private:
  [[noreturn]] static void Fail(const char* why) {
    std::fprintf(stderr, "fuzz set-up: %s\n", why);
    std::abort();
  }

  // Keeps the context of the previous input when the selector asks for the
  // same one: opening a context loads every table.
  bool OpenContext(uint8_t selector) {
    int wanted = selector;
    if (wanted == open_) return opened_;
    uint8_t direction = wanted & 1;
    uint8_t alternatives = (wanted >> 1) & 1;
    int32_t options = wanted >> 2;
    std::string list = std::string(VESK_BIN_DIR) + "/DIC/gen_";
    list.push_back('\0');
    list.push_back('\0');
    open_ = wanted;
    opened_ = init_(direction, list.data(), 0, alternatives, 0, options, nullptr, 1) == 0;
    return opened_;
  }

  platform::ModuleHandle module_ = nullptr;
  VeskInitContextFn init_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  int open_ = -1;
  bool opened_ = false;
};

inline FuzzCore& Core() {
  static FuzzCore* core = new FuzzCore();
  return *core;
}

}  // namespace vesk::fuzz

#endif  // CORE_FRAME_TESTING_FUZZ_CORE_H_
