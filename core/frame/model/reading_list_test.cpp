/*
 * Exercises the operations that delete, compare, reorder and rewrite the readings of a word. A
 * test builds a sentence from a compact text notation, runs one operation and compares the model's
 * dump, in the same notation, with the expected text. Because the dump shows the whole list, a
 * change to a reading that should have been left alone fails as well. Where the dump cannot show
 * the result, the tests look at links, counts, thrown errors and the shared reading cursor. Lists
 * parsed without a sentence belong to no word, so the code that parsed them also frees them.
 */
#include "core/frame/model/reading_list.h"

#include <functional>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using ReadingListTest = ModelTest;

// In the slot notation " | " separates readings and " + " separates the variants of one reading. A
// variant is written translation/code, with the variant mark as an optional third part. "used:1"
// marks only the first variant as in use although more are allocated, and "#0" gives the word the
// reading count 0.
struct FilterCase {
  const char* name;
  const char* slot;  // one slot line
  std::function<void()> filter;
  const char* expected;  // the slot's dump afterwards
  bool uses_cursor;      // leaves the reading cursor null; else untouched
};

TEST_F(ReadingListTest, FiltersDeleteFailingReadingsButNeverTheLast) {
  // When all readings fail, the last one survives, not the first: with "a = x/22 | b = y/66" and
  // KeepCode "33", a is deleted, b is then the only reading, and DeleteReading keeps it. The
  // "used:1" cases separate two bounds: DropCode passes over an unused "33", while
  // DropReadingsWithClass deletes d for its unused "45".
  const FilterCase cases[] = {
      {"KeepCode leaves a lone failing reading", "a = x/22", [] { KeepCode(1, "33"); }, "a = x/22",
       false},
      {"KeepCode keeps the one noun, now first", "a = x/22 | b = y/33 | c = z/22",
       [] { KeepCode(1, "33"); }, "b = y/33", false},
      {"KeepCode with all failing keeps the last", "a = x/22 | b = y/66", [] { KeepCode(1, "33"); },
       "b = y/66", false},
      {"KeepCode cuts a longer code to two", "a = x/22 | b = y/33", [] { KeepCode(1, "33xyz"); },
       "b = y/33", false},
      {"KeepCode compares Cyrillic bytes", "a = x/4а | b = y/4б",
       [] { KeepCode(1, kCodeReflexiveVerb); }, "b = y/4б", false},
      {"KeepReadingMark", "a class:o = x/33 | b = y/33 | c class:o = z/33",
       [] { KeepReadingMark(1, "ox"); }, "a class:o = x/33 | c class:o = z/33", false},
      {"KeepReadingsWithKey undoes the pattern", "@1 House = дом/33 | Housing = жил/22",
       [] { KeepReadingsWithKey(1, "house"); }, "@1 House = дом/33", false},
      {"KeepFirstVariantMark", "a = x/4а/1 | b = y/4а/2 | c = z/4а/2",
       [] { KeepFirstVariantMark(1, "2"); }, "b = y/4а/2 | c = z/4а/2", true},
      {"KeepVariantMarkAt drops readings without variant n",
       "a = x/4а/0 + */11/4 | b = y/4а/0 | c = z/4а/0 + */11/2",
       [] { KeepVariantMarkAt(1, 2, "4"); }, "a = x/4а/0 + */11/4", true},
      {"DropCode ignores variants not in use", "a used:1 = x/4а + y/33 | b = z/33",
       [] { DropCode(1, "33"); }, "a used:1 = x/4а + y/33", true},
      {"DropCode drops a reading with the code in use", "a = x/4а + y/33 | b = z/4а",
       [] { DropCode(1, "33"); }, "b = z/4а", true},
      {"DropReadingsWithClass tests allocated variants",
       "a = x/33 | b = y/4а | c = z/22 + w/4б | d used:1 = v/33 + u/45",
       [] { DropReadingsWithClass(1, '4'); }, "a = x/33", true},
      {"DropDisagreeingReadings tolerates one trailing preposition",
       "a = x/4а | b = y/4а + z/11 | c = w/4а + v/66", [] { DropDisagreeingReadings(1); },
       "a = x/4а | b = y/4а + z/11", false},
      {"A word found nowhere keeps its count 0",
       "#0 zork span:-1 = z/33 | zork span:-1 = z/22 | zork span:-1 = z/66",
       [] { KeepCode(1, "22"); }, "#0 zork span:-1 = z/22", false},
  };
  // Belongs to no word, so its address serves as a marker: a filter that walks with a position of
  // its own leaves the cursor pointing here, and one that uses the cursor replaces it.
  Reading outside_walk;
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The second word shows that deleting from word 1 does not reach into its neighbour's list.
    Build(std::string(c.slot) + "\nnext = y/33\n");
    sentence_model.reading_cursor = &outside_walk;
    c.filter();
    EXPECT_EQ(DumpWord(1), c.expected);
    EXPECT_EQ(DumpWord(2), "next = y/33");
    if (c.uses_cursor) {
      EXPECT_EQ(sentence_model.reading_cursor, nullptr);
    } else {
      EXPECT_EQ(sentence_model.reading_cursor, &outside_walk);
    }
    // The marker lives on this test's stack, so the cursor must let go of it before the test
    // returns.
    sentence_model.reading_cursor = nullptr;
    ExpectInvariants();
  }
}

