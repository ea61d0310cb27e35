// Program messages, manual pages and READMEs through the exports with the
// general dictionary: terms in capitals carried as written, headings in
// capitals translated, and the fixed phrases of reference style.
#include <string>

#include <gtest/gtest.h>

#include "core/frame/testing/loaded_core.h"

namespace {

using vesk::harness::FragmentCase;

class TechnicalProseTest : public vesk::harness::StarterCoreTest {
 protected:
  // Each case's translation lacks its piece.
  template <size_t N>
  void ExpectNoFragments(const FragmentCase (&cases)[N]) {
    for (const FragmentCase& c : cases) {
      SCOPED_TRACE(c.english);
      std::string russian = Translate(c.english);
      EXPECT_EQ(russian.find(c.russian), std::string::npos) << russian;
    }
  }
};

// A word in capitals among small words that is no name: a keyword, a
// command, a file or a placeholder, carried as it is written.
TEST_F(TechnicalProseTest, TermsInCapitalsAreCarried) {
  const FragmentCase cases[] = {
      {"Run DELETE to clear the table.", "DELETE"},
      {"Write the output to FILE.", "FILE"},
      {"The licence is in the file COPYING.", "COPYING"},
      {"This SELECT statement returns two rows.", "SELECT"},
      {"Set SIZE to a larger number.", "SIZE"},
  };
  ExpectFragments(cases);
}

// What stays translated: a heading all in capitals, a label that opens its
// line, emphasis by a closed-class word or an adjective, an acronym with a
// name of its own.
TEST_F(TechnicalProseTest, HeadingsLabelsAndEmphasisAreTranslated) {
  const FragmentCase cases[] = {
      {"SEE ALSO", "СМОТРИТЕ"},
      {"WARNING: the disk is full.", "ПРЕДУПРЕЖДЕНИЕ"},
      {"Do NOT remove the file.", "Не удаляйте"},
      {"It is IMPORTANT to save the file.", "ВАЖНО"},
      {"The UN met in Geneva.", "ООН"},
  };
  ExpectFragments(cases);
  const FragmentCase english_left[] = {
      {"WARNING: the disk is full.", "WARNING"},
      {"Do NOT remove the file.", "NOT"},
  };
  ExpectNoFragments(english_left);
}

// Function words of reference style read as the phrase they form.
TEST_F(TechnicalProseTest, PhrasesOfReferenceStyle) {
  const FragmentCase cases[] = {
      {"This option is no longer used.", "больше не"},
      {"This option is no longer used.", "используется"},
      
  };
  ExpectFragments(cases);
  const FragmentCase wrong[] = {
      {"This option is no longer used.", "длинн"},
  };
  ExpectNoFragments(wrong);
}

}  // namespace
