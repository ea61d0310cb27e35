/*
 * Tests the slot operations and reading checks by parsing a sentence from a text notation, running
 * one operation, and comparing the dumped word table with the expected notation. Slots come from
 * Build and the list of the word being entered from Pending, so a test can state both sides of a
 * fold in text. The word table, the pending readings and the pending markup are shared global
 * state, which is why tests also check what an operation left pending, not just the slots.
 */
#include "core/en_ru/auxiliary_verbs/aux_verb_slots.h"

#include <string>

#include <gtest/gtest.h>

#include "core/frame/driver/pending_words.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

class AuxVerbSlotsTest : public ModelTest {
 protected:
  void TearDown() override {
    // Some tests leave markup behind, in pending.Items(3) or pending.lead_items, and these globals
    // outlive the fixture.
    ResetPendingWords();
    ModelTest::TearDown();
  }

  // A failed ASSERT returns from this helper only; the calling test carries on.
  void Build(std::string_view notation) { ASSERT_EQ(BuildWordTable(notation), ""); }

  // Makes `readings` (notation of one slot's readings) the pending list.
  void Pending(std::string_view readings) {
    std::string error;
    // The pointer is the list's only owner, so the former list must be freed before it is
    // overwritten.
    FreeReadingList(sentence_model.pending_readings);
    sentence_model.pending_readings = ParseReadings(readings, &error);
    ASSERT_EQ(error, "");
  }

  static MarkupItem* Item(uint8_t kind) { return NewItem(kind, 0); }
};

// The first reading has span:2, so the markup of pending words 1 and 2 moves into the slot's item
// lists 1 and 2, while the pattern set on word 1 shows up as @1.
TEST_F(AuxVerbSlotsTest, AppendTakesReadingsCaseAndTheMarkupOfEverySourceWord) {
  Build("here = здесь/66");
  Pending("right\\ now span:2 = прямо/66 + сейчас/66");
  pending.Case(1) = 1;
  pending.Items(1) = Item(7);
  pending.Items(2) = Item(8);
  pending.Items(3) = Item(9);  // the next pending word's markup stays
  AppendWordSlot(2, 1);
  EXPECT_EQ(sentence_model.pending_readings, nullptr);
  EXPECT_EQ(DumpWordTable(),
            "here = здесь/66\n"
            "@1 [1:7] [2:8] right\\ now span:2 = прямо/66 + сейчас/66\n");
  EXPECT_EQ(pending.Items(1), nullptr);
  EXPECT_EQ(pending.Items(2), nullptr);
  ASSERT_NE(pending.Items(3), nullptr);
  EXPECT_EQ(pending.Items(3)->kind, 9);
}

TEST_F(AuxVerbSlotsTest, ALeadingPartKeepsItsMarkupPendingAndAnUnfoundWordCountsNoReadings) {
  Pending("xyz span:0 = xyz/");
  pending.Items(1) = Item(7);
  // With final 0 the markup stays with the pending word, where the call above with final 1 moved
  // it into the slot.
  AppendWord(1, 0);
  EXPECT_EQ(DumpWordTable(), "#0 xyz span:0 = xyz/\n");
  EXPECT_EQ(Words().Word(1).reading_count, 0);
  ASSERT_NE(pending.Items(1), nullptr);
}

// With n = 1 there is no slot before to take the markup. The lists are emptied in order, so kind 5
// from list 1 comes ahead of kind 6 from list 3.
TEST_F(AuxVerbSlotsTest, ReplacingTheFirstWordHandsItsMarkupToTheSentenceLead) {
  Build("[1:5] [3:6] will = будет/47");
  Pending("go = ид/4а/0");
  ReplaceLastWordSlot(2, 1);
  EXPECT_EQ(DumpWordTable(), "go = ид/4а/0\n");
  ASSERT_NE(pending.lead_items, nullptr);
  EXPECT_EQ(pending.lead_items->kind, 5);
  ASSERT_NE(pending.lead_items->next, nullptr);
  EXPECT_EQ(pending.lead_items->next->kind, 6);
}

// Here n = 2: kind 5 is added to list 8 of slot 1, behind the kind 4 already there, giving
// [8:4,5].
TEST_F(AuxVerbSlotsTest, ReplacingALaterWordHandsItsMarkupToTheWordBefore) {
  Build("[8:4] i = я/33/5\n[1:5] will = будет/47");
  Pending("go = ид/4а/0");
  ReplaceLastWordSlot(2, 1);
  EXPECT_EQ(DumpWordTable(), "[8:4,5] i = я/33/5\ngo = ид/4а/0\n");
}

TEST_F(AuxVerbSlotsTest, RotationMovesReadingsAndCasesButNotMarkup) {
  Build("@1 [1:1] a = а/99\n[1:2] b = б/99\n@2 [1:3] c = в/99");
  // Slot 1 goes to slot 3 and takes @1 along, b and c move down one place, and each markup list
  // keeps its slot number.
  RotateWordSlots(1, 3);
  EXPECT_EQ(DumpWordTable(), "[1:1] b = б/99\n@2 [1:2] c = в/99\n@1 [1:3] a = а/99\n");
}

