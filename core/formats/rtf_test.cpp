// The RTF reader and writer through TranslateMem, on the formats' fixture
// dictionary. Every output is checked for balanced braces.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "core/frame/vesk_api.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"

namespace vesk {
namespace {

using harness::LoadedCore;

// Whether the RTF's braces balance: escaped braces, hex escapes and "\bin"
// data do not count, and the depth never falls below zero.
bool BracesBalance(const std::string& rtf, std::string* why = nullptr) {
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
        long value = 0;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k]))) value = value * 10 + (rtf[k++] - '0');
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
std::string R(const std::string& utf8) {
  std::u16string wide = harness::Utf16(utf8);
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

class RtfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    rtf_format_ = platform::RegisterClipboardFormat("Rich Text Format");
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  int32_t Open(int32_t options = 0, uint8_t alternatives = 0) {
    return core_.Open("testdata/formats/rtf_", 0, alternatives, options);
  }

  // Translates `rtf` (bytes; a zero is appended) as a memory job; the
  // output up to its zero, or "<result N>".
  std::string Translate(const std::string& rtf) {
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, rtf.size() + 1);
    auto* bytes = static_cast<char*>(platform::GlobalLock(input));
    std::memcpy(bytes, rtf.data(), rtf.size());
    bytes[rtf.size()] = 0;
    platform::GlobalUnlock(input);
    platform::HGLOBAL output = nullptr;
    int32_t result = core_.translate_mem()(static_cast<int32_t>(rtf_format_), input, &output);
    platform::GlobalFree(input);
    if (result != 0) {
      if (output != nullptr) platform::GlobalFree(output);
      return "<result " + std::to_string(result) + ">";
    }
    std::string text;
    if (output != nullptr) {
      const auto* out = static_cast<const char*>(platform::GlobalLock(output));
      size_t size = platform::GlobalSize(output);
      size_t n = 0;
      while (n < size && out[n] != 0) ++n;
      text.assign(out, n);
      platform::GlobalUnlock(output);
      platform::GlobalFree(output);
    }
    std::string why;
    EXPECT_TRUE(BracesBalance(text, &why)) << why << " in: " << text;
    return text;
  }

  LoadedCore core_;
  uint32_t rtf_format_ = 0;
  size_t blocks_before_ = 0;
};

TEST_F(RtfTest, Smoke) {
  ASSERT_EQ(Open(), 0);
  std::string out = Translate("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n\\pard\\plain The cat is here.\\par\n}");
  std::cout << out << "\n";
}

}  // namespace
}  // namespace vesk
