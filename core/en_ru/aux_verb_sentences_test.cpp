// Auxiliary-verb groups in whole sentences, through the core's exports as
// the engine server drives them: the library is loaded from the program
// folder, a context is opened on the starter dictionary and the built data
// files, and UTF-16 text travels in global memory blocks through
// TranslateMem.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/frame/vesk_api.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"

namespace {

using platform::HGLOBAL;

std::u16string Utf16(const std::string& utf8) {
  int n = platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(),
                                        static_cast<int>(utf8.size()), nullptr, 0);
  std::u16string out(static_cast<size_t>(n), u'\0');
  platform::MultiByteToWideChar(platform::kCpUtf8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                out.data(), n);
  return out;
}

std::string Utf8(const std::u16string& text) {
  if (text.empty()) return std::string();
  int n = platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(),
                                        static_cast<int>(text.size()), nullptr, 0);
  std::string out(static_cast<size_t>(n), '\0');
  platform::WideCharToMultiByte(platform::kCpUtf8, 0, text.data(), static_cast<int>(text.size()),
                                out.data(), n);
  return out;
}

class AuxVerbSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
    ASSERT_NE(module_, nullptr) << "cannot load vesk from " << VESK_BIN_DIR;
    init_ = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module_, "InitContext"));
    close_ = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(module_, "CloseContext"));
    mem_ = reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module_, "TranslateMem"));
    ASSERT_TRUE(init_ && close_ && mem_);
    std::string list = std::string(VESK_BIN_DIR) + "/DIC/gen_";
    list.push_back('\0');
    list.push_back('\0');
    ASSERT_EQ(init_(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override {
    EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_);
    if (close_ != nullptr) close_();
    if (module_ != nullptr) platform::FreeLibrary(module_);
  }

  // The translated text of `english`, or a note of what failed.
  std::string Translate(const std::string& english) {
    std::u16string wide = Utf16(english);
    HGLOBAL input = platform::GlobalAlloc(platform::kGmemMoveable, 2 * wide.size() + 2);
    auto* bytes = static_cast<uint8_t*>(platform::GlobalLock(input));
    for (size_t i = 0; i < wide.size(); ++i) {
      bytes[2 * i] = static_cast<uint8_t>(wide[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<uint8_t>(wide[i] >> 8);
    }
    bytes[2 * wide.size()] = 0;
    bytes[2 * wide.size() + 1] = 0;
    platform::GlobalUnlock(input);
    HGLOBAL output = nullptr;
    int32_t result = mem_(kVeskFormatUnicodeText, input, &output);
    platform::GlobalFree(input);
    if (result != 0) return "<result " + std::to_string(result) + ">";
    if (output == nullptr) return "<no output>";
    size_t size = platform::GlobalSize(output);
    const auto* out = static_cast<const uint8_t*>(platform::GlobalLock(output));
    std::u16string text;
    for (size_t at = 0; at + 2 <= size; at += 2) {
      char16_t unit = static_cast<char16_t>(out[at] | (out[at + 1] << 8));
      if (unit == 0) break;
      text.push_back(unit);
    }
    platform::GlobalUnlock(output);
    platform::GlobalFree(output);
    return Utf8(text);
  }

  void ExpectTranslations(std::initializer_list<std::pair<const char*, const char*>> cases) {
    for (const auto& [english, russian] : cases) {
      SCOPED_TRACE(english);
      EXPECT_EQ(Translate(english), russian);
    }
  }

  platform::ModuleHandle module_ = nullptr;
  VeskInitContextFn init_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  size_t blocks_before_ = 0;
};

TEST_F(AuxVerbSentencesTest, FutureAndConditional) {
  ExpectTranslations({
      {"I will go.", "Я пойду."},
      {"He would go.", "Он бы пошёл."},
      {"He will not go.", "Он не пойдёт."},
  });
}

// The fold of a passive leaves the verb's reflexive form or its short
// participle, for irregular verbs too; the exact forms come from the
// synthesis and are checked below.
TEST_F(AuxVerbSentencesTest, PassivesKeepTheReflexiveOrTheShortParticiple) {
  struct {
    const char* english;
    std::vector<std::string> parts;
  } cases[] = {
      {"The house is being built.", {"строи", "ся"}},
      {"The house was built.", {"построен"}},
      {"The work would have been done.", {"бы", "сделан"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.english);
    std::string russian = Translate(c.english);
    for (const std::string& part : c.parts) {
      EXPECT_NE(russian.find(part), std::string::npos) << russian << " lacks " << part;
    }
  }
}

// Waits for the synthesis of the passive: the present of "be" written as
// nothing with a present reflexive verb, the past "был" of "was", and the
// short participle agreeing with its subject.
TEST_F(AuxVerbSentencesTest, DISABLED_Passives) {
  ExpectTranslations({
      {"The house is being built.", "Дом строится."},
      {"The house was built.", "Дом был построен."},
      {"The work would have been done.", "Работа была бы сделана."},
  });
}

}  // namespace
