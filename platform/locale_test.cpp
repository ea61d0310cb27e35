/*
 * Checks the name parser against a table of names, and the environment lookup against the real
 * variables of the test process. The environment tests share a fixture that clears the three
 * locale variables first and restores them afterwards, along with the override, so results depend
 * neither on the machine's settings nor on the test before.
 */
#include "platform/locale.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "gtest/gtest.h"

namespace platform {
namespace {

TEST(LocaleTest, PosixNamesGiveTheirLocale) {
  const struct {
    const char* name;
    LCID lcid;
  } cases[] = {
      {"de_DE.UTF-8", 0x0407}, {"de_CH", 0x0807},     {"de_AT.ISO-8859-1", 0x0C07},
      {"pt_BR", 0x0416},       {"pt_PT", 0x0816},     {"zh_CN.GB18030", 0x0804},
      {"zh_TW.Big5", 0x0404},  {"zh", 0x0804},        {"fr", 0x040C},
      {"fr_CA", 0x0C0C},       {"en_GB.UTF-8", 0x0809}, {"en_US", 0x0409},
      {"es_ES", 0x0C0A},       {"es_MX", 0x080A},     {"it_IT@euro", 0x0410},
      {"nl_BE", 0x0813},       {"ru_RU.KOI8-R", 0x0419}, {"ja_JP.eucJP", 0x0411},
      {"uk_UA", 0x0422},       {"de_XX", 0x0407},  // unknown region: the default
      {"C", kLocaleEnglishUs}, {"POSIX", kLocaleEnglishUs}, {"C.UTF-8", kLocaleEnglishUs},
      {"", kLocaleEnglishUs},  {"xx_YY", kLocaleEnglishUs}, {"deutsch", kLocaleEnglishUs},
  };
  for (const auto& c : cases) {
    // Names the failing row, since the rows share one EXPECT line.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocaleFromPosixName(c.name), c.lcid);
  }
  EXPECT_EQ(LocaleFromPosixName(nullptr), kLocaleEnglishUs);
}

// Puts the locale variables back as they were.
class EnvironmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // "\x01" marks a variable that was not set, so that TearDown can tell it from one set to an
      // empty string.
      saved_.push_back(value == nullptr ? std::string("\x01") : std::string(value));
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i] == "\x01") {
        unsetenv(kNames[i]);
      } else {
        setenv(kNames[i], saved_[i].c_str(), 1);
      }
    }
    // The override is process-wide and would otherwise reach later tests.
    SetUserDefaultLCID(0);
  }
  // saved_[i] belongs to kNames[i], so both loops must walk this array in the same order.
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::vector<std::string> saved_;
};

TEST_F(EnvironmentTest, UserLocaleComesFromTheEnvironment) {
  EXPECT_EQ(GetUserDefaultLCID(), kLocaleEnglishUs);  // nothing set
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(GetUserDefaultLCID(), 0x040Cu);
  // The weaker variables stay set at each step, so the answer changes only if the stronger one
  // wins.
  setenv("LC_MESSAGES", "it_IT", 1);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0410u);
  setenv("LC_ALL", "de_DE", 1);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0407u);
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(GetUserDefaultLCID(), 0x0410u);
}

TEST_F(EnvironmentTest, TestsCanFixTheUserLocale) {
  setenv("LANG", "fr_FR", 1);
  SetUserDefaultLCID(0x0411);
  EXPECT_EQ(GetUserDefaultLCID(), 0x0411u);
  EXPECT_EQ(PrimaryLangId(GetUserDefaultLCID()), kLangJapanese);
  SetUserDefaultLCID(0);
  EXPECT_EQ(GetUserDefaultLCID(), 0x040Cu);
}

}  // namespace
}  // namespace platform
