/*
 * Checks the yes-or-no questions about a word's readings against small sentences written in the
 * text notation of the model tests. One table covers single words; separate tests cover word
 * numbers outside the sentence, the place where cursor walks stop, and the questions about pending
 * readings and the whole sentence. The questions must not alter the readings, so the table loop
 * also compares the word's dump with the text it was built from.
 */
#include "core/frame/model/reading_tests.h"

#include <functional>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using ReadingTestsTest = ModelTest;

// The slot text is both the input and the expected dump, so it has to be written exactly as
// DumpWord prints it. The question string only labels a failure.
struct QuestionCase {
  const char* slot;  // word 1
  const char* question;
  std::function<bool()> ask;
  bool expected;
};

TEST_F(ReadingTestsTest, QuestionsAboutOneWord) {
  // Neighbouring cases differ in the one detail that turns the answer. For "a used:1 = x/33 +
  // y/4а" HasNoVerbReading is true, and without "used:1" it is false, while HasCode finds even an
  // unused variant. "45" and "47" begin with '4' and so are verb codes, yet OnlyVerbReadings
  // refuses "45", which is outside its set. The key of "HOUSE" under pattern 2 is "house", so
  // "House" does not match.
  const QuestionCase cases[] = {
      {"a = x/33 + y/11 | b = z/22", "HasCode 11 in a later variant",
       [] { return HasCode("11", 1); }, true},
      {"a used:1 = x/33 + y/11", "HasCode counts allocated variants",
       [] { return HasCode("11", 1); }, true},
      {"a = x/33 + y/11", "HasCode absent", [] { return HasCode("22", 1); }, false},
      {"a = x/33 + y/11", "FirstVariantHasCode only variant 1",
       [] { return FirstVariantHasCode("11", 1); }, false},
      {"a = x/33 | b = y/11", "FirstVariantHasCode any reading",
       [] { return FirstVariantHasCode("11", 1); }, true},
      {"a = x/33 | b = y/47", "HasVerbReading", [] { return HasVerbReading(1); }, true},
      {"a = x/33 + y/4а", "HasVerbReading only variant 1", [] { return HasVerbReading(1); }, false},
      {"a = x/33 + y/4а", "HasNoVerbReading sees variants in use",
       [] { return HasNoVerbReading(1); }, false},
      {"a used:1 = x/33 + y/4а", "HasNoVerbReading ignores variants not in use",
       [] { return HasNoVerbReading(1); }, true},
      {"a = x/22 | b = y/22 + z/33", "HasSoleAdjectiveReading",
       [] { return HasSoleAdjectiveReading(1); }, true},
      {"a = y/22 + z/33", "HasSoleAdjectiveReading needs one variant",
       [] { return HasSoleAdjectiveReading(1); }, false},
      {"a = x/22 | b = y/22 + z/33", "NoAmbiguousAdjective", [] { return NoAmbiguousAdjective(1); },
       false},
      {"a = x/22 | b = y/33 + z/22", "NoAmbiguousAdjective tests variant 1",
       [] { return NoAmbiguousAdjective(1); }, true},
      {"a = x/4а | b = y/20 | c = z/88", "OnlyVerbReadings", [] { return OnlyVerbReadings(1); },
       true},
      {"a = x/40 | b = y/4б | c = z/25", "OnlyVerbReadings with 40",
       [] { return OnlyVerbReadings(1); }, true},
      {"a = x/4б | b = y/20", "OnlyVerbReadings needs 4а or 40", [] { return OnlyVerbReadings(1); },
       false},
      {"a = x/4а | b = y/33", "OnlyVerbReadings refuses a noun", [] { return OnlyVerbReadings(1); },
       false},
      {"a = x/4а | b = y/45", "OnlyVerbReadings refuses be", [] { return OnlyVerbReadings(1); },
       false},
      {"a = x/33 | b class:o = y/33", "HasReadingMark", [] { return HasReadingMark(1, "o"); },
       true},
      {"a = x/33", "HasReadingMark blank", [] { return HasReadingMark(1, "o"); }, false},
      {"@2 HOUSE = x/33", "HasReadingWithKey undoes capitals",
       [] { return HasReadingWithKey(1, "house"); }, true},
      {"@2 HOUSE = x/33", "HasReadingWithKey is exact",
       [] { return HasReadingWithKey(1, "House"); }, false},
      {"a = x/4а/2 | b = y/4а/4", "ReadingsHaveMarks",
       [] { return ReadingsHaveMarks("2", "4", 1, 1); }, true},
      {"a = x/4а/4 | b = y/4а/2", "ReadingsHaveMarks either order",
       [] { return ReadingsHaveMarks("2", "4", 1, 1); }, true},
      {"a = x/4а/2 | b = y/4а/2", "ReadingsHaveMarks needs the other",
       [] { return ReadingsHaveMarks("2", "4", 1, 1); }, false},
      {"a = x/4а/2 + */11/4 | b = y/4а/4", "ReadingsHaveMarks skips short readings",
       [] { return ReadingsHaveMarks("4", "2", 1, 2); }, false},
      {"a = x/4а/2 | b = y/4а/4 | c = z/20", "VerbReadingsCoverMarks",
       [] { return VerbReadingsCoverMarks(1, 1, "2", "4"); }, true},
      {"a = x/4а/2 | b = y/20", "VerbReadingsCoverMarks needs both marks",
       [] { return VerbReadingsCoverMarks(1, 1, "2", "4"); }, false},
      {"a = x/4а/2 | b = y/4а/4 | c = z/4а/0", "VerbReadingsCoverMarks other mark",
       [] { return VerbReadingsCoverMarks(1, 1, "2", "4"); }, false},
      {"a = x/4а/2 | b = y/4а/4 | c = z/33", "VerbReadingsCoverMarks other code",
       [] { return VerbReadingsCoverMarks(1, 1, "2", "4"); }, false},
      {"a = x/33 | b = y/4а | c = z/33", "ReadingsCoverCodes mode 2",
       [] { return ReadingsCoverCodes(2, 1, 1, kCodePlainVerb, "33", ""); }, true},
      {"a = x/33 | b = y/33", "ReadingsCoverCodes needs code1",
       [] { return ReadingsCoverCodes(2, 1, 1, kCodePlainVerb, "33", ""); }, false},
      {"a = x/33 | b = y/4а | c = z/22", "ReadingsCoverCodes refuses others",
       [] { return ReadingsCoverCodes(2, 1, 1, kCodePlainVerb, "33", ""); }, false},
      {"a = x/33 | b = y/4а | c = z/22", "ReadingsCoverCodes mode 1 with code3",
       [] { return ReadingsCoverCodes(1, 1, 1, kCodePlainVerb, "33", "22"); }, true},
      {"a = x/33 | b = y/4а", "ReadingsCoverCodes mode 1 needs code3",
       [] { return ReadingsCoverCodes(1, 1, 1, kCodePlainVerb, "33", "22"); }, false},
      {"a = w/66 + x/33 | b = v/66", "ReadingsCoverCodes needs variant n in every reading",
       [] { return ReadingsCoverCodes(2, 1, 2, "33", "22", ""); }, false},
      {"a = x/33", "ReadingsCoverCodes one reading holds one code only",
       [] { return ReadingsCoverCodes(2, 1, 1, "33", "33", ""); }, false},
      {"a = x/33 + y/22", "ReadingsCoverCodes one reading, its codes in two variants",
       [] { return ReadingsCoverCodes(2, 1, 1, "33", "22", ""); }, false},
      {"a = x/33 | b = y/33", "ReadingsCoverCodes with code1 equal to code2",
       [] { return ReadingsCoverCodes(2, 1, 1, "33", "33", ""); }, false},
      {"a = x/22 | b = y/4а | c = z/33", "ReadingsCoverCodes mode 1, codes in another order",
       [] { return ReadingsCoverCodes(1, 1, 1, "33", "22", kCodePlainVerb); }, true},
  };
  for (const QuestionCase& c : cases) {
    // Several cases share a slot, so the trace names the question as well.
    SCOPED_TRACE(std::string(c.question) + ": " + c.slot);
    Build(c.slot);
    EXPECT_EQ(c.ask(), c.expected);
    // Guards the promise that asking changes nothing in the word.
    EXPECT_EQ(DumpWord(1), c.slot);
  }
}

