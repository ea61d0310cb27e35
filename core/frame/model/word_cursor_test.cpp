/*
 * Checks the cursor walks, the code and mark reads, and the boundary and noun-group tests. Build
 * puts a sentence in the test notation into the word table, and the functions under test read it
 * from there, so a case passes only positions. The walk tests compare position and status after
 * single steps; the others run tables of code lists that Sentence expands.
 */
#include "core/frame/model/word_cursor.h"

#include <sstream>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

// A sentence in the notation from a list of words given by their codes:
// "77 22+33 , 11/2 !!" gives one word per blank-separated entry, a variant
// per "+"-joined code, "/m" a variant mark, and "," a comma word.
std::string Sentence(const std::string& words) {
  std::istringstream in(words);
  std::string word;
  std::string out;
  int n = 0;
  while (in >> word) {
    ++n;
    // The comma has been counted already, so later names still match their positions: "33 , 55"
    // gives w1, the comma and w3.
    if (word == ",") {
      out += ", = ,/**\n";
      continue;
    }
    out += "w" + std::to_string(n) + " =";
    size_t start = 0;
    for (;;) {
      size_t plus = word.find('+', start);
      std::string code =
          word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      out += (start == 0 ? " t/" : " + t/") + code;
      // The exit must come before `start` is set: npos + 1 wraps to 0, and the word would be split
      // from its beginning without end.
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    out += "\n";
  }
  return out;
}

using WordCursorTest = ModelTest;

TEST_F(WordCursorTest, WalksForwardAndBackOverVariantsInUse) {
  // Word 3 has span 0 and no variant, and word 4 uses one of its two variants, so each walk stops
  // once at either word.
  Build("a = x/77\nb = x/33 + y/11\nc span:0\nd used:1 = x/4а + y/11\n. = ./!!\n");
  struct Step {
    int word;
    int variant;
    int16_t status;
  };
  const Step forward[] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {3, 1, 1},
                          {4, 1, 0}, {5, 1, 0}, {5, 1, 2}};
  int word = 0;
  int variant = 0;
  int16_t status = kCursorMoved;
  for (const Step& s : forward) {
    NextPosition(word, variant, status);
    EXPECT_EQ(word, s.word);
    EXPECT_EQ(variant, s.variant);
    EXPECT_EQ(status, s.status);
  }
  // The walk back starts at (5, 1) with status 2 left over, so its first step must also overwrite
  // that status. It enters word 2 at variant 2, the last in use.
  const Step back[] = {{4, 1, 0}, {3, 1, 1}, {2, 2, 0}, {2, 1, 0}, {1, 1, 0}, {1, 1, 2}};
  for (const Step& s : back) {
    PrevPosition(word, variant, status);
    EXPECT_EQ(word, s.word);
    EXPECT_EQ(variant, s.variant);
    EXPECT_EQ(status, s.status);
  }
}

TEST_F(WordCursorTest, StepsComputeWithoutMoving) {
  Build("a = x/77\nb = x/33\n");
  int w = -1;
  int v = -1;
  // 7 is no cursor status; finding it again shows that the step wrote none.
  int16_t status = 7;
  NextPositionStep(0, 0, w, v, status);  // from before the sentence: no status
  EXPECT_EQ(w, 1);
  EXPECT_EQ(v, 1);
  EXPECT_EQ(status, 7);
  NextPositionStep(2, 1, w, v, status);
  EXPECT_EQ(status, kCursorStuck);
  EXPECT_EQ(w, 2);
  PrevPositionStep(1, 1, w, v, status);
  EXPECT_EQ(status, kCursorStuck);
  EXPECT_EQ(w, 1);
  // The move from word 0 happens whatever the status held.
  int word = 0;
  int variant = 0;
  status = kCursorStuck;
  NextPosition(word, variant, status);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(variant, 1);
}

TEST_F(WordCursorTest, ReadingCursorsFollowTheGivenReading) {
  Build("a = x/77\nb = x/33 | b2 = y/33 + z/11 + w/99\nc span:0 = q/33\n");
  // This reading has three variants and the first reading one, so variants 2 and 3 are reached
  // only by following the reading given.
  Reading* second = Words().MutableWord(2).first->next;
  int word = 2;
  int variant = 1;
  Reading* reading = second;
  int16_t status = kCursorMoved;
  NextReadingPosition(word, variant, reading, status);
  EXPECT_EQ(variant, 2);
  EXPECT_EQ(reading, second);
  NextReadingPosition(word, variant, reading, status);
  EXPECT_EQ(variant, 3);
  NextReadingPosition(word, variant, reading, status);
  EXPECT_EQ(word, 3);
  EXPECT_EQ(variant, 1);
  EXPECT_EQ(reading, Words().Word(3).first);
  EXPECT_EQ(status, kCursorOntoUnfound);
  NextReadingPosition(word, variant, reading, status);
  EXPECT_EQ(status, kCursorStuck);
  EXPECT_EQ(word, 3);
  PrevReadingPosition(word, variant, reading, status);
  EXPECT_EQ(word, 2);
  EXPECT_EQ(variant, 1);  // the first reading of word 2 has one variant
  EXPECT_EQ(reading, Words().Word(2).first);
  word = 0;
  NextReadingPosition(word, variant, reading, status);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(reading, Words().Word(1).first);
}

