#include "core/en_ru/auxiliary_verbs/aux_verb_patterns.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "core/frame/driver/pending_words.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

class AuxVerbPatternsTest : public ModelTest {
 protected:
  void TearDown() override {
    ResetPendingWords();
    ModelTest::TearDown();
  }

  void Pending(std::string_view readings) {
    std::string error;
    FreeReadingList(sentence_model.pending_readings);
    sentence_model.pending_readings = ParseReadings(readings, &error);
    ASSERT_EQ(error, "") << readings;
  }
};

// Verbs by the form their first variant's mark offers.
constexpr const char* kPast = "built = стро/4а/2";          // mark 2
constexpr const char* kPerfectivePast = "done = сдела/4а/4";  // mark 4
constexpr const char* kBase = "go = хо/4а/0";
constexpr const char* kPerfective = "go = по/4а/3";
constexpr const char* kPresentParticiple = "going = ид/4а/1";
constexpr const char* kShort = "ready = готов/25";

struct PatternCase {
  const char* slots;
  const char* pending;
  int rule;
};

TEST_F(AuxVerbPatternsTest, TheFirstMatchingPatternWins) {
  const PatternCase cases[] = {
      // would/will + have + past; must/should + have + past.
      {"he = он/33/1\nwould = буд/47\nhave = им/46", kPast, 1},
      {"they = они/33/2\nmust = долж/47\nhave = им/46", kPerfectivePast, 2},
      // A modal and "have been"; "would not" is no member of that set.
      {"it = оно/33/4\nmust = долж/47\nhave\\ been = б/45", kPast, 3},
      {"it = оно/33/4\nwould\\ not = буд/47\nhave\\ been = б/45", kPast, 13},
      {"it = оно/33/4\nwould\\ not = буд/47\nhave\\ been = б/45\nbeing = being/20", kPast, 4},
      {"it = оно/33/4\nwould\\ be = б/45\nbeing = being/20", kPast, 5},
      {"it = оно/33/4\nwill = буд/47\nhave\\ been = б/45\nbeing = being/20", kPast, 6},
      // A modal, then "be": the modal is the slot whose last variant is "47".
      {"it = оно/33/4\nwill = буд/47\nbe = б/45", kPast, 7},
      {"it = оно/33/4\nwill = буд/47\nnever = никогда/66\nbe = б/45", kPast, 7},
      {"it = оно/33/4\nwill = буд/47 + бы/66\nnever = никогда/66\nbe = б/45", kPast, 13},
      {"it = оно/33/4\nwill\\ be = б/45\nbeing = being/20", kPast, 9},
      {"it = оно/33/4\nis = б/45\nbeing = being/20", kPast, 8},
      {"is = б/45\nbeing = being/20", kPast, 17},
      {"it = оно/33/4\nwill = буд/47\nis = б/45\nbeing = being/20", kPast, 17},
      // "shall be" is a future auxiliary after i and we only.
      {"he = он/33/1\nshall\\ be = долж/47", kPast, 10},
      {"i = я/33/5\nshall\\ be = долж/47", kPast, 0},
      {"he = он/33/1\nwould\\ be = б/45", kPerfectivePast, 12},
      // Passives and short forms after a form of "be".
      {"it = оно/33/4\nis = б/45", kPast, 13},
      {"it = оно/33/4\nwas = б/45", kShort, 13},
      {"it = оно/33/4\nwas = б/45\nnever = никогда/66", kPast, 13},
      {"house = дом/33/1\n, = ,/**\nthat = что/56\nis = б/45", kPast, 0},
      // First-person future and will + perfective.
      {"i = я/33/5\nshall = буд/47", kBase, 14},
      {"we = мы/33/6\nshall = буд/47", "have = им/46/0", 14},
      {"he = он/33/1\nshall = буд/47", kBase, 0},
      {"i = я/33/5\nwill = буд/47", kPerfective, 15},
      {"i = я/33/5\nwill = буд/47\nsoon = скоро/66", kPerfective, 15},
      {"he = он/33/1\nwould = буд/47", kPerfective, 16},
      {"he = он/33/1\nwould = буд/47\nnever = никогда/66", kBase, 16},
      {"he = он/33/1\nwould = буд/47", "be = б/45/0", 0},
      {"he = он/33/1\nwould = буд/47", kPresentParticiple, 0},
      // Only first readings count: a noun "will" listed first is no modal,
      // and the group is read as a form of "be" with a participle.
      {"his = его/22\nwill = вол/33/3 | will = буд/47\nbe = б/45", kPast, 13},
      // A pending "being" never closes a modal group.
      {"he = он/33/1\nwill = буд/47\nbe = б/45", "being = being/4а/2", 13},
      {"he = он/33/1\nsaw = вид/4а/2", kPast, 0},
  };
  for (const PatternCase& c : cases) {
    SCOPED_TRACE(std::string(c.slots) + " + " + c.pending);
    Build(c.slots);
    Pending(c.pending);
    std::string before = DumpWordTable();
    EXPECT_EQ(MatchAuxiliaryVerbPattern(), c.rule);
    EXPECT_EQ(DumpWordTable(), before);
  }
}

TEST_F(AuxVerbPatternsTest, NoPatternLeavesTableAndPendingWordAlone) {
  Build("he = он/33/1\nsaw = вид/4а/2");
  Pending(kPast);
  EXPECT_FALSE(FoldAuxiliaryVerbPattern(2, 1));
  EXPECT_EQ(DumpWordTable(), "he = он/33/1\nsaw = вид/4а/2\n");
  ASSERT_NE(sentence_model.pending_readings, nullptr);
  EXPECT_EQ(DumpReadings(sentence_model.pending_readings), "built = стро/4а/2");
}

}  // namespace
}  // namespace vesk