// The sentence has one word, so 0 and 2 are the nearest numbers outside it, with -3 and 101
// further off. Unlike the operations that change a word, the questions do not throw here: they
// treat such a word as one without readings.
TEST_F(ReadingTestsTest, WordsOutsideTheSentenceHaveNoReadings) {
  Build("a = x/4а\n");
  for (int k : {0, 2, -3, 101}) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(HasCode(kCodePlainVerb, k));
    EXPECT_FALSE(FirstVariantHasCode(kCodePlainVerb, k));
    EXPECT_FALSE(HasVerbReading(k));
    EXPECT_TRUE(HasNoVerbReading(k));
    // False although no reading breaks the rule, because the question also asks for at least one
    // "4а" or "40".
    EXPECT_FALSE(OnlyVerbReadings(k));
    // Asks for the blank mark on purpose: a reading with no class carries it, so a stray default
    // reading would show up here as true.
    EXPECT_FALSE(HasReadingMark(k, " "));
    EXPECT_FALSE(ReadingsHaveMarks("1", "2", k, 1));
    // Answered in the inline part, which returns as soon as there is no first or no second
    // reading.
    EXPECT_FALSE(ReadingsCoverCodes(2, k, 1, "33", "22", ""));
  }
}

// Each question stops at the first reading that settles it. HasVerbReading passes the noun a and
// stops at b; OnlyVerbReadings stops at a, whose "33" is outside its set; HasNoVerbReading stops
// at b again. Each call starts afresh from the head of the list, so the place left by the one
// before has no influence, and c is never reached.
TEST_F(ReadingTestsTest, CursorWalksStopWhereTheyDecide) {
  Build("a = x/33 | b = y/4а | c = z/4а\n");
  EXPECT_TRUE(HasVerbReading(1));
  ASSERT_NE(sentence_model.reading_cursor, nullptr);
  EXPECT_EQ(sentence_model.reading_cursor->source.view(), "b");
  EXPECT_FALSE(OnlyVerbReadings(1));
  EXPECT_EQ(sentence_model.reading_cursor->source.view(), "a");
  EXPECT_FALSE(HasNoVerbReading(1));
  EXPECT_EQ(sentence_model.reading_cursor->source.view(), "b");
}