// The sentence has one word, so 2 and 0 lie just outside either end. One filter of each kind is
// tried, KeepCode with its own position and DropCode with the cursor, and the dump proves that the
// error comes before any deletion.
TEST_F(ReadingListTest, FiltersOnAWordOutsideTheSentenceAreTheRangeViolation) {
  Build("a = x/22\n");
  EXPECT_THROW(KeepCode(2, "33"), RunTimeError);
  EXPECT_THROW(DropCode(0, "33"), RunTimeError);
  EXPECT_EQ(Dump(), "a = x/22\n");
}

TEST_F(ReadingListTest, DeleteReadingMovesTheCallersVariable) {
  Build("a = x/33 | b = y/22 | c = z/11\n");
  WordSlot& slot = Words().MutableWord(1);
  // A copy of the head pointer. DeleteReading moves this copy, and must also update slot.first by
  // itself when the deleted reading is the head; otherwise the slot would keep the address of a
  // deleted reading.
  Reading* r = slot.first;
  DeleteReading(1, r);  // the first: its successor becomes first
  EXPECT_EQ(r, slot.first);
  EXPECT_EQ(slot.first->previous, nullptr);
  EXPECT_EQ(slot.reading_count, 2);
  ExpectInvariants();
  // After the first deletion the list is b, c, so this is c. It has no successor, hence the
  // nullptr that ends a filter loop.
  r = slot.first->next;
  DeleteReading(1, r);  // the last: the variable ends the walk
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(DumpWord(1), "b = y/22");
  r = slot.first;
  // The null result does not mean that something was deleted: b is still linked and still counted.
  // A loop that kept the old pointer here would test the same failing reading for ever.
  DeleteReading(1, r);  // the only reading stays
  EXPECT_EQ(r, nullptr);
  EXPECT_EQ(DumpWord(1), "b = y/22");
  EXPECT_EQ(slot.reading_count, 1);
}

// The reading passed in is the head of word 2, while the call names word 1. Unlinking it would
// spoil the count of one word and the head of the other, so membership has to be checked before
// anything changes.
TEST_F(ReadingListTest, DeleteReadingRefusesAReadingOfAnotherWord) {
  Build("a = x/33 | b = y/22\nc = z/11 | d = w/33\n");
  Reading* other = Words().MutableWord(2).first;
  EXPECT_THROW(DeleteReading(1, other), RunTimeError);
  EXPECT_EQ(Dump(), "a = x/33 | b = y/22\nc = z/11 | d = w/33\n");
}

TEST_F(ReadingListTest, KeepFirstReadingAndFreeingLists) {
  Build("a = x/33 + y/11 + z/99 | b = y/22 | c = z/11\n");
  // Only whole readings go: the first keeps all three of its variants.
  KeepFirstReading(1);
  EXPECT_EQ(Dump(), "a = x/33 + y/11 + z/99\n");
  EXPECT_EQ(Words().Word(1).reading_count, 1);
  Build("#0 zork span:-1 = z/33 | zork span:-1 = z/22\n");
  // The count must stay 0 rather than become 1, because 0 is what marks a word found in no
  // dictionary even while it holds a guessed reading.
  KeepFirstReading(1);
  EXPECT_EQ(Dump(), "#0 zork span:-1 = z/33\n");

  std::string error;
  // Hands the parsed list to the model as its pending list, which hangs on no word and has no
  // reading count to keep in step.
  sentence_model.pending_readings = ParseReadings("go = ид/4а | go = ход/33 | go = ход/22", &error);
  ASSERT_NE(sentence_model.pending_readings, nullptr) << error;
  FreePendingReadings();
  EXPECT_EQ(DumpReadings(sentence_model.pending_readings), "go = ид/4а");
  // The head is passed by reference and comes back as nullptr, which is what lets the next
  // FreePendingReadings call recognise an empty list.
  FreeReadingList(sentence_model.pending_readings);
  EXPECT_EQ(sentence_model.pending_readings, nullptr);
  FreePendingReadings();  // nothing pending: nothing to do
}

