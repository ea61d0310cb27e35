/*
 * Runs tables of texts through both conversions and compares the answer as well as the out value,
 * which holds the number on success and the bad position on failure.
 */
#include "core/frame/io/number_text.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(StrToLongTest, Cases) {
  struct Case {
    const char* text;
    bool ok;
    int32_t out;  // the value, or the bad position
  };
  // " 1 2" stops at the blank inside, index 2, and so reports 3. Both texts that are too large
  // fail at their tenth digit, however many follow.
  const Case cases[] = {
      {"12  ", true, 12},        {"1x", false, 2},          {"-45", true, -45},
      {"+7", true, 7},           {"  8", true, 8},           {"", false, 1},
      {"-", false, 2},           {" 1 2", false, 3},         {"2147483647", true, 2147483647},
      {"-2147483648", true, INT32_MIN},                      {"2147483648", false, 10},
      {"99999999999", false, 10}, {"12.5", false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -999, so an out value that was never set shows up.
    int32_t out = -999;
    EXPECT_EQ(StrToLong(c.text, &out), c.ok);
    EXPECT_EQ(out, c.out);
  }
}

TEST(IsIntegerTest, SignedWholeNumbersWithinRangeOnly) {
  EXPECT_TRUE(IsInteger("-45"));
  EXPECT_TRUE(IsInteger(" 8 "));
  EXPECT_FALSE(IsInteger(""));
  EXPECT_FALSE(IsInteger("12.5"));
  EXPECT_FALSE(IsInteger("2147483648"));
}

TEST(StrToRealTest, Cases) {
  struct Case {
    const char* text;
    bool ok;
    long double out;
  };
  // "1e" ends where an exponent digit is due, at 3; "1e99999" is well formed but too large, so it
  // reports 1.
  const Case cases[] = {
      {"1.5", true, 1.5L},     {"-2.25 ", true, -2.25L}, {"3e2", true, 300.0L},
      {"+4.5E-1", true, 0.45L}, {".5", true, 0.5L},       {"7.", true, 7.0L},
      {"1,5", false, 2},       {"e5", false, 1},         {"1e", false, 3},
      {"", false, 1},          {"1e99999", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long double out = -999;
    EXPECT_EQ(StrToReal(c.text, &out), c.ok);
    EXPECT_DOUBLE_EQ(static_cast<double>(out), static_cast<double>(c.out));
  }
}

}  // namespace
}  // namespace vesk
