/*
 * Tests the notation in both directions: text is built into the global sentence model, read back
 * field by field, and dumped to text again. Faulty input must give a message and an empty table,
 * and deliberately damaged tables must be reported by the invariant checker. The tests share one
 * model, which the fixture empties before each test, then checks and frees afterwards. A test that
 * damages the model therefore has to restore it before it returns, or the teardown check fails.
 */
#include "core/frame/model/model_notation.h"

#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

using NotationTest = ModelTest;

TEST_F(NotationTest, BuildsEveryFieldFromOneLinePerSlot) {
  // Two stated counts contradict the content on purpose: #3 stands beside a single reading and
  // used:1 beside two variants joined by "+". The checks below thus show that a stated count wins
  // over a counted one.
  Build(
      "@4 #3 [1:5.1.2,7] [8:3] 'Houses span:2 used:1 class:o name:n extra:s base:house "
      "= дом/33/2/1а .attr:3 .second:xy .ending:ов .num:4 .clause:1 .row:5 .col:6 .forms:1221 "
      "+ */11/4\n"
      "\n"
      "stand = сто/4а\n");
  const WordTable& t = Words();
  ASSERT_EQ(t.word_count(), 2);
  const WordSlot& s = t.Word(1);
  EXPECT_EQ(s.case_pattern, 4);
  EXPECT_EQ(s.reading_count, 3);
  ASSERT_NE(s.item_list(1), nullptr);
  EXPECT_EQ(s.item_list(1)->kind, 5);
  // In [1:5.1.2,7] dots attach data bytes to a kind and the comma starts the next linked item, so
  // list 1 holds kind 5 with bytes 1 and 2, then kind 7.
  EXPECT_EQ(s.item_list(1)->data, (std::vector<uint8_t>{1, 2}));
  ASSERT_NE(s.item_list(1)->next, nullptr);
  EXPECT_EQ(s.item_list(1)->next->kind, 7);
  EXPECT_EQ(s.item_list(8)->kind, 3);
  const Reading& r = *s.first;
  EXPECT_EQ(r.source.view(), "'Houses");
  EXPECT_EQ(r.span, 2);
  EXPECT_EQ(r.variants_used, 1);
  EXPECT_EQ(r.variants_allocated(), 2);
  EXPECT_EQ(r.class_mark.view(), "o");
  EXPECT_EQ(r.name_mark.view(), "n");
  EXPECT_EQ(r.extra_code.view(), "s");
  EXPECT_EQ(r.base.view(), "house");
  const Variant& v = r.variant(1);
  EXPECT_EQ(v.translation.view(), "\xE4\xEE\xEC");  // дом
  EXPECT_EQ(v.code.view(), "33");
  EXPECT_EQ(v.mark.view(), "2");
  EXPECT_EQ(v.ending_class.view(), "1\xE0");
  EXPECT_EQ(v.attribute.view(), "3");
  EXPECT_EQ(v.second_code.view(), "xy");
  EXPECT_EQ(v.ending.view(), "\xEE\xE2");
  EXPECT_EQ(v.number, 4);
  // This is the value of .clause:1, not a count of .forms, where 1221 gives two pairs, 12 and 21,
  // and leaves the third blank.
  EXPECT_EQ(v.form_count, 1);
  EXPECT_EQ(v.row_class, 5);
  EXPECT_EQ(v.column_class, 6);
  EXPECT_EQ(v.form_pair(1), (FormPair{'1', '2'}));
  EXPECT_EQ(v.form_pair(2), (FormPair{'2', '1'}));
  EXPECT_EQ(v.form_pair(3), (FormPair{' ', ' '}));
  EXPECT_EQ(r.variant(2).code.view(), "11");
  EXPECT_EQ(r.variant(2).mark.view(), "4");
  // The second slot has all defaults: span 1, blank marks, the plain verb code
  // ending in the cp1251 byte 0xE0.
  const Reading& stand = *t.Word(2).first;
  EXPECT_EQ(stand.span, 1);
  EXPECT_EQ(stand.class_mark.view(), " ");
  EXPECT_EQ(stand.variant(1).code.view(), "4\xE0");
  EXPECT_EQ(stand.variant(1).mark.view(), " ");
  // The count of 3 for a list of one reading is a fault the checker names;
  // put it right before the fixture checks.
  EXPECT_NE(CheckModelInvariants(), "");
  Words().MutableWord(1).reading_count = 1;
}

TEST_F(NotationTest, DumpIsCanonicalAndParsesBack) {
  const std::string canonical =
      "@1 [1:5,2.9] Houses extra:s = дом/33/2/1а .attr:3 .forms:12 | houses = дом/4а/3 .clause:1\n"
      "#0 xyzzy span:0\n"
      "\\@home span:-1 used:1 class:\\xA3 = \\ a\\/b/\\x00 + ./!!/\\ /е1\n"
      "\"\" = /99\n";
  Build(canonical);
  EXPECT_EQ(Dump(), canonical);
  std::string first = Dump();
  Build(first);
  EXPECT_EQ(Dump(), first);
  EXPECT_EQ(Words().Word(3).first->source.view(), "@home");
  EXPECT_EQ(Words().Word(3).first->class_mark[0], 0xA3);
  EXPECT_EQ(Words().Word(3).first->variant(1).translation.view(), " a/b");
  // The explicit length is needed: a view made from the literal alone would stop at the zero byte
  // and be empty.
  EXPECT_EQ(Words().Word(3).first->variant(1).code.view(), std::string_view("\0", 1));
  EXPECT_EQ(Words().Word(4).first->source.view(), "");
}