TEST_F(ReadingListTest, ClearReadingKeepsPreviousBaseAndNameMark) {
  std::string error;
  Reading* list = ParseReadings(
      "a base:root class:o name:n extra:s = x/33 + y/11 | b span:3 base:bee name:n extra:t class:* "
      "= z/33",
      &error);
  ASSERT_NE(list, nullptr) << error;
  Reading* second = list->next;
  // Clearing happens while the reading is still linked. Its previous link survives and its next
  // link is reset, so clearing a reading in the middle of a list would cut off those after it.
  // Here it is the last, and nothing is lost.
  ClearReading(*second);
  EXPECT_EQ(second->previous, list);
  EXPECT_EQ(list->next, second);
  EXPECT_EQ(DumpReadings(list),
            "a class:o name:n extra:s base:root = x/33 + y/11 | \"\" span:0 name:n base:bee");
  // The list was never attached to the model, so this test owns it and frees both readings from
  // the head.
  FreeReadingList(list);
}

TEST_F(ReadingListTest, ReadingComparisons) {
  struct Case {
    const char* readings;
    bool equivalent;
    bool agree;
  };
  // The two answers part over extra and unequal variants. Against a lone "4а", two extra "99"
  // variants fail ReadingsEquivalent, which tolerates one "11" only, but pass ReadingsAgree.
  // Different variant marks on "4а", different class marks on "33" or "11", and the pair "99"/"11"
  // likewise fail only the stricter test. An extra "66" fails both, and so do an "11" and a "99"
  // together when the first reading is the longer one.
  const Case cases[] = {
      {"a = x/4а", true, true},
      {"a = x/4а | b = y/4а + z/99 + w/99", false, true},
      {"a = x/4а | b = y/4а + z/11", true, true},
      {"a = x/4а/1 | b = y/4а/2", false, true},
      {"a class:o = x/33 | b = y/33", false, true},
      {"a = x/11 + y/33 | b class:d = z/11 + w/33", false, true},
      {"a = x/4а | b = y/4а + z/66", false, false},
      {"a = x/22 + y/99 | b = z/22 + w/11", false, true},
      {"a = x/22 | b = y/33", false, false},
      {"a = x/4а + y/11 + z/99 | b = w/4а", false, false},
      {"a = x/4а + y/99 | b = z/4а + w/99 + v/11", true, true},
      {"a = x/4а + y/99 | b = z/4а + w/99 + v/66", false, false},
      {"a = x/33 | b = y/33 | c = z/22", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readings);
    Build(c.readings);
    EXPECT_EQ(ReadingsEquivalent(1), c.equivalent);
    EXPECT_EQ(ReadingsAgree(1), c.agree);
    EXPECT_EQ(Dump(), std::string(c.readings) + "\n");  // nothing changed
  }
}

// The third reading is the first to differ, so both walks stop at c and never look at d.
TEST_F(ReadingListTest, ComparisonsLeaveTheCursorAtTheReadingThatDiffers) {
  Build("a = x/33 | b = y/33 | c = z/22 | d = w/33\n");
  EXPECT_FALSE(ReadingsEquivalent(1));
  ASSERT_NE(sentence_model.reading_cursor, nullptr);
  EXPECT_EQ(sentence_model.reading_cursor->source.view(), "c");
  EXPECT_FALSE(ReadingsAgree(1));
  EXPECT_EQ(sentence_model.reading_cursor->source.view(), "c");
  // KeepCode deletes c but leaves the cursor alone, so the cursor must not be followed until
  // another walk has set it. ReadingsAgree does so on its first step and ends at nullptr.
  KeepCode(1, "33");
  EXPECT_TRUE(ReadingsAgree(1));
  EXPECT_EQ(sentence_model.reading_cursor, nullptr);
}

// The first reading has the codes "4а", "66". The third lacks the "66" and is dropped from the
// middle of the list; the fourth has one "11" more, which is tolerated.
TEST_F(ReadingListTest, DropDisagreeingReadingsKeepsAgreeingOnes) {
  Build("a = x/4а + y/66 | b = z/4а + w/66 | c = v/4а | d = u/4а + t/66 + s/11\n");
  DropDisagreeingReadings(1);
  EXPECT_EQ(Dump(), "a = x/4а + y/66 | b = z/4а + w/66 | d = u/4а + t/66 + s/11\n");
}

