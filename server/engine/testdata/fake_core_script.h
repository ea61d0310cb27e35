// The script of the fake translation core, shared by the fake library and
// the tests that drive it. A test fills one FakeCoreScript and publishes its
// address in the environment variable VESK_FAKE_CORE_SCRIPT (PublishScript);
// every instance of the fake core (a reload gives a fresh one) reads it at
// each call, so the script outlives reloads. Without a script the fake
// writes every input back unchanged.
//
// Like the real core, a freshly loaded fake has no context: TranslateMem
// answers 4106 until InitContext succeeded on that instance.
#ifndef SERVER_ENGINE_TESTDATA_FAKE_CORE_SCRIPT_H_
#define SERVER_ENGINE_TESTDATA_FAKE_CORE_SCRIPT_H_

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/global_memory.h"

namespace fake_core {

inline constexpr char kScriptVariable[] = "VESK_FAKE_CORE_SCRIPT";

struct FakeCoreScript {
  // Counted by the fake.
  std::atomic<int> loads{0};
  std::atomic<int> init_calls{0};
  std::atomic<int> close_calls{0};
  std::atomic<int> translate_calls{0};

  // What the last InitContext received, and the calls in order ("init",
  // "close", "translate").
  std::mutex mutex;
  std::vector<std::string> calls;
  std::vector<std::string> prefixes;
  int32_t options = -1;
  int32_t alternatives = -1;

  // InitContext's answer (the first `init_failures_left` calls answer
  // `init_failure`, later ones 0).
  std::atomic<int> init_failures_left{0};
  int32_t init_failure = 0x1010;

  // Called by TranslateMem when a context is open: `input` is the text of
  // the input block; the answer is the result; the function may store a
  // block in *output. Unset: the input is written back with a zero unit.
  std::function<int32_t(const std::u16string& input, platform::HGLOBAL* output)> translate;
};

// A block holding `bytes`.
inline platform::HGLOBAL MakeBlock(const std::string& bytes) {
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, bytes.size());
  if (block == nullptr) return nullptr;
  if (!bytes.empty()) {
    auto* p = static_cast<char*>(platform::GlobalLock(block));
    for (size_t i = 0; i < bytes.size(); ++i) p[i] = bytes[i];
    platform::GlobalUnlock(block);
  }
  return block;
}

// The little-endian bytes of UTF-16 units.
inline std::string Utf16Bytes(const std::u16string& text) {
  std::string bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

// The little-endian bytes of a 16-bit count and of a 32-bit number, as the
// core's output block holds them.
inline std::string Count(uint16_t n) {
  return std::string{static_cast<char>(n & 0xFF), static_cast<char>(n >> 8)};
}
inline std::string Int(uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

inline void LogCall(FakeCoreScript* script, const char* call) {
  std::lock_guard<std::mutex> lock(script->mutex);
  script->calls.emplace_back(call);
}

inline FakeCoreScript* PublishedScript() {
  const char* text = std::getenv(kScriptVariable);
  if (text == nullptr || *text == '\0') return nullptr;
  return reinterpret_cast<FakeCoreScript*>(std::strtoull(text, nullptr, 16));
}

inline void PublishScript(FakeCoreScript* script) {
  if (script == nullptr) {
    ::unsetenv(kScriptVariable);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%llx",
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(script)));
  ::setenv(kScriptVariable, text, 1);
}

}  // namespace fake_core

#endif  // SERVER_ENGINE_TESTDATA_FAKE_CORE_SCRIPT_H_
