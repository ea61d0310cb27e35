#include "core/frame/io/carried_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(CommandWordsTest, OptionNamesAndIdentifiersAreFoundWhole) {
  struct Case {
    const char* run;
    size_t length;
  } cases[] = {
      // Option names, with their value after "=".
      {"-r", 2},
      {"--exclude-dir", 13},
      {"--files-with-matches", 20},
      {"--exclude-dir=GLOB", 18},
      {"--color=auto", 12},
      {"-r,--recursive", 2},
      {"--all'", 5},
      {"--null-data", 11},
      {"-e-", 2},
      {"--with_underscore", 17},
      // Identifiers.
      {"GREP_COLOR", 10},
      {"foo_bar", 7},
      {"_init", 5},
      {"GREP_COLORS='mt=01;31'", 22},
      {"BLOCK_SIZE=human-readable", 25},
      {"GREP_COLOR=", 10},
      {"foo_bar.c", 9},
      {"foo_bar.", 7},
      {"my-var_x", 8},
      // Ranges of a bracket expression.
      {"a-z", 3},
      {"0-9A-Za-z", 9},
      {"a-z,", 3},
      // Words of the text, numbers and marks.
      {"z-a", 0},
      {"a-zed", 0},
      {"x-ray", 0},
      {"a-Z", 0},
      {"", 0},
      {"-", 0},
      {"--", 0},
      {"---", 0},
      {"-5", 0},
      {"--2", 0},
      {"-=", 0},
      {"--=x", 0},
      {"word", 0},
      {"well-known", 0},
      {"1_000", 0},
      {"___", 0},
      {"e.g.", 0},
      {"UTF-8", 0},
      {"foo_", 4},
      {"\xD1\xEB\xEE\xE2\xEE_x", 0},  // a cp1251 word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    EXPECT_EQ(CommandWordLength(c.run), c.length);
  }
}

TEST(CommandWordsTest, StartsAfterBlanksBracketsAndJoiningMarks) {
  for (char32_t c : {U' ', U'\t', U'\n', U'(', U'[', U'{', U'<', U'"', U'\'', U'`', U'/', U',',
                     U'|', U'=', U'$', U'\u2018', U'\u201C', U'\u00AB'}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_TRUE(MayStartCommandWord(c));
  }
  for (char32_t c : {U'a', U'Z', U'0', U'-', U'_', U'.', U'\u0436'}) {
    SCOPED_TRACE(static_cast<uint32_t>(c));
    EXPECT_FALSE(MayStartCommandWord(c));
  }
}

}  // namespace
}  // namespace vesk
