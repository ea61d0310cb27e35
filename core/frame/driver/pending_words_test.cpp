#include "core/frame/driver/pending_words.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

namespace vesk {
namespace {

class PendingWordsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetPendingWords(); }
  void TearDown() override { ResetPendingWords(); }
};

// Words arrive behind the pending ones and leave from the front by one,
// several or all eight at a time, far more often than the buffer has
// entries: every entry, its case and the analysers' view of the eight
// always read as a plain list shifted by hand.
TEST_F(PendingWordsTest, DroppingEntriesMovesTheRestDownInOrder) {
  const int drops[] = {1, 1, 3, 8, 2, 1, 1, 1, 1, 1, 1, 1, 1, 5, 7, 1, 4, 4, 6, 1, 1, 2, 8, 8, 3};
  std::array<std::string, kMaxPendingWords> model;
  std::array<CasePattern, kMaxPendingWords> model_cases{};
  int arrived = 0;
  for (int round = 0; round < 4; ++round) {
    for (int covered : drops) {
      for (int k = 1; k <= kMaxPendingWords; ++k) {
        if (!model[k - 1].empty()) continue;
        ++arrived;
        model[k - 1] = "w" + std::to_string(arrived);
        model_cases[k - 1] = static_cast<CasePattern>(arrived % 11 + 1);
        pending.words(k) = WordTextType(model[k - 1]);
        pending.Case(k) = model_cases[k - 1];
      }
      pending.count = kMaxPendingWords;
      ShiftPendingWords(covered);
      for (int i = 0; i < kMaxPendingWords; ++i) {
        bool kept = i + covered < kMaxPendingWords;
        model[i] = kept ? model[i + covered] : std::string();
        model_cases[i] = kept ? model_cases[i + covered] : 0;
      }
      SCOPED_TRACE("round " + std::to_string(round) + ", dropped " + std::to_string(covered) +
                   " after word " + std::to_string(arrived));
      EXPECT_EQ(pending.count, kMaxPendingWords - covered);
      ASSERT_EQ(pending.words.Forms().size(), static_cast<size_t>(kMaxPendingWords));
      for (int k = 1; k <= kMaxPendingWords; ++k) {
        EXPECT_EQ(pending.words(k).view(), model[k - 1]) << "entry " << k;
        EXPECT_EQ(pending.words.Forms()[k - 1].view(), model[k - 1]) << "form " << k;
        EXPECT_EQ(pending.Case(k), model_cases[k - 1]) << "case " << k;
      }
    }
  }
}

// A count outside 1..8 drops one entry or all of them; a reset empties the
// buffer wherever its window stood.
TEST_F(PendingWordsTest, DropCountsAreBoundedAndResetEmptiesEverything) {
  struct Case {
    int covered;
    const char* first_left;  // entry 1 afterwards
  };
  const Case cases[] = {{0, "b"}, {-3, "b"}, {9, ""}, {100, ""}, {8, ""}, {7, "h"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.covered);
    ResetPendingWords();
    // Move the window first, so that the drop may cross the store's end.
    for (int i = 0; i < 5; ++i) ShiftPendingWords(1);
    const char* texts[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int k = 1; k <= kMaxPendingWords; ++k) pending.words(k) = texts[k - 1];
    pending.count = kMaxPendingWords;
    ShiftPendingWords(c.covered);
    EXPECT_EQ(pending.words(1).view(), c.first_left);
    EXPECT_TRUE(pending.words(kMaxPendingWords).empty());
  }
  ResetPendingWords();
  EXPECT_EQ(pending.count, 0);
  for (int k = 1; k <= kMaxPendingWords; ++k) EXPECT_TRUE(pending.words.Forms()[k - 1].empty());
}

TEST_F(PendingWordsTest, EntriesOutsideOneToEightAreRangeViolations) {
  EXPECT_THROW(pending.words(0), RunTimeError);
  EXPECT_THROW(pending.words(kMaxPendingWords + 1), RunTimeError);
  EXPECT_THROW(pending.words.Drop(0), RunTimeError);
  EXPECT_THROW(pending.words.Drop(kMaxPendingWords + 1), RunTimeError);
}

}  // namespace
}  // namespace vesk
