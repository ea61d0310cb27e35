// A user entry written through the engine's dictionary operations, into a
// dictionary the dictionary server keeps, changes what the core makes of a
// sentence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"
#include "platform/module.h"
#include "server/support/codepages/text_conversion.h"
#include "server/userdict/testdata/dictionary_environment.h"
#include "server/userdict/user_dictionaries.h"

namespace maravel {
namespace {

// Loads the core's DLL at run time and calls it through three exported functions. SetUp has to
// succeed before Translate is used, because the function pointers stay null until it has resolved
// them.
class UserEntryTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = platform::LoadLibrary(std::string(VESK_BIN_DIR) + "\\vesk.dll");
    ASSERT_NE(module_, nullptr) << "the core is not built beside the tests";
    init_ = reinterpret_cast<VeskInitContextFn>(platform::GetProcAddress(module_, "InitContext"));
    close_ = reinterpret_cast<VeskCloseContextFn>(platform::GetProcAddress(module_, "CloseContext"));
    translate_ =
        reinterpret_cast<VeskTranslateMemFn>(platform::GetProcAddress(module_, "TranslateMem"));
    ASSERT_NE(init_, nullptr);
    ASSERT_NE(close_, nullptr);
    ASSERT_NE(translate_, nullptr);
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after a fatal failure in SetUp, so the module may still be
    // null here.
    if (module_ != nullptr) platform::FreeLibrary(module_);
  }

  // The core's translation of `text` with the dictionaries of `prefixes`
  // (each ending in "_"), as the engine opens them.
  std::u16string Translate(const std::vector<std::string>& prefixes, const std::u16string& text) {
    std::string list;
    // Each prefix brings its own terminating zero and two more close the list: {"a_", "b_"}
    // becomes a_, zero, b_, zero, zero, zero.
    for (const std::string& prefix : prefixes) list += prefix + '\0';
    list += std::string(2, '\0');
    EXPECT_EQ(init_(0, list.data(), 0, 0, 0, 0, nullptr, 1), 0);
    // The block is zeroed and two bytes longer than the text, so the copied units end in a zero
    // unit that nobody has to write.
    platform::HGLOBAL input = platform::GlobalAlloc(platform::kGHnd, 2 * text.size() + 2);
    std::memcpy(platform::GlobalLock(input), text.data(), 2 * text.size());
    platform::GlobalUnlock(input);
    platform::HGLOBAL output = nullptr;
    EXPECT_EQ(translate_(13, input, &output), 0);
    platform::GlobalFree(input);
    std::u16string translation;
    if (output != nullptr) {
      const auto* units = static_cast<const char16_t*>(platform::GlobalLock(output));
      // GlobalSize may report more than was asked for, so it serves only as an upper bound and the
      // text ends at the first zero unit.
      const size_t count = platform::GlobalSize(output) / 2;
      for (size_t i = 0; i < count && units[i] != 0; ++i) translation.push_back(units[i]);
      platform::GlobalUnlock(output);
      platform::GlobalFree(output);
    }
    // The context lasts for one call. The next Translate opens its own list anew and so can pick
    // up a dictionary written in between.
    close_();
    return translation;
  }

  DictionaryEnvironment environment_;
  platform::ModuleHandle module_ = nullptr;
  VeskInitContextFn init_ = nullptr;
  VeskCloseContextFn close_ = nullptr;
  VeskTranslateMemFn translate_ = nullptr;
};

TEST_F(UserEntryTranslationTest, UserEntryChangesTheTranslation) {
  const std::string general = std::string(VESK_BIN_DIR) + "/DIC/gen_";
  // This prefix has to lead to the dictionary that is created below under the name "Home"; the
  // core adds the rest of the file name.
  const std::string user = "C:\\Eng\\User Dictionaries\\Home_";
  const std::u16string sentence = u"The lamp is new.";

  const std::u16string before = Translate({general}, sentence);
  ASSERT_FALSE(before.empty());
  // The stem must be absent at first, or finding it after the entry is written would prove
  // nothing.
  EXPECT_EQ(before.find(u"люстр"), std::u16string::npos) << WideToNarrow(before, 65001);

  DictionaryScope scope;
  scope.support = {true, true, false};
  CreateUserDictionary(u"Home", scope);
  ReplaceEntry(u"",
               EntryText({{EntryField::kSource, u"lamp"},
                          {EntryField::kTranslation, u"люстр"},
                          {EntryField::kPos, u"Noun"},
                          {EntryField::kGender, u"Feminine"},
                          {EntryField::kInflectionPattern, u"лампа"},
                          {EntryField::kSpecialInflections, u"люстры"},
                          {EntryField::kDictionary, u"Home"}}),
               scope);

  const std::u16string after = Translate({user, general}, sentence);
  // The entry's word, inflected by its pattern (capitalised at the start),
  // with the adjective agreeing with its feminine gender.
  EXPECT_NE(after.find(u"Люстра новая."), std::u16string::npos) << WideToNarrow(after, 65001);
  EXPECT_NE(after, before);
}

}  // namespace
}  // namespace maravel
