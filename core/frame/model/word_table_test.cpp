/*
 * Pins down the edges of the sentence model: what access outside the word and variant ranges does,
 * what state new and reused readings start in, and how dictionary letters and case patterns
 * decode. The bounds tests lay out a small sentence with Build, then go through Words() to its
 * slots, readings and variants. The stock test works on bare readings instead, and the last two
 * check pure functions.
 */
#include "core/frame/model/word_table.h"

#include <vector>

#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

using WordTableTest = ModelTest;

TEST_F(WordTableTest, ReadsOutsideTheSentenceSeeAnEmptySlot) {
  Build("a = x/33\nb = y/22\n");
  // The sentence has two words, so 3 and 100 fall inside the 100-slot array but above the word
  // count: the count, not the capacity, bounds a read.
  for (int k : {0, -1, -32768, 3, 100, 101, 5000}) {
    SCOPED_TRACE(k);
    const WordSlot& slot = Words().Word(k);
    EXPECT_EQ(slot.first, nullptr);
    EXPECT_EQ(slot.reading_count, 0);
    EXPECT_EQ(slot.case_pattern, 0);
    const Reading& r = Words().FirstReading(k);
    EXPECT_TRUE(r.source.empty());
    EXPECT_EQ(r.span, 0);
    EXPECT_EQ(r.variants_allocated(), 0);
    EXPECT_TRUE(r.ReadVariant(1).code.empty());
  }
  EXPECT_EQ(Words().Word(2).first->variant(1).code.view(), "22");
}

TEST_F(WordTableTest, WritesOutsideTheSentenceAreTheRangeViolation) {
  Build("a = x/33\nb = y/22\n");
  for (int k : {0, -1, 3, 100, 101}) {
    SCOPED_TRACE(k);
    try {
      Words().MutableWord(k);
      ADD_FAILURE() << "no range violation";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.code(), kRangeError);
    }
  }
  EXPECT_THROW(Words().set_word_count(101), RunTimeError);
  EXPECT_THROW(Words().set_word_count(-1), RunTimeError);
  EXPECT_EQ(Words().word_count(), 2);
}

TEST_F(WordTableTest, VariantsBeyondTheArrayAreTheRangeViolationForAccessAndEmptyForReads) {
  Build("a = x/33/1 + y/11/2\n");
  Reading& r = *Words().MutableWord(1).first;
  EXPECT_EQ(r.variant(2).code.view(), "11");
  for (int v : {0, 3, -1, 256}) {
    SCOPED_TRACE(v);
    EXPECT_THROW(r.variant(v), RunTimeError);
    EXPECT_TRUE(r.ReadVariant(v).code.empty());
    // The mark is empty here, not the blank of a cleared variant, so a missing variant can be told
    // from an unset mark.
    EXPECT_TRUE(r.ReadVariant(v).mark.empty());
  }
  EXPECT_THROW(r.variant(1).form_pair(7), RunTimeError);
  EXPECT_THROW(Words().MutableWord(1).item_list(9), RunTimeError);
}

TEST_F(WordTableTest, AllocatedVariantsAreCleared) {
  Reading r;
  r.AllocateVariants(3);
  EXPECT_EQ(r.variants_allocated(), 3);
  EXPECT_EQ(r.variants_used, 0);
  const Variant& v = r.variant(3);
  EXPECT_TRUE(v.translation.empty());
  EXPECT_EQ(v.mark.view(), " ");
  EXPECT_EQ(v.attribute.view(), " ");
  EXPECT_EQ(v.form_pair(6), (FormPair{' ', ' '}));
  EXPECT_EQ(v.row_class, 0);
  r.AllocateVariants(0);
  EXPECT_EQ(r.variants_allocated(), 0);
  // Cast to the one-byte count, 256 would become 0; the check runs before the cast and before the
  // array is replaced.
  EXPECT_THROW(r.AllocateVariants(256), RunTimeError);
}

