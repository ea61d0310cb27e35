// Sentences through the core's exports that exercise the phrase rules run
// before the homonym elimination: "thank" and its reason, multiword
// readings, gerunds with the placeholder words they insert, and the month
// tests of "may" and "march". The library is loaded from the program folder
// and a context is opened on the starter dictionary, as the engine server
// does.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"
#include "platform/global_memory.h"

namespace {

class PreResolutionSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open(), 0);
    blocks_before_ = platform::GlobalBlockCount();
  }
  void TearDown() override { EXPECT_EQ(platform::GlobalBlockCount(), blocks_before_); }

  std::string Translate(const std::string& english) { return core_.TranslateText(english); }

  vesk::harness::LoadedCore core_;
  size_t blocks_before_ = 0;
};

struct SentenceCase {
  const char* english;
  const char* russian;
};

TEST_F(PreResolutionSentencesTest, ThankMultiwordAndDates) {
  // The starter data writes ё as е.
  const SentenceCase cases[] = {
      {"Thanks!", "Спасибо!"},
      {"Thank you for your help.", "Спасибо за вашу помощь."},
      {"We thank you.", "Мы благодарим вас."},
      {"He looked after the child.", "Он присматривал за ребёнком."},
      {"He came on 5 March.", "Он приходил 5 марта."},
      {"He came on March 5.", "Он приходил 5 марта."},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.english);
    EXPECT_EQ(Translate(c.english), c.russian);
  }
}

TEST_F(PreResolutionSentencesTest, SentencesThatOnceFailedTranslate) {
  // A month test that looked before the first word, and neighbours of the
  // placeholder words that the gerund rules insert.
  const char* sentences[] = {"May I come in?", "He paid for evening classes.",
                             "He asked for something new.", "Thank you for coming."};
  for (const char* english : sentences) {
    SCOPED_TRACE(english);
    std::string russian = Translate(english);
    EXPECT_NE(russian.substr(0, 1), "<") << russian;
    EXPECT_EQ(russian.find("  "), std::string::npos) << russian;
  }
  EXPECT_EQ(Translate("May I come in?").rfind("Я ", 0), 0u);
}

TEST_F(PreResolutionSentencesTest, ThankYouForComingNamesThePerson) {
  std::string russian = Translate("Thank you for coming.");
  EXPECT_EQ(russian.rfind("Спасибо за то, что вы ", 0), 0u) << russian;
}

}  // namespace
