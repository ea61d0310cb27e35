// Test support of the HTML format: pages through the core's exports with
// the registered "HTML Format", and the checks every output must pass
// (valid UTF-8, the input's tags in the input's order).
#ifndef CORE_FORMATS_HTML_TEST_SUPPORT_H_
#define CORE_FORMATS_HTML_TEST_SUPPORT_H_

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/formats/html_charset.h"
#include "core/frame/testing/loaded_core.h"
#include "platform/clipboard.h"
#include "platform/global_memory.h"

namespace vesk::html_testing {

inline int32_t HtmlFormat() {
  return static_cast<int32_t>(platform::RegisterClipboardFormat("HTML Format"));
}

// A new movable block holding `bytes` and a zero byte.
inline platform::HGLOBAL ByteBlock(const std::string& bytes) {
  platform::HGLOBAL block = platform::GlobalAlloc(platform::kGmemMoveable, bytes.size() + 1);
  auto* p = static_cast<char*>(platform::GlobalLock(block));
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = '\0';
  platform::GlobalUnlock(block);
  return block;
}

// The bytes of `block` up to its first zero byte.
inline std::string BlockText(platform::HGLOBAL block) {
  size_t size = platform::GlobalSize(block);
  const auto* p = static_cast<const char*>(platform::GlobalLock(block));
  size_t n = 0;
  while (n < size && p[n] != '\0') ++n;
  std::string text(p, n);
  platform::GlobalUnlock(block);
  return text;
}

// Translates `page` as a memory job; the result code and the output.
inline int32_t TranslatePage(harness::LoadedCore& core, const std::string& page, std::string* out) {
  platform::HGLOBAL input = ByteBlock(page);
  platform::HGLOBAL output = nullptr;
  int32_t result = core.translate_mem()(HtmlFormat(), input, &output);
  platform::GlobalFree(input);
  if (output != nullptr) {
    *out = BlockText(output);
    platform::GlobalFree(output);
  }
  return result;
}

inline bool IsValidUtf8(const std::string& text) {
  Utf8Validator validator;
  validator.Feed(text);
  return validator.Complete();
}

// The tags of a page in order, names in lower case ("p", "/p", "!--"),
// without META elements; the contents of SCRIPT and STYLE are skipped.
inline std::vector<std::string> TagSequence(const std::string& page) {
  std::vector<std::string> tags;
  size_t at = 0;
  auto lower = [](std::string s) {
    for (char& c : s) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return s;
  };
  while ((at = page.find('<', at)) != std::string::npos) {
    if (page.compare(at, 4, "<!--") == 0) {
      tags.push_back("!--");
      size_t end = page.find("-->", at + 4);
      at = end == std::string::npos ? page.size() : end + 3;
      continue;
    }
    size_t p = at + 1;
    std::string name;
    if (p < page.size() && page[p] == '/') name.push_back(page[p++]);
    while (p < page.size() && (std::isalnum(static_cast<unsigned char>(page[p])) || page[p] == '!' ||
                               page[p] == '?' || page[p] == ':' || page[p] == '-')) {
      name.push_back(page[p++]);
    }
    if (name.empty() || name == "/") {
      at = p;
      continue;
    }
    name = lower(name);
    size_t end = page.find('>', p);
    at = end == std::string::npos ? page.size() : end + 1;
    if (name != "meta") tags.push_back(name);
    if (name == "script" || name == "style") {
      size_t close = lower(page).find("</" + name, at);
      at = close == std::string::npos ? page.size() : close;
    }
  }
  return tags;
}

// Every output: valid UTF-8 with the input's tags.
inline void ExpectSoundOutput(const std::string& input, const std::string& output) {
  EXPECT_TRUE(IsValidUtf8(output)) << output;
  EXPECT_EQ(TagSequence(output), TagSequence(input)) << output;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vesk::html_testing

#endif  // CORE_FORMATS_HTML_TEST_SUPPORT_H_
