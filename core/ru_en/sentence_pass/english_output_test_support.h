// GoogleTest support for tests of the Russian-to-English rules: builds a
// sentence in the model notation (model_notation.h) as the word analysis
// leaves it, runs a rule pass in the Russian-to-English direction and
// answers the English words the sentence writes. In the notation a
// reading's source is its English text and each variant holds the Russian
// stem, code, mark and ending class; ".forms:S" gives the form pairs, and
// a variant whose pair count is not given counts the pairs it holds.
// Header-only; include it from *_test.cpp files only.
#ifndef CORE_RU_EN_SENTENCE_PASS_ENGLISH_OUTPUT_TEST_SUPPORT_H_
#define CORE_RU_EN_SENTENCE_PASS_ENGLISH_OUTPUT_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/frame/model/model_test_support.h"

namespace vesk {

// The English words of the sentence: each first reading's text, blanks
// between them; "*" and empty texts (hidden words) left out.
inline std::string EnglishText() {
  std::string out;
  for (int k = 1; k <= WordCount(); ++k) {
    std::string_view text = Words().FirstReading(k).source.view();
    if (text.empty() || text == "*") continue;
    if (!out.empty()) out += ' ';
    out += text;
  }
  return out;
}

// Gives every variant without a pair count the count of pairs it holds.
inline void CountFormPairs() {
  for (int k = 1; k <= WordCount(); ++k) {
    for (Reading* r = Words().MutableWord(k).first; r != nullptr; r = r->next) {
      for (int v = 1; v <= r->variants_allocated(); ++v) {
        Variant& var = r->variant(v);
        if (var.form_count != 0) continue;
        int n = 0;
        while (n < Variant::kFormPairs && var.form_pairs[n].form != ' ') ++n;
        var.form_count = static_cast<uint8_t>(n);
      }
    }
  }
}

class RussianEnglishTest : public ModelTest {
 protected:
  // Builds the sentence for the Russian-to-English direction.
  void BuildRussian(std::string_view notation) {
    Build(notation);
    CountFormPairs();
    SetDirection(1);
  }
  // Builds the sentence, runs `pass` and answers the English it writes.
  template <typename Pass>
  std::string EnglishAfter(std::string_view notation, Pass pass) {
    BuildRussian(notation);
    pass();
    EXPECT_EQ(CheckModelInvariants(), "");
    return EnglishText();
  }
};

// One sentence and the English that a pass leaves.
struct EnglishCase {
  const char* name;
  const char* notation;
  const char* english;
};

}  // namespace vesk

#endif  // CORE_RU_EN_SENTENCE_PASS_ENGLISH_OUTPUT_TEST_SUPPORT_H_