TEST_F(NotationTest, TheDocumentedExampleBuilds) {
  // Written with single blanks and no default values, so the dump can be compared with the input
  // itself.
  const std::string example =
      "@1 [1:5] Houses = дом/33/2 | Houses = жил/4а/3\n"
      "stand = сто/4а/0\n"
      ". = ./!!\n";
  Build(example);
  EXPECT_EQ(Words().word_count(), 3);
  EXPECT_EQ(Words().Word(1).reading_count, 2);
  EXPECT_EQ(Words().Word(1).first->next->variant(1).code.view(), kCodePlainVerb);
  EXPECT_EQ(Words().Word(3).first->variant(1).code.view(), kCodeSentenceEnd);
  EXPECT_EQ(Dump(), example);
}

TEST_F(NotationTest, NotationFaultsAreNamedAndLeaveAnEmptyModel) {
  struct Case {
    const char* notation;
    const char* message_part;
  };
  const Case cases[] = {
      {"a = x/33\nb = y", "line 2: a variant is text/code"},
      {"a = x/33 +", "\"+\" ends the reading"},
      {"a = x/33 y/22", "expected \"+\""},
      {"a bogus:1 = x/33", "unknown reading option bogus"},
      {"a span:x = x/33", "span needs a 16-bit number"},
      {"@12 a = x/33", "case pattern"},
      {"[9:1] a = x/33", "item list needs its number"},
      {"[1:300] a = x/33", "an item is kind"},
      {"a = x/333", "longer than it can hold"},
      {"a = x/33 .bogus:1", "unknown variant option"},
      {"a = x/33 | | b", "an empty reading"},
      {"a = x/33 \\", "a backslash ends the line"},
      {"a = \xE2\x82\xAC/33", "outside cp1251 letters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notation);
    // Called directly, because the fixture's Build fails the test when there is a message.
    std::string error = BuildWordTable(c.notation);
    EXPECT_NE(error.find(c.message_part), std::string::npos) << error;
    EXPECT_EQ(Words().word_count(), 0);
  }
}

TEST_F(NotationTest, MoreThanAHundredWordsIsRefused) {
  std::string notation;
  for (int i = 0; i < 101; ++i) notation += "w = x/33\n";
  EXPECT_NE(BuildWordTable(notation).find("more than 100 words"), std::string::npos);
  EXPECT_EQ(Words().word_count(), 0);
}

TEST_F(NotationTest, ParsesAndDumpsAPendingReadingList) {
  std::string error;
  // The list is never linked into the model, so the fixture's reset cannot free it and the test
  // must.
  Reading* list = ParseReadings("go = ид/4а/0 | go span:2 = ход/33/1", &error);
  ASSERT_NE(list, nullptr) << error;
  EXPECT_EQ(DumpReadings(list), "go = ид/4а/0 | go span:2 = ход/33/1");
  FreeReadingList(list);
  EXPECT_EQ(ParseReadings("go = x", &error), nullptr);
  EXPECT_NE(error, "");
}

// The checker must name each kind of broken model; each case breaks the
// model, checks, and repairs it so that the fixture can free it.
TEST_F(NotationTest, InvariantCheckerNamesEachFault) {
  Build("a = x/33 | b = y/22\nc = z/33\n");
  ASSERT_EQ(CheckModelInvariants(), "");
  WordSlot& s1 = Words().MutableWord(1);
  WordSlot& s2 = Words().MutableWord(2);

  s1.reading_count = 1;
  EXPECT_NE(CheckModelInvariants().find("word 1: reading count 1 but 2 readings"),
            std::string::npos);
  s1.reading_count = 2;

  s1.first->next->previous = nullptr;
  EXPECT_NE(CheckModelInvariants().find("does not link back"), std::string::npos);
  s1.first->next->previous = s1.first;

  s1.first->variants_used = 2;
  EXPECT_NE(CheckModelInvariants().find("uses more variants"), std::string::npos);
  s1.first->variants_used = 1;

  s2.case_pattern = 12;
  EXPECT_NE(CheckModelInvariants().find("case pattern"), std::string::npos);
  s2.case_pattern = 0;

  // The pointer is cleared again below because a reset frees both the slots' readings and the
  // pending list, and would free this reading twice.
  Reading* shared = s2.first;
  sentence_model.pending_readings = shared;
  EXPECT_NE(CheckModelInvariants().find("also elsewhere"), std::string::npos);
  sentence_model.pending_readings = nullptr;

  MarkupItem* item = NewItem(4, 0);
  s1.item_list(2) = item;
  s2.item_list(3) = item;
  EXPECT_NE(CheckModelInvariants().find("shares an item"), std::string::npos);
  // Slot 1 keeps the item, which is valid in a single list and is freed with that slot.
  s2.item_list(3) = nullptr;

  Reading* stale = s2.first;
  // Lowering the count leaves slot 2 filled, which is the fault wanted here; the later ASSERT_EQ
  // confirms that its reading stayed in place.
  Words().set_word_count(1);
  EXPECT_NE(CheckModelInvariants().find("above the word count"), std::string::npos);
  Words().set_word_count(2);
  ASSERT_EQ(stale, s2.first);

  Reading* first = s2.first;
  s2.first = nullptr;
  EXPECT_NE(CheckModelInvariants().find("word 2: no reading"), std::string::npos);
  s2.first = first;

  // A word found in no dictionary: count 0 beside its unfound readings.
  Build("#0 zork span:0 = zork/99 | zork span:-1 = zork/33\n");
  EXPECT_EQ(CheckModelInvariants(), "");
  // With span 1 the word counts as found, so a reading count of 0 no longer fits its two readings.
  Words().MutableWord(1).first->span = 1;
  EXPECT_NE(CheckModelInvariants(), "");
  Words().MutableWord(1).first->span = 0;
}

}  // namespace
}  // namespace vesk