TEST_F(AuxVerbSlotsTest, FiltersNeverRemoveTheLastReading) {
  struct {
    int mode;
    const char* slot;
    const char* expected;
  } cases[] = {
      {1, "gone = ушел/4а/0 | gone = пропал/4а/2", "gone = пропал/4а/4\n"},
      {1, "gone = ушедший/20 | gone = ушел/22", "gone = ушел/22\n"},
      {2, "gone = нет/25 | gone = ушел/4а/2 | gone class:* = вон/66", "gone = нет/25 | gone class:* = вон/66\n"},
      {3, "gone = ушел/4а/2 | gone = ушлось/4б/2", "gone = ушлось/4б/2\n"},
      {3, "gone = ушел/4а/2", "gone = ушел/4а/2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot);
    Build(c.slot);
    // The arguments '2' and '4' matter in mode 1 alone: a kept mark 2 becomes 4. In the second row
    // neither reading is a plain verb, so the first is deleted and the last survives unmatched.
    FilterVerbReadings(c.mode, '2', '4');
    EXPECT_EQ(DumpWordTable(), c.expected);
    EXPECT_EQ(CheckModelInvariants(), "");
  }
}

TEST_F(AuxVerbSlotsTest, KeepReadingsHoldingCodeLooksAtEveryVariantInUse) {
  Build("up = вверх/66 | up = по/11 + верх/33 | up used:1 = над/99 + верх/33");
  // Only "33" of the code is compared. The third reading does hold 33, but in its second variant,
  // and used:1 puts that out of use, so it is deleted.
  KeepReadingsHoldingCode(1, "33xx");
  EXPECT_EQ(DumpWordTable(), "up = по/11 + верх/33\n");
}

TEST_F(AuxVerbSlotsTest, ReadingTests) {
  Build("never = никогда/66 + не/99\nthen = затем/66 + уж/33");
  EXPECT_TRUE(IsAdverbOrParticle(1));
  EXPECT_FALSE(IsAdverbOrParticle(2));

  Pending("gone = ушел/4а/2 | gone class:* = прочь/4а/4");
  EXPECT_TRUE(HasVerbForm(sentence_model.pending_readings, '2'));
  EXPECT_FALSE(HasVerbForm(sentence_model.pending_readings, '4'));  // a phrase sense does not count
  EXPECT_FALSE(HasShortAdjectiveReading(sentence_model.pending_readings));
  EXPECT_FALSE(HasOnlyMarkedReadings());
  Pending("ready class:& = готов/25 | ready class:* = готов/25");
  EXPECT_TRUE(HasOnlyMarkedReadings());
  EXPECT_FALSE(HasShortAdjectiveReading(sentence_model.pending_readings));
  // An empty list gives false, although no reading in it lacks the mark.
  FreeReadingList(sentence_model.pending_readings);
  EXPECT_FALSE(HasOnlyMarkedReadings());
}

// The fourth row fails because go has form 0, not a past form. "shall" counts after "they" but not
// after "i". "must have not" passes even with go, since the order with an adverb last doesn't test
// the pending form. The last row has two slots, and both groups need at least three.
TEST_F(AuxVerbSlotsTest, AuxiliaryGroups) {
  struct {
    const char* sentence;
    const char* pending;
    bool would_have;
    bool should_have;
  } cases[] = {
      {"he = он/33/1\nwould = бы/47\nhave = име/46", "gone = ушел/4а/2", true, false},
      {"he = он/33/1\nwould = бы/47\nnever = никогда/66\nhave = име/46", "gone = ушел/4а/2", true, false},
      {"he = он/33/1\nwould = бы/47\nhave = име/46\nnever = никогда/66", "gone = ушел/4а/2", true, false},
      {"he = он/33/1\nwould = бы/47\nhave = име/46", "go = ид/4а/0", false, false},
      {"i = я/33/5\nshall = буд/47\nhave = име/46", "gone = ушел/4а/2", false, false},
      {"they = они/33/2\nshall = буд/47\nhave = име/46", "gone = ушел/4а/2", false, true},
      {"you = вы/33/8\nmust = долж/47\nhave = име/46", "gone = ушел/4а/4", false, true},
      {"you = вы/33/8\nmust = долж/47\nhave = име/46\nnot = не/99", "go = ид/4а/0", false, true},
      {"must = долж/47\nhave = име/46", "gone = ушел/4а/2", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    Pending(c.pending);
    EXPECT_EQ(IsWouldHaveGroup(), c.would_have);
    EXPECT_EQ(IsShouldHaveGroup(), c.should_have);
  }
}

TEST_F(AuxVerbSlotsTest, TheAuxiliaryPatternsTakeOnlyTheLastWordOfAGroup) {
  Build("he = он/33/1\nsaw = вид/4а/2");
  Pending("gone = ушел/4а/2");
  EXPECT_FALSE(FoldAuxiliaryVerbGroup(2, 1));
  EXPECT_EQ(WordCount(), 2);
  EXPECT_NE(sentence_model.pending_readings, nullptr);

  Build("he = он/33/1\nwould = бы/47\nhave = име/46");
  // Frees the list that the refused fold above left pending. Form 2 is already a past mark, so
  // MarkPastOfSameFormVerb returns before looking up the verb.
  Pending("gone = ушел/4а/2");
  EXPECT_TRUE(FoldAuxiliaryVerbGroup(2, 1));
  EXPECT_EQ(WordCount(), 3);  // the verb took the place of "have"
  EXPECT_EQ(sentence_model.pending_readings, nullptr);
}

}  // namespace
}  // namespace vesk
