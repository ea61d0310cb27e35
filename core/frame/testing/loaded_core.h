// Test support: the translation core loaded the way the engine server loads
// it (the shared library from the program folder, its exports resolved by
// name, documents in global memory blocks), for tests that translate whole
// sentences through TranslateMem. Header only; used by the core's tests.
#ifndef CORE_FRAME_TESTING_LOADED_CORE_H_
#define CORE_FRAME_TESTING_LOADED_CORE_H_

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/sentence_table.h"
#include "core/frame/vesk_api.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"

namespace vesk::harness {

inline std::u16string Utf16(const std::string& utf8) {
  if (utf8.empty()) return std::u16string();
  int n = platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                out.data(), n);
  return out;
}

inline std::string Utf8(const std::u16string& text) {
  if (text.empty()) return std::string();
  int n = platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(), static_cast<int>(text.size()),
                                out.data(), n);
  return out;
}

struct SpanRecord {
  int32_t position = 0;
  int32_t length = 0;
  int32_t id = 0;
  bool operator==(const SpanRecord&) const = default;
};

// A memory job's output block taken apart: the text up to its zero unit,
// and with spans the two tables and the closing zero.
struct OutputBlock {
  std::string text;     // UTF-8
  std::u16string units;  // the same text as read, UTF-16 units
  std::vector<SpanRecord> source_spans;
  std::vector<SpanRecord> translation_spans;
  bool well_formed = false;
};

inline uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}

// Reads `block` bounded by its size.
inline OutputBlock ParseOutput(platform::HGLOBAL block, bool with_spans) {
  OutputBlock out;
  size_t size = platform::GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(platform::GlobalLock(block));
  if (bytes == nullptr) return out;
  size_t at = 0;
  std::u16string text;
  bool ok = false;
  while (at + 2 <= size) {
    uint16_t unit = Le16(bytes + at);
    at += 2;
    if (unit == 0) {
      ok = true;
      break;
    }
    text.push_back(static_cast<char16_t>(unit));
  }
  out.text = Utf8(text);
  out.units = std::move(text);
  auto read_table = [&](std::vector<SpanRecord>& table) {
    if (!ok || at + 2 > size) {
      ok = false;
      return;
    }
    uint16_t count = Le16(bytes + at);
    at += 2;
    if (at + 12 * static_cast<size_t>(count) > size) {
      ok = false;
      return;
    }
    for (uint16_t i = 0; i < count; ++i, at += 12) {
      table.push_back({Le32(bytes + at), Le32(bytes + at + 4), Le32(bytes + at + 8)});
    }
  };
  if (with_spans) {
    // A zero unit ends the text; the tables follow, then the closing zero.
    read_table(out.source_spans);
    read_table(out.translation_spans);
    ok = ok && at + 2 <= size && Le16(bytes + at) == 0;
  }
  out.well_formed = ok;
  platform::GlobalUnlock(block);
  return out;
}

// A new movable block holding `text` as little-endian UTF-16 and a closing
// zero unit: the input of a memory job. The caller frees it.
inline platform::HGLOBAL UnicodeBlock(const std::u16string& text) {
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, 2 * text.size() + 2);
  auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(block));
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
  }
  bytes[2 * text.size()] = 0;
  bytes[2 * text.size() + 1] = 0;
  platform::GlobalUnlock(block);
  return block;
}