// With direction 0 the text is matched against the translation, with direction 1 against the
// source word, so "пес" finds nothing there. Capitals that come from the word's pattern do not
// count: "кит" finds "Кит". When two readings match, the earlier one moves, and the readings it
// passes keep their order.
TEST_F(ReadingListTest, MoveReadingToFront) {
  struct Case {
    uint8_t direction;
    const char* slot;
    const char* text;  // UTF-8
    const char* expected;
  };
  const Case cases[] = {
      {0, "@1 a = Дом/33 | b = Кот/33 | c = Кит/33", "кит",
       "@1 c = Кит/33 | a = Дом/33 | b = Кот/33"},
      {0, "@1 a = Дом/33 | b = Кот/33", "дом", "@1 a = Дом/33 | b = Кот/33"},
      {0, "a = дом/33 | b = кот/33", "пес", "a = дом/33 | b = кот/33"},
      {0, "a = дом/33 | b = кот/33 | c = кот/22", "кот", "b = кот/33 | a = дом/33 | c = кот/22"},
      {1, "@1 Cat = кот/33 | Dog = пес/33", "dog", "@1 Dog = пес/33 | Cat = кот/33"},
      {1, "@1 Cat = кот/33 | Dog = пес/33", "пес", "@1 Cat = кот/33 | Dog = пес/33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Build(c.slot);
    SetDirection(c.direction);
    MoveReadingToFront(1, Cp(c.text));
    EXPECT_EQ(DumpWord(1), c.expected);
    ExpectInvariants();
  }
}

// Only the nouns are promised their order. In the first case nouns b and d stay in sequence, but
// the verbs a and c come out as c, a. The closing full stop is needed because the last word is
// skipped; the final case puts the ambiguous word there and expects no change.
TEST_F(ReadingListTest, PutNounReadingsFirst) {
  struct Case {
    const char* sentence;
    const char* expected;
  };
  const Case cases[] = {
      {"a = x/4а | b = y/33 | c = z/4а | d = w/33\n. = ./!!\n",
       "b = y/33 | d = w/33 | c = z/4а | a = x/4а\n. = ./!!\n"},
      {"n1 = x/33 | a = y/22 | n2 = z/33\n. = ./!!\n",
       "n1 = x/33 | n2 = z/33 | a = y/22\n. = ./!!\n"},
      {"p = x/20 | n = y/33\n. = ./!!\n", "n = y/33 | p = x/20\n. = ./!!\n"},
      // Three word classes: not covered by two codes.
      {"a = x/4а | b = y/22 | c = z/33\n. = ./!!\n", "a = x/4а | b = y/22 | c = z/33\n. = ./!!\n"},
      // The last word is not examined.
      {". = ./!!\na = x/4а | b = y/33\n", ". = ./!!\na = x/4а | b = y/33\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    PutNounReadingsFirst();
    EXPECT_EQ(Dump(), c.expected);
    EXPECT_EQ(sentence_model.reading_cursor, nullptr);
    ExpectInvariants();
  }
}

// The first case shows that the ending class "1а" goes while the variant mark 1 stays. A reading
// with no variant n, or with another code there, is left as it is. In the last case the stem has
// 26 letters and only three of the five letters of the ending are added, so the text stops at 29.
TEST_F(ReadingListTest, AdjectiveToAdverb) {
  struct Case {
    const char* slot;
    int n;
    const char* ending;
    const char* expected;
  };
  const Case cases[] = {
      {"a = быстр/22/1/1а + x/33", 1, "о", "a = быстро/66/1 + x/33"},
      {"@6 a = быстр'/22", 1, "о", "@6 a = быстро'/66"},
      {"@2 A = БЫСТР/22 | A = БЫСТР/33", 1, "о", "@2 A = БЫСТРО/66 | A = БЫСТР/33"},
      {"a = x/33 + быстр/22", 2, "ее", "a = x/33 + быстрее/66"},
      {"a = быстр/22 | b = x/33", 2, "о", "a = быстр/22 | b = x/33"},
      {"a = наибыстрейшийнаибыстрейший/22", 1, "огого", "a = наибыстрейшийнаибыстрейшийого/66"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    Build(c.slot);
    AdjectiveToAdverb(1, c.n, Cp(c.ending));
    EXPECT_EQ(DumpWord(1), c.expected);
  }
}

// 200 does not fit a signed byte: compared as signed it would be -56 and would wrongly come out
// smaller than 3.
TEST(MinByteTest, Smaller) {
  EXPECT_EQ(MinByte(3, 200), 3);
  EXPECT_EQ(MinByte(200, 3), 3);
  EXPECT_EQ(MinByte(7, 7), 7);
}

}  // namespace
}  // namespace vesk
