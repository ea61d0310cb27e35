#include "core/frame/io/carried_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

TEST(CarriedTokensTest, OptionNamesAndIdentifiersAreFoundWhole) {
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

TEST(CarriedTokensTest, StartsAfterBlanksBracketsAndJoiningMarks) {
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

// The token at the start of `text` (widened from ASCII or UTF-8) at a
// word's start, as its text.
std::string TokenAt(const std::string& text) {
  std::u16string wide;
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<uint8_t>(text[i]);
    if (c >= 0xC0 && i + 1 < text.size()) {  // two-byte UTF-8 (Cyrillic)
      wide.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (static_cast<uint8_t>(text[++i]) & 0x3F)));
    } else {
      wide.push_back(c);
    }
  }
  size_t length = CarriedTokenLength(wide, true);
  std::string token;
  for (size_t i = 0; i < length; ++i) token.push_back(static_cast<char>(wide[i] < 0x80 ? wide[i] : '?'));
  return token;
}

TEST(CarriedTokensTest, TokensThatAreNoWordsAreFoundWholeAndWordsAreNot) {
  const struct {
    const char* text;  // from the token on, the rest of the line after it
    const char* token;
  } cases[] = {
      // URLs, addresses and paths, without the sentence's punctuation.
      {"https://www.gnu.org/licenses/. Then", "https://www.gnu.org/licenses/"},
      {"peter@example.com, today", "peter@example.com"},
      {"/etc/passwd.", "/etc/passwd"},
      // Windows paths, their blanks included while a backslash follows.
      {"C:\\Program Files\\Garden Tools\\bin today.", "C:\\Program Files\\Garden Tools\\bin"},
      {"C:\\Windows\\system32.", "C:\\Windows\\system32"},
      {"\\\\server\\share now", "\\\\server\\share"},
      // Numbers with separators, signs and currency; no plain decimal.
      {"1,200,000 dollars", "1,200,000"},
      {"$1,250.75.", "$1,250.75"},
      {"10:45, then", "10:45"},
      {"3:2 now", "3:2"},
      {"192.168.0.1:8080 now", "192.168.0.1:8080"},
      {"2.6.1 is out", "2.6.1"},
      {"-1,500 degrees", "-1,500"},
      {"3.5 million", ""},
      {"1,5 litres", ""},
      {"2024 was", ""},
      {"12.5% more", ""},
      // Encoded blocks and armour lines.
      {"QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz== end", "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVo0MTIz=="},
      {"9f86d081884c7d659a2feaa0c55ad015.", "9f86d081884c7d659a2feaa0c55ad015"},
      {"-----BEGIN PGP SIGNATURE-----", "-----BEGIN PGP SIGNATURE-----"},
      {"-----END PGP PUBLIC KEY BLOCK----- x", "-----END PGP PUBLIC KEY BLOCK-----"},
      {"Supercalifragilisticexpialidocious is long", ""},
      {"deadbeefcafe", ""},
      {"----- a rule", ""},
      // Runs of symbols; a sentence's punctuation alone is none.
      {"*/=>@| here", "*/=>@|"},
      {"-> next", "->"},
      {"... and", ""},
      {"-- and", ""},
      {"'/srv/garden' now", ""},  // an opening apostrophe, then a path
      // Options with a value in brackets or in the other alphabet.
      {"--sparse-version=MAJOR[.MINOR] is", "--sparse-version=MAJOR[.MINOR]"},
      {"--set-field=name[[:]=text][,name[[:]=text]]... and", "--set-field=name[[:]=text][,name[[:]=text]]"},
      {"(--opt=a[b]) x", ""},
      {"--pager=\xD0\xBF\xD0\xB5 now", "--pager=??"},
      // Words of the text.
      {"and/or", ""},
      {"word", ""},
      {"well-known", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TokenAt(c.text), c.token);
  }
}

TEST(CarriedTokensTest, CarriedWordsAndNumbersAreToldAndNeverCut) {
  const std::string url = "\x7F" "0068" "\x7F" "0074";  // "ht" carried
  EXPECT_TRUE(IsCarriedWord(url));
  EXPECT_FALSE(IsCarriedWord(""));
  EXPECT_FALSE(IsCarriedWord("ab"));
  EXPECT_FALSE(IsCarriedWord(url + "a"));
  auto carried = [](std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
      out += '\x7F';
      for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(static_cast<uint8_t>(c) >> shift) & 0xF];
    }
    return out;
  };
  EXPECT_TRUE(IsCarriedNumber(carried("1,200,000")));
  EXPECT_TRUE(IsCarriedNumber(carried("10:45")));
  EXPECT_TRUE(IsCarriedNumber(carried("$1,250.75")));
  EXPECT_FALSE(IsCarriedNumber(carried("192.168.0.1:8080")));
  EXPECT_FALSE(IsCarriedNumber(carried("2.6.1")));
  EXPECT_FALSE(IsCarriedNumber(carried("GREP_COLOR")));
  // A field ends before a carried character it would cut.
  const std::string text = "ab" + carried("xyz");
  EXPECT_EQ(CarriedSafeCut(text, 9), 7u);
  EXPECT_EQ(CarriedSafeCut(text, 7), 7u);
  EXPECT_EQ(CarriedSafeCut(text, 3), 2u);
  EXPECT_EQ(CarriedSafeCut(text, 100), text.size());
}

}  // namespace
}  // namespace vesk