// Freed readings are kept for the next ones: a reading handed out again
// starts as cleared as a fresh one, and the stock never holds more than its
// bound, however many readings a sentence frees at once.
TEST(ReadingStockTest, ReusedReadingsStartClearedAndTheStockIsBounded) {
  std::vector<Reading*> readings;
  const int many = Reading::kStockedReadings + 100;
  for (int i = 0; i < many; ++i) {
    Reading* r = new Reading;
    r->span = 3;
    r->variants_used = 2;
    r->source = "source";
    r->class_mark = "d";
    // i % 3 gives 0, 1 and 2 variants in turn, so the deletes below meet readings with no
    // variants, with one held in place and with a heap array.
    r->AllocateVariants(i % 3);
    if (i % 3 != 0) r->variant(1).translation = "text";
    readings.push_back(r);
  }
  const int stocked_before = Reading::StockedReadings();
  for (Reading* r : readings) delete r;
  // Making 2148 readings has emptied the stock, so the first 2048 deletes fill it and the last 100
  // go back to the heap.
  EXPECT_EQ(Reading::StockedReadings(), Reading::kStockedReadings);
  EXPECT_GE(Reading::kStockedReadings, stocked_before);
  readings.clear();
  for (int i = 0; i < many; ++i) {
    // operator new only supplies the memory, which may be a used block; the member initializers
    // are what clear the fields again.
    Reading* r = new Reading;
    SCOPED_TRACE(i);
    ASSERT_EQ(r->span, 0);
    ASSERT_EQ(r->variants_used, 0);
    ASSERT_EQ(r->variants_allocated(), 0);
    ASSERT_TRUE(r->source.empty());
    ASSERT_EQ(r->class_mark.view(), " ");
    ASSERT_EQ(r->next, nullptr);
    r->AllocateVariants(1);
    ASSERT_TRUE(r->variant(1).translation.empty());
    readings.push_back(r);
  }
  EXPECT_EQ(Reading::StockedReadings(), 0);
  for (Reading* r : readings) delete r;
  EXPECT_EQ(Reading::StockedReadings(), Reading::kStockedReadings);
}

TEST(GrammarCodeTest, CodesFromDictionaryLetters) {
  struct Case {
    uint8_t letter;
    uint8_t verb_type;
    std::string_view code;
  };
  // 'v' with 0 or 'x' falls back to the plain verb code. The explicit length for 'q' matters:
  // without it the view would stop at the zero byte and be empty.
  const Case cases[] = {
      {0, 0, "99"},     {'p', 0, "11"},    {'a', 0, "22"},      {'r', 0, "20"},
      {'s', 0, "25"},   {'m', 0, "33"},    {'n', 0, "33"},      {'c', 0, "55"},
      {'d', 0, "66"},   {'t', 0, "77"},    {'u', 0, "01"},      {'y', 0, "88"},
      {'1', 0, "51"},   {'2', 0, "52"},    {'3', 0, "56"},      {'w', 0, "4\xE1"},
      {'v', 'i', "45"}, {'v', 'h', "46"},  {'v', 'm', "47"},    {'v', 'd', "48"},
      {'v', 'b', "49"}, {'v', 0, "4\xE0"}, {'v', 'x', "4\xE0"}, {'q', 0, std::string_view("\0", 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.letter)) + "/" +
                 std::string(1, static_cast<char>(c.verb_type)));
    EXPECT_EQ(GrammarCodeForLetters(c.letter, c.verb_type).view(), c.code);
  }
  // The code of an unknown letter equals none of the vocabulary.
  GrammarCode unknown = GrammarCodeForLetters('q', 0);
  for (std::string_view known : {kCodeNone, kCodeNoun, kCodePlainVerb, kCodeComma}) {
    EXPECT_NE(unknown, known);
  }
}

TEST(CasePatternTest, CapitalsAndApostrophes) {
  // 10 = 3 * 3 + 1: first letter capital, apostrophes on both sides.
  EXPECT_EQ(CapitalsOf(10), 1);
  EXPECT_EQ(ApostrophesOf(10), 3);
  EXPECT_EQ(CapitalsOf(11), 2);
  EXPECT_EQ(ApostrophesOf(11), 3);
  EXPECT_EQ(ApostrophesOf(4), 1);
  EXPECT_EQ(ApostrophesOf(7), 2);
}

}  // namespace
}  // namespace vesk
