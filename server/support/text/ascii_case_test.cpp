/*
 * Checks the folding at its edges: letters against their neighbours in the code table, accented
 * and Cyrillic letters, embedded zeros and counts beyond a text's end.
 */
#include "server/support/text/ascii_case.h"

#include <string>

#include "gtest/gtest.h"

namespace maravel {
namespace {

TEST(AsciiCaseTest, Comparisons) {
  EXPECT_TRUE(EqualsNoCase("Hello", "hELLO"));
  EXPECT_FALSE(EqualsNoCase("Hello", "Hell"));
  EXPECT_FALSE(EqualsNoCase("Caf\xE9", "CAF\xC9"));  // only A-Z fold
  // The explicit length 4 keeps the zero inside the strings; x and y after it are not compared.
  EXPECT_TRUE(EqualsNoCase(std::string("ab\0x", 4), std::string("AB\0y", 4)));
  // '{' is '[' plus 32, the same distance as between the letter cases, yet neither is a letter.
  EXPECT_FALSE(EqualsNoCase("[", "{"));
  EXPECT_TRUE(EqualsNoCaseW(u"RegServer", u"regserver"));
  EXPECT_FALSE(EqualsNoCaseW(u"k\u00E4se", u"K\u00C4SE"));
  EXPECT_TRUE(EqualsNoCaseN("abcdef", "ABCxyz", 3));
  EXPECT_FALSE(EqualsNoCaseN("abcdef", "ABCxyz", 4));
  EXPECT_TRUE(EqualsNoCaseN("ab", "AB", 10));
  EXPECT_FALSE(EqualsNoCaseN("ab", "ABC", 10));
  EXPECT_TRUE(EqualsNoCaseN("", "x", 0));
  // The first four units match after folding; the differing fifth, 'L' against 'x', is not
  // reached.
  EXPECT_TRUE(EqualsNoCaseNW(u"UDs_Legal", u"uds_x", 4));
  EXPECT_FALSE(EqualsNoCaseNW(u"\u0416a", u"\u0436a", 2));
}

TEST(AsciiCaseTest, Prefixes) {
  EXPECT_TRUE(StartsWith("UDs_Legal", "UDs_"));
  EXPECT_FALSE(StartsWith("uds_Legal", "UDs_"));
  EXPECT_TRUE(StartsWithNoCase("uds_Legal", "UDs_"));
  EXPECT_FALSE(StartsWith("UD", "UDs_"));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_TRUE(StartsWithNoCase("", ""));
  EXPECT_FALSE(StartsWithNoCase("", "a"));
}

TEST(AsciiCaseTest, LowerCasing) {
  std::u16string wide = u"\u00C4AB\u0416Z[";
  LowerCaseInPlace(wide);
  EXPECT_EQ(wide, u"\u00C4ab\u0416z[");
  std::string narrow = "HeLLo \xC9@Z";
  LowerCaseNarrowInPlace(narrow);
  EXPECT_EQ(narrow, "hello \xC9@z");
}

}  // namespace
}  // namespace maravel
