#include "core/frame/driver/sentence_passes.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk {
namespace {

// The rows append their letter to this trace as they run.
std::string trace;
SentenceFlags held = 0;

void A() { trace += 'a'; }
void B() { trace += 'b'; }
void C() { trace += 'c'; }
void D() { trace += 'd'; }
SentenceFlags Held() { return held; }

constexpr SentencePass kRows[] = {
    {"one", "a", A},          // needs nothing
    {"one", "b", B, 1},       // needs flag 1
    {"two", "c", C, 2 | 4},   // needs flag 2 or flag 4
    {"two", "d", D},
};

TEST(SentencePassesTest, RowsRunInOrderAndSkipWhereTheSentenceLacksTheirNeeds) {
  struct Case {
    SentenceFlags held;
    const char* ran;
  };
  const Case cases[] = {
      {0, "ad"}, {1, "abd"}, {2, "acd"}, {4, "acd"}, {8, "ad"}, {1 | 4, "abcd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    trace.clear();
    held = c.held;
    RunSentencePasses({kRows, Held});
    EXPECT_EQ(trace, c.ran);
  }
}

TEST(SentencePassesTest, WithoutAReadingOfTheSentenceEveryRowRuns) {
  trace.clear();
  RunSentencePasses({kRows, nullptr});
  EXPECT_EQ(trace, "abcd");
}

TEST(SentencePassesTest, TheSentenceIsReadOnceBeforeTheFirstRow) {
  static int reads = 0;
  reads = 0;
  trace.clear();
  RunSentencePasses({kRows, [] {
                       ++reads;
                       // What the first row does to the sentence is not read.
                       return trace.empty() ? SentenceFlags{0} : SentenceFlags{1};
                     }});
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(trace, "ad");
}

}  // namespace
}  // namespace vesk
