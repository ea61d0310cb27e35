/*
 * Checks the joining of numeral words on plain lists of parts, without a sentence: pairs and
 * triples that form one number, a lone hundred, and lists that must give an empty text.
 */
#include "core/ru_en/sentence_pass/compound_numerals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesk {
namespace {

TEST(JoinNumeralWordsTest, JoinsTensUnitsAndHundreds) {
  struct Case {
    std::vector<std::string> parts;
    const char* english;
  };
  const Case cases[] = {
      {{"twenty", "one"}, "twenty-one"},
      {{"ninety", "nine"}, "ninety-nine"},
      {{"hundred", "twenty", "five"}, "a hundred and twenty-five"},
      {{"two hundred", "five"}, "two hundred and five"},
      {{"three hundred", "eleven"}, "three hundred and eleven"},
      {{"hundred"}, "a hundred"},
      // Not one number: left to the words themselves.
      {{"five", "six"}, ""},
      {{"twenty", "thirty"}, ""},
      {{"one", "twenty"}, ""},
      {{"hundred", "two hundred"}, ""},
      {{"twenty", "many"}, ""},
  };
  for (const Case& c : cases) {
    std::string trace;
    // The bar marks where each part ends, so "two hundred" as one part shows differently from
    // "two" and "hundred" as separate ones.
    for (const std::string& p : c.parts) trace += p + "|";
    SCOPED_TRACE(trace);
    EXPECT_EQ(JoinNumeralWords(c.parts), c.english);
  }
}

}  // namespace
}  // namespace vesk
