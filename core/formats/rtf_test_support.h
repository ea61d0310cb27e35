// Test support for the RTF formats: a small RTF tokenizer that checks that
// braces balance, the cp1251 escapes the writers write Russian text as, and
// a document translated by the loaded core as a memory job. Header only;
// used by the formats' tests.
#ifndef CORE_FORMATS_RTF_TEST_SUPPORT_H_
#define CORE_FORMATS_RTF_TEST_SUPPORT_H_

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/frame/testing/loaded_core.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"

namespace vesk::rtf_testing {

// Whether the RTF's braces balance: escaped braces, hex escapes and "\bin"
// data do not count, and the depth never falls below zero.
inline bool BracesBalance(const std::string& rtf, std::string* why = nullptr) {
  long depth = 0;
  for (size_t i = 0; i < rtf.size(); ++i) {
    char c = rtf[i];
    if (c == '\\') {
      if (i + 1 >= rtf.size()) break;
      char next = rtf[i + 1];
      if (next == '\'') {
        i += 3;
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(next))) {
        size_t j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j]))) ++j;
        std::string word = rtf.substr(i + 1, j - i - 1);
        size_t k = j;
        if (k < rtf.size() && rtf[k] == '-') ++k;
        size_t value = 0;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) {
          value = std::min<size_t>(value * 10 + static_cast<size_t>(rtf[k++] - '0'), rtf.size());
        }
        if (k < rtf.size() && rtf[k] == ' ') ++k;
        if (word == "bin") k += static_cast<size_t>(value);
        i = k - 1;
        continue;
      }
      ++i;  // a control symbol, escaped braces included
      continue;
    }
    if (c == '{') ++depth;
    if (c == '}' && --depth < 0) {
      if (why != nullptr) *why = "a \"}\" closes no group at " + std::to_string(i);
      return false;
    }
  }
  if (depth != 0 && why != nullptr) *why = std::to_string(depth) + " group(s) left open";
  return depth == 0;
}

// cp1251 hex escapes of UTF-8 text, as the writer writes Russian words.
inline std::string R(const std::string& utf8) {
  std::u16string wide = vesk::harness::Utf16(utf8);
  std::string out;
  for (char16_t u : wide) {
    if (u < 0x80) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    char byte = 0;
    platform::WideCharToMultiByte(1251, 0, &u, 1, &byte, 1);
    static const char kHex[] = "0123456789abcdef";
    uint8_t b = static_cast<uint8_t>(byte);
    out += "\\'";
    out.push_back(kHex[b >> 4]);
    out.push_back(kHex[b & 0xF]);
  }
  return out;
}

// Translates `document` (bytes; a zero is appended) with `core` as a memory
// job of clipboard format `format`. Returns the job's result code; `text`
// gets the output up to its zero, or nothing when the job failed. Every
// block is freed.
inline int32_t TranslateDocument(vesk::harness::LoadedCore& core, uint32_t format,
                                 const std::string& document, std::string* text) {
  text->clear();
  platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, document.size() + 1);
  auto* bytes = static_cast<char*>(platform::GlobalLock(input));
  std::memcpy(bytes, document.data(), document.size());
  bytes[document.size()] = 0;
  platform::GlobalUnlock(input);
  platform::HGLOBAL output = nullptr;
  int32_t result = core.translate_mem()(static_cast<int32_t>(format), input, &output);
  platform::GlobalFree(input);
  if (output == nullptr) return result;
  if (result == 0) {
    const auto* out = static_cast<const char*>(platform::GlobalLock(output));
    size_t size = platform::GlobalSize(output);
    size_t n = 0;
    while (n < size && out[n] != 0) ++n;
    text->assign(out, n);
    platform::GlobalUnlock(output);
  }
  platform::GlobalFree(output);
  return result;
}

}  // namespace vesk::rtf_testing

#endif  // CORE_FORMATS_RTF_TEST_SUPPORT_H_
