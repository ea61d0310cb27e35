/*
 * Checks the word operations by building a sentence, applying one operation and comparing the
 * dumped text. The dump uses the notation of Build, where "[list:kinds]" shows the markup items at
 * a position and "@n" the case pattern, so one string shows both what moved with a word and what
 * stayed. Failing calls are checked against a dump taken before them. SwapWords also depends on
 * the job writer and the direction, which its tests set before the call.
 */
#include "core/frame/model/word_operations.h"

#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

using WordOperationsTest = ModelTest;

// Gives n plain words in the form that Dump writes, so the result can also serve as the expected
// text. It hides the table accessor of the same name, hence vesk::Words() in the tests.
std::string Words(int n) {
  std::string out;
  for (int i = 1; i <= n; ++i) out += "w" + std::to_string(i) + " = t/33\n";
  return out;
}

TEST_F(WordOperationsTest, InsertCommaShiftsWordsWithTheirMarkup) {
  Build("[1:1] a = x/33\n[1:2] b = y/22\n[2:3] c = z/11\n");
  bool refused = true;
  InsertComma(2, refused);
  EXPECT_FALSE(refused);
  EXPECT_EQ(Dump(), "[1:1] a = x/33\n, = ,/**\n[1:2] b = y/22\n[2:3] c = z/11\n");
  InsertComma(5, refused);  // after the last word
  EXPECT_FALSE(refused);
  EXPECT_EQ(DumpWord(5), ", = ,/**");
  const Reading& comma = *vesk::Words().Word(2).first;
  EXPECT_EQ(comma.span, 1);
  EXPECT_EQ(comma.variants_used, 1);
  EXPECT_EQ(comma.previous, nullptr);
  EXPECT_EQ(vesk::Words().Word(2).reading_count, 1);
}

TEST_F(WordOperationsTest, CommaAtTheStartTakesTheFirstCapital) {
  // Indexed by the first word's pattern: 2 and 8 give 2, 4 and 10 give 4, 5 and 11 give 5, and the
  // rest give 1. A first word with pattern 0 therefore still gives the comma a 1.
  const int comma_pattern[12] = {1, 1, 2, 1, 4, 5, 1, 1, 2, 1, 4, 5};
  for (int p = 0; p <= 11; ++p) {
    SCOPED_TRACE(p);
    Build("@" + std::to_string(p) + " a = x/33\nb = y/33\n");
    bool refused = true;
    InsertComma(1, refused);
    ASSERT_FALSE(refused);
    EXPECT_EQ(vesk::Words().Word(1).case_pattern, comma_pattern[p]);
    EXPECT_EQ(vesk::Words().Word(2).case_pattern, 0);
    EXPECT_EQ(vesk::Words().Word(3).case_pattern, 0);
  }
  Build("");
  bool refused = true;
  InsertComma(1, refused);  // an empty sentence: no capital to take
  EXPECT_FALSE(refused);
  EXPECT_EQ(Dump(), ", = ,/**\n");
}

TEST_F(WordOperationsTest, InsertCommaRefusesAtItsLimitAndOutsideTheSentence) {
  Build(Words(99));
  std::string before = Dump();
  bool refused = false;
  InsertComma(3, refused);
  EXPECT_TRUE(refused);
  EXPECT_EQ(Dump(), before);

  // 98 is the largest count that still accepts a comma. `refused` is true from the call above, so
  // the false must be written by this one.
  Build(Words(98));
  InsertComma(98, refused);
  EXPECT_FALSE(refused);
  EXPECT_EQ(vesk::Words().word_count(), 99);

  Build(Words(3));
  before = Dump();
  // With three words the positions 1 to 4 are allowed. The range is checked before the comma is
  // built or the count raised, so the sentence stays as it was.
  EXPECT_THROW(InsertComma(0, refused), RunTimeError);
  EXPECT_THROW(InsertComma(5, refused), RunTimeError);
  EXPECT_EQ(Dump(), before);
}