TEST_F(WordCursorTest, CodesAndMarksAtPositions) {
  Build("a = x/33/2 + y/11/4\n");
  EXPECT_EQ(CodeAt(1, 2).view(), "11");
  EXPECT_EQ(MarkAt(1, 2).view(), "4");
  EXPECT_TRUE(CodeAt(1, 3).empty());
  EXPECT_TRUE(CodeAt(0, 1).empty());
  EXPECT_TRUE(CodeAt(2, 1).empty());
}

TEST_F(WordCursorTest, BoundaryFollows) {
  struct Case {
    const char* words;
    int k;
    bool expected;
  };
  // In the first row both "55" are skipped and the verb "4а" makes the boundary; in the third the
  // skip ends on "22", which makes none. An adverb is not skipped in this direction, so "66 4а" is
  // no boundary.
  const Case cases[] = {
      {"33 55 55 4а 33 !!", 1, true}, {"33 , 55 , 11 33 !!", 1, true},
      {"33 55 22 33 !!", 1, false},   {"33 !!", 1, true},
      {"33 33 !!", 1, false},         {"33 33 !!", 2, true},
      {"33 55 55", 1, true},          {"33 51 33 !!", 1, true},
      {"33 52 33 !!", 1, true},       {"33 () 33 !!", 1, true},
      {"33 45 33 !!", 1, true},       {"33 66 4а !!", 1, false},
      {"33 33 !!", 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.words) + " k=" + std::to_string(c.k));
    Build(Sentence(c.words));
    EXPECT_EQ(BoundaryFollows(c.k), c.expected);
  }
}

TEST_F(WordCursorTest, BoundaryPrecedes) {
  struct Case {
    const char* words;
    int k;
    bool expected;
  };
  // Going back, the adverb must come before the article: from word 4, "77 66" is skipped down to
  // the verb, while in "66 77" the article uses up its turn and "66" blocks. The previous word
  // counts by its last variant, so "33+11" is a boundary and "11+33" is not.
  const Case cases[] = {
      {"33 33", 1, true},        {"4а 77 66 33", 4, true}, {"4а 66 77 33", 4, false},
      {"4а 66 66 33", 4, false}, {"77 33", 2, true},       {"66 33", 2, true},
      {"51 33", 2, false},       {"52 33", 2, true},       {"11 33", 2, true},
      {"() 33", 2, true},        {"33 33", 2, false},      {"33+11 33", 2, true},
      {"11+33 33", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.words) + " k=" + std::to_string(c.k));
    Build(Sentence(c.words));
    EXPECT_EQ(BoundaryPrecedes(c.k), c.expected);
  }
}

TEST_F(WordCursorTest, NounGroups) {
  struct Case {
    const char* words;  // word 1 is the k of the question
    bool follows;
    int noun_word;  // FindNounAfter: 0 when none
    int noun_variant;
  };
  // The two functions can disagree: "22 11/2" passes as a group although there is no noun to find,
  // but not after an article or an adverb, nor with mark 4. An adverb needs an adjective before
  // the noun, and a joiner needs one after it. Commas count as words, which puts the noun of "22 ,
  // 22 33" at word 5.
  const Case cases[] = {
      {"4а 77 22 55 22 33 !!", true, 6, 1},
      {"4а 77 33 !!", true, 3, 1},
      {"4а 77 33", true, 0, 0},  // the article stands before the last word
      {"4а 66 33 !!", false, 0, 0},
      {"4а 66 22 33 !!", true, 4, 1},
      {"4а 22 , 22 33 !!", true, 5, 1},
      {"4а 22 11/2 !!", true, 0, 0},
      {"4а 77 22 11/2 !!", false, 0, 0},
      {"4а 66 22 11/2 !!", false, 0, 0},
      {"4а 22 11/4 !!", false, 0, 0},
      {"4а 33", false, 0, 0},
      {"4а 77 !!", false, 0, 0},
      {"4а 22 22 !!", false, 0, 0},
      {"4а 22 55 33 !!", false, 0, 0},
      {"4а 22+33 !!", true, 2, 2},
      {"4а 33 !!", true, 2, 1},
      {"4а 22 22", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Build(Sentence(c.words));
    EXPECT_EQ(NounGroupFollows(1), c.follows);
    // 99 lies outside all these sentences, so it survives only if a failed search leaves the
    // position alone.
    int word = 99;
    int variant = 99;
    int16_t status = 0;
    FindNounAfter(1, word, variant, status);
    if (c.noun_word == 0) {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(word, 99);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(word, c.noun_word);
      EXPECT_EQ(variant, c.noun_variant);
    }
  }
}

}  // namespace
}  // namespace vesk