// One loaded copy of the core. Unloads it (closing any context) when
// destroyed.
class LoadedCore {
 public:
  LoadedCore() {
    module_ = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
    if (module_ == nullptr) return;
    init_ = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module_, "InitContext"));
    close_ = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(module_, "CloseContext"));
    mem_ = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module_, "TranslateMem"));
    file_ = reinterpret_cast<VeskTranslateFileFn>(platform::GetProcAddress(module_, "TranslateFile"));
    clipboard_ = reinterpret_cast<VeskTranslateClipboardFn>(
        platform::GetProcAddress(module_, "TranslateClipboard"));
  }
  ~LoadedCore() {
    if (module_ == nullptr) return;
    if (close_ != nullptr) close_();
    platform::FreeLibrary(module_);
  }
  LoadedCore(const LoadedCore&) = delete;
  LoadedCore& operator=(const LoadedCore&) = delete;

  bool loaded() const { return module_ != nullptr && init_ && close_ && mem_; }

  // Opens a context on one dictionary prefix below the program folder
  // ("DIC/gen_" is the general dictionary: the one imported from the
  // dictionary packages, or the hand-written starter content alone where the
  // build found none). Returns InitContext's result.
  int32_t Open(const std::string& prefix = "DIC/gen_", uint8_t direction = 0,
               uint8_t alternatives = 0, int32_t options = 0,
               VeskProgressCallback progress = nullptr, uint8_t suppress = 0) {
    std::string list = std::string(VESK_BIN_DIR) + "/" + prefix;
    list.push_back('\0');
    list.push_back('\0');
    return init_(direction, list.data(), 0, alternatives, suppress, options, progress, 1);
  }

  // Opens a context on several dictionary prefixes below the program
  // folder, consulted in their order (a technical dictionary before the
  // general one). Returns InitContext's result.
  int32_t OpenSet(const std::vector<std::string>& prefixes, uint8_t direction = 0) {
    std::string list;
    for (const std::string& prefix : prefixes) {
      list += std::string(VESK_BIN_DIR) + "/" + prefix;
      list.push_back('\0');
    }
    list.push_back('\0');
    list.push_back('\0');
    return init_(direction, list.data(), 0, 0, 0, 0, nullptr, 1);
  }

  // Translates `text` (UTF-8) as a UTF-16 memory job; the result code, and
  // the parsed output block in `out` when there is one.
  int32_t Translate(const std::string& text, OutputBlock* out, bool with_spans = false) {
    platform::HGLOBAL input = UnicodeBlock(Utf16(text));
    platform::HGLOBAL output = nullptr;
    int32_t result = mem_(kVeskFormatUnicodeText, input, &output);
    platform::GlobalFree(input);
    if (output != nullptr) {
      *out = ParseOutput(output, with_spans);
      platform::GlobalFree(output);
    }
    return result;
  }

  // The translated text of `text`, or "<result N>" / "<no output>".
  std::string TranslateText(const std::string& text) {
    OutputBlock out;
    out.text = "<no output>";
    int32_t result = Translate(text, &out);
    if (result != 0) return "<result " + std::to_string(result) + ">";
    return out.text;
  }

  VeskInitContextFn init() const { return init_; }
  VeskCloseContextFn close() const { return close_; }
  VeskTranslateMemFn translate_mem() const { return mem_; }
  // Null when the library lacks the export; loaded() does not ask for these.
  VeskTranslateFileFn translate_file() const { return file_; }
  VeskTranslateClipboardFn translate_clipboard() const { return clipboard_; }

 private:
  platform::ModuleHandle module_ = nullptr;
  VeskInitContextFn init_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  VeskTranslateFileFn file_ = nullptr;
  VeskTranslateClipboardFn clipboard_ = nullptr;
};

// A sentence and a piece its translation must hold (or lack).
using FragmentCase = SentenceCase;

// A test whose sentences go through a core opened on the general dictionary;
// every global memory block a test makes must be freed by its end.
class StarterCoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open(), 0);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  // The translated text of `english`, or a note of what failed.
  std::string Translate(const std::string& english) { return core_.TranslateText(english); }

  // Runs a sentence table (sentence_table.h) through Translate.
  void ExpectTranslations(std::span<const SentenceCase> cases, Expect expect = Expect::kWhole,
                          std::source_location where = std::source_location::current()) {
    RunSentenceTable(
        cases, [this](const std::string& sentence) { return Translate(sentence); }, expect, where);
  }

  // Each case's translation holds its piece.
  void ExpectFragments(std::span<const FragmentCase> cases,
                       std::source_location where = std::source_location::current()) {
    ExpectTranslations(cases, Expect::kHolds, where);
  }

  // Each case's translation lacks its piece.
  void ExpectNoFragments(std::span<const FragmentCase> cases,
                         std::source_location where = std::source_location::current()) {
    ExpectTranslations(cases, Expect::kLacks, where);
  }

  LoadedCore core_;
  size_t blocks_before_ = 0;
};

}  // namespace vesk::harness

#endif  // CORE_FRAME_TESTING_LOADED_CORE_H_