TEST_F(WordOperationsTest, DeleteWordKeepsMarkupWithPositionsAndLosesNone) {
  struct Case {
    int k;
    const char* expected;
  };
  // The words move down but the lists stay, and those of position 3 are appended to position 2:
  // list 1 becomes 2,3 and list 2 gets 4. This holds even for k = 3, where no word moves.
  const Case cases[] = {
      {1, "[1:1] b = y/22\n[1:2,3] [2:4] c = z/11\n"},
      {2, "[1:1] a = x/33\n[1:2,3] [2:4] c = z/11\n"},
      {3, "[1:1] a = x/33\n[1:2,3] [2:4] b = y/22\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    Build("[1:1] a = x/33\n[1:2] b = y/22\n[1:3] [2:4] c = z/11\n");
    DeleteWord(c.k, true);
    EXPECT_EQ(Dump(), c.expected);
    ExpectInvariants();
  }
}

TEST_F(WordOperationsTest, DeleteWordWithoutFreeingHandsTheReadingsOver) {
  Build("a = x/33 | b = y/22\nc = z/11\n");
  // Must be read before the deletion, which drops the table's only link to these readings. From
  // then on the test owns them and frees them below.
  Reading* taken = vesk::Words().MutableWord(1).first;
  DeleteWord(1, false);
  EXPECT_EQ(Dump(), "c = z/11\n");
  ExpectInvariants();
  EXPECT_EQ(DumpReadings(taken), "a = x/33 | b = y/22");
  FreeReadingList(taken);

  vesk::Words().MutableWord(1).item_list(2) = NewItem(6, 0);
  DeleteWord(1, true);  // the only word: its markup waits at position 1
  EXPECT_EQ(vesk::Words().word_count(), 0);
  EXPECT_THROW(DeleteWord(1, true), RunTimeError);
  bool refused = true;
  // With a word count of 0, InsertComma saves the lists of slot 1 before it resets the slot, so
  // the waiting item ends up on the comma.
  InsertComma(1, refused);
  EXPECT_EQ(Dump(), "[2:6] , = ,/**\n");
}

TEST_F(WordOperationsTest, DuplicateWordMakesADeepCopy) {
  Build("@1 [1:4] Will = Буд/4а/1/е1 + */99 | Will = Воля/33\n[1:5] work = работ/4а\n");
  // The capital is dropped before the copy is made, so both words lose it: pattern 1 becomes 0 and
  // the first translation of each reading is lowered. The item list stays with the original.
  DuplicateWord(1, 2);
  EXPECT_EQ(Dump(),
            "[1:4] Will = буд/4а/1/е1 + */99 | Will = воля/33\n"
            "Will = буд/4а/1/е1 + */99 | Will = воля/33\n"
            "[1:5] work = работ/4а\n");
  ExpectInvariants();  // no reading shared between the copies
  // Writing to the copy must leave word 1 with its own lowered text, which is compared here byte
  // by byte.
  vesk::Words().MutableWord(2).first->variant(1).translation = "x";
  EXPECT_EQ(vesk::Words().Word(1).first->variant(1).translation.view(), "\xE1\xF3\xE4");
}

TEST_F(WordOperationsTest, DuplicateWordCases) {
  struct Case {
    const char* sentence;
    int a;
    int b;
    const char* expected;
  };
  const Case cases[] = {
      // A copy before its original copies the original, not its neighbour.
      {"a = x/33\nb = y/33\nc = z/33\n", 3, 1, "c = z/33\na = x/33\nb = y/33\nc = z/33\n"},
      // Appending after the last word.
      {"a = x/33\nb = y/33\n", 1, 3, "a = x/33\nb = y/33\na = x/33\n"},
      // A leading apostrophe with a capital loses the capital only.
      {"x = y/33\n@4 'Do = Дел/4а\n", 2, 1, "@3 'Do = Дел/4а\nx = y/33\n@3 'Do = Дел/4а\n"},
      // All capitals stay; "*" and empty texts are not lowered at word 1.
      {"@2 DO = */48 | DO = /48 | DO = ДЕЛ/4а\n", 1, 2,
       "@2 DO = */48 | DO = /48 | DO = дЕЛ/4а\n@2 DO = */48 | DO = /48 | DO = дЕЛ/4а\n"},
      // The count of a word found nowhere is copied as it is.
      {"#0 zork span:0 = zork/99\n", 1, 1, "#0 zork span:0 = zork/99\n#0 zork span:0 = zork/99\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    DuplicateWord(c.a, c.b);
    EXPECT_EQ(Dump(), c.expected);
    ExpectInvariants();
  }
  // A full table makes the call a silent no-op, while positions outside the sentence throw. For
  // two words the copy may go to 1, 2 or 3.
  Build(Words(100));
  std::string before = Dump();
  DuplicateWord(1, 2);
  EXPECT_EQ(Dump(), before);
  Build(Words(2));
  EXPECT_THROW(DuplicateWord(3, 1), RunTimeError);
  EXPECT_THROW(DuplicateWord(1, 4), RunTimeError);
  EXPECT_EQ(Dump(), Words(2));
}

TEST_F(WordOperationsTest, MovesKeepMarkupWithPositions) {
  const std::string five =
      "[1:1] w1 = a/33\n[1:2] @1 w2 = b/33\n[1:3] w3 = c/33\n[1:4] w4 = d/33\n[1:5] w5 = e/33\n";
  Build(five);
  // Word 5 goes to place 2 and words 2 to 4 move up one. "@1" travels with w2, but each item list
  // keeps its position.
  MoveWord(2, 5);
  EXPECT_EQ(
      Dump(),
      "[1:1] w1 = a/33\n[1:2] w5 = e/33\n@1 [1:3] w2 = b/33\n[1:4] w3 = c/33\n[1:5] w4 = d/33\n");
  ExpectInvariants();
  Build(five);
  MoveWordBack(2, 5);
  EXPECT_EQ(
      Dump(),
      "[1:1] w1 = a/33\n[1:2] w3 = c/33\n[1:3] w4 = d/33\n[1:4] w5 = e/33\n@1 [1:5] w2 = b/33\n");
  ExpectInvariants();
  Build(five);
  std::string before = Dump();
  MoveWord(3, 3);
  MoveWordBack(4, 4);
  EXPECT_EQ(Dump(), before);
  EXPECT_THROW(MoveWord(4, 2), RunTimeError);
  EXPECT_THROW(MoveWord(2, 6), RunTimeError);
  EXPECT_THROW(MoveWordBack(0, 2), RunTimeError);
  EXPECT_EQ(Dump(), before);
}

TEST_F(WordOperationsTest, SwapWordsExchangesMarkupThroughTheWriter) {
  const std::string sentence =
      "[1:1,2] [2:1] [3:1] a = x/33 + y/11\n"
      "[1:3] [3:5] @2 B = z/33 + w/11 + v/99\n";
  // Only kind 1 travels. In list 1 it leaves 1,2 at position 1 and is appended to the 3 at
  // position 2, giving 3,1.
  MarkupKindSet kinds;
  kinds.set(1);
  InstallWriter(kinds);
  Build(sentence);
  SwapWords(1, 2);
  // Lists 1 and 2 (the smaller variant count): items of the writer's kind 1
  // move with the word, the others stay; list 3 stays whole.
  EXPECT_EQ(Dump(),
            "@2 [1:2] [3:1] B = z/33 + w/11 + v/99\n"
            "[1:3,1] [2:1] [3:5] a = x/33 + y/11\n");
  ExpectInvariants();

  DestroyJobWriter(false);  // no job writer: the markup stays
  Build(sentence);
  SwapWords(2, 1);
  EXPECT_EQ(Dump(),
            "@2 [1:1,2] [2:1] [3:1] B = z/33 + w/11 + v/99\n"
            "[1:3] [3:5] a = x/33 + y/11\n");
}

TEST_F(WordOperationsTest, SwapWordsWithManyVariantsStopsAtTheLastItemList) {
  MarkupKindSet kinds;
  kinds.set(2);
  InstallWriter(kinds);
  // Nine variants exceed the eight item lists, so the variant count alone would lead the exchange
  // to a list 9 that does not exist.
  std::string variants = "t/33";
  for (int i = 2; i <= 9; ++i) variants += " + t/99";
  Build("[8:2] a = " + variants + "\n[8:3] b = " + variants + "\n");
  SwapWords(1, 2);
  // List 8 is exchanged (kind 2 moves with its word); there is no list 9.
  EXPECT_EQ(DumpWord(1), "b = " + variants);
  EXPECT_EQ(DumpWord(2), "[8:3,2] a = " + variants);
}

TEST_F(WordOperationsTest, SwapWordsAndTheSentenceCapital) {
  struct Case {
    uint8_t direction;
    const char* sentence;
    int a;
    int b;
    const char* expected;
  };
  // The capital stays in front only with a nonzero direction, pattern 1 on word a and 0 on word b;
  // then the first letters change case too, giving "Dog" and "the". Pattern 2, or a capital on
  // both words, makes it a plain exchange.
  const Case cases[] = {
      {0, "@1 The = */77\nbig = x/22\ndog = y/33\n", 1, 3,
       "dog = y/33\nbig = x/22\n@1 The = */77\n"},
      {1, "@1 The = */77\nbig = x/22\ndog = y/33\n", 1, 3,
       "@1 Dog = y/33\nbig = x/22\nthe = */77\n"},
      {1, "@2 THE = */77\ndog = y/33\n", 1, 2, "dog = y/33\n@2 THE = */77\n"},
      {1, "@1 The = */77\n@1 Dog = y/33\n", 1, 2, "@1 Dog = y/33\n@1 The = */77\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    SetDirection(c.direction);
    SwapWords(c.a, c.b);
    EXPECT_EQ(Dump(), c.expected);
  }
  Build("a = x/33\n");
  EXPECT_THROW(SwapWords(1, 2), RunTimeError);
  SwapWords(1, 1);
  EXPECT_EQ(Dump(), "a = x/33\n");
}

TEST_F(WordOperationsTest, ClearItemListsLeavesTheItemsToTheirNewOwner) {
  Build("[1:1] [8:2] a = x/33\n");
  // The heads are saved first because ClearItemLists only nulls the pointers; afterwards these two
  // are the only way to reach and free the items.
  MarkupItem* first = vesk::Words().Word(1).item_list(1);
  MarkupItem* eighth = vesk::Words().Word(1).item_list(8);
  ClearItemLists(1);
  EXPECT_EQ(Dump(), "a = x/33\n");
  FreeItems(first);
  FreeItems(eighth);
  EXPECT_THROW(ClearItemLists(2), RunTimeError);
}

}  // namespace
}  // namespace vesk