TEST_F(ReadingTestsTest, PendingLacksMarkAndAmbiguity) {
  std::string error;
  sentence_model.pending_readings = ParseReadings("a class:3 = x/33 | b class:o = y/33", &error);
  ASSERT_NE(sentence_model.pending_readings, nullptr) << error;
  UnpackedBlock translation;
  // Only this byte of the block is set, since the question reads nothing else from it. '3' is the
  // class mark of the first pending reading, and '4' belongs to neither.
  translation.block.attributes[1] = '3';
  EXPECT_FALSE(PendingLacksMark(translation));
  translation.block.attributes[1] = '4';
  EXPECT_TRUE(PendingLacksMark(translation));
  // The last question was true, which takes a full walk, so the cursor has run off the end.
  EXPECT_EQ(sentence_model.reading_cursor, nullptr);

  Build("a = x/33\nb = y/22\n");
  EXPECT_FALSE(AnyAmbiguousWord());
  // One word with two readings is enough, wherever it stands; here it is the second, so the search
  // has to go past the first.
  Build("a = x/33\nb = y/22 | c = z/33\n");
  EXPECT_TRUE(AnyAmbiguousWord());
  // A word found nowhere, with guessed readings, is not ambiguous.
  Build("#0 zork span:-1 = x/33 | zork span:-1 = y/22\n");
  EXPECT_FALSE(AnyAmbiguousWord());
}

}  // namespace
}  // namespace vesk
