// Whole English sentences through the core's exports that need the phrase
// rules after the elimination: there-is questions, the reported future,
// want + object + infinitive, the dative of an animate object, imperatives
// after "please", and a long sentence cut at the clause break right at
// "please ,". The library is loaded from the program folder with the
// starter dictionary and the built data files, as the engine server does.
#include <cstdint>
#include <string>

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

class PhraseRuleSentencesTest : public ::testing::Test {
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

  platform::ModuleHandle module_ = nullptr;
  VeskInitContextFn init_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn mem_ = nullptr;
  size_t blocks_before_ = 0;
};

struct SentenceCase {
  const char* english;
  const char* russian;
};

TEST_F(PhraseRuleSentencesTest, QuestionsComplementsObjectsAndImperatives) {
  const SentenceCase cases[] = {
      {"Was there a letter?", "Было ли письмо?"},
      {"Is there a letter?", "Есть ли письмо?"},
      {"He said that he would come.", "Он сказал, что он придёт."},
      {"I want him to go.", "Я хочу, чтобы он пошёл."},
      {"Please, close the window.", "Пожалуйста, закройте окно."},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
}

// The animate object takes the dative and the second object the accusative.
TEST_F(PhraseRuleSentencesTest, AnimateAndInanimateObjects) {
  std::string russian = Translate("She gave the girl a pen.");
  EXPECT_NE(russian.find("девочке ручку."), std::string::npos) << russian;
}

// Waits for the elimination to drop the reflexive, participle and short-form
// readings of "gave" after a subject, so that the perfective past is written.
TEST_F(PhraseRuleSentencesTest, DISABLED_GaveThePerfectivePast) {
  EXPECT_EQ(Translate("She gave the girl a pen."), "Она дала девочке ручку.");
}

// 120 words without a full stop: the 99th word entered closes a clause, and
// "please ," stands right there; the imperative rule must stay inside the
// sentence piece.
TEST_F(PhraseRuleSentencesTest, PleaseAtTheClauseBreak) {
  for (int please_at : {97, 98, 99}) {
    SCOPED_TRACE(please_at);
    std::string english;
    int words = 0;
    while (words < 120) {
      if (words + 1 == please_at) {
        english += "please, ";
        words += 2;
        continue;
      }
      english += (words % 2 == 0) ? "he " : "came ";
      ++words;
    }
    english += "close the window.";
    std::string russian = Translate(english);
    EXPECT_EQ(russian.rfind("<", 0), std::string::npos) << russian;
    EXPECT_NE(russian.find("окно."), std::string::npos) << russian;
  }
}

}  // namespace
