#include "core/en_ru/shared/russian_word_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/model/reading_list.h"

namespace vesk {
namespace {

// A small paradigm table: groups "22", "40" and "4а" with the endings the
// tests name by text.
class RussianWordFormsTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    std::swap(saved_, linguistic_data);
    endings_ = {"ются", "ют", "н", "ен", "ый", "ая", "ого"};
    for (const std::string& e : endings_) linguistic_data.endings.push_back(Cp(e));
    AddGroup("22");
    AddEntry("а1", '1', {5, 0, 0, 7});  // новый: ый .. ого
    AddEntry("а1", '3', {6});           // новая
    AddEntry("а4", '1', {});
    AddGroup("40");
    AddEntry("а1", '0', {0, 0, 0, 3});  // читан
    AddEntry("а2", '0', {0, 0, 0, 4});  // говорен
    AddGroup("4а");
    AddEntry("а1", '0', {0, 2});  // читают
    AddEntry("а2", '0', {0, 1});  // учатся
    russian_word_forms.pending_ending.Clear();
  }
  void TearDown() override {
    std::swap(saved_, linguistic_data);
    russian_word_forms.pending_ending.Clear();
    ModelTest::TearDown();
  }

  void AddGroup(const std::string& key) {
    ParadigmGroup g;
    g.key = ShortString<2>(Cp(key));
    g.first = g.last = static_cast<uint16_t>(linguistic_data.paradigms.size() + 1);
    linguistic_data.paradigm_groups.push_back(g);
  }
  void AddEntry(const std::string& code, char sub_index, std::vector<int16_t> endings) {
    ParadigmEntry e;
    e.code = ShortString<2>(Cp(code));
    e.sub_index = static_cast<uint8_t>(sub_index);
    for (size_t i = 0; i < endings.size(); ++i) e.endings[i] = endings[i];
    linguistic_data.paradigms.push_back(e);
    linguistic_data.paradigm_groups.back().last =
        static_cast<uint16_t>(linguistic_data.paradigms.size());
  }

  std::vector<std::string> endings_;
  LinguisticData saved_;
};

struct EndingCase {
  int mode;
  const char* group;
  const char* paradigm;
  int column;
  char sub_index;
  const char* ending;
};

TEST_F(RussianWordFormsTest, FindsTheEndingOfOneForm) {
  const EndingCase cases[] = {
      {kAnySubIndex, "4а", "а1", 2, ' ', "ют"},   {kAnySubIndex, "40", "а2", 4, ' ', "ен"},
      {kAnySubIndex, "22", "а1", 1, '3', "ый"},  // mode 1: the first entry of the code
      {kExactSubIndex, "22", "а1", 1, '3', "ая"}, {kExactSubIndex, "22", "а1", 4, '1', "ого"},
      {kExactSubIndex, "22", "а1", 1, '2', ""},  // no such sub-index
      {kExactSubIndex, "22", "а4", 1, '9', ""},  // past the group's end
      {kAnySubIndex, "22", "а1", 2, ' ', ""},    // a form without an ending
      {kAnySubIndex, "22", "б1", 1, ' ', ""},    // no such paradigm
      {kAnySubIndex, "33", "а1", 1, ' ', ""},    // no such group
      {kAnySubIndex, "яя", "а1", 1, ' ', ""},    // after every group
      {kAnySubIndex, "00", "а1", 1, ' ', ""},    // before every group
      {kAnySubIndex, "4а", "а1", 0, ' ', ""},    // columns are 1..11
      {kAnySubIndex, "4а", "а1", 12, ' ', ""},
  };
  // The groups go up by key: found by walking them and by halving alike.
  for (bool groups_in_order : {false, true}) {
    linguistic_data.paradigm_groups_in_order = groups_in_order;
    for (const EndingCase& c : cases) {
      SCOPED_TRACE(std::string(c.group) + " " + c.paradigm + " " + std::to_string(c.column) +
                   (groups_in_order ? " halved" : " walked"));
      EXPECT_EQ(Utf8(FindRussianEnding(c.mode, Cp(c.group), Cp(c.paradigm), c.column,
                                       static_cast<uint8_t>(c.sub_index))
                         .view()),
                c.ending);
    }
  }
}

// Ordered tables: the places found are remembered, and a remembered place
// must give what a fresh search gives after the tables change under it.
TEST_F(RussianWordFormsTest, RepeatedLookUpsFollowTheTables) {
  linguistic_data.paradigm_groups_in_order = true;
  linguistic_data.paradigm_codes_in_order = true;
  auto ending = [](int mode, const char* group, const char* paradigm, int column, char sub_index) {
    return Utf8(FindRussianEnding(mode, Cp(group), Cp(paradigm), column,
                                  static_cast<uint8_t>(sub_index))
                    .view());
  };
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(ending(kAnySubIndex, "4а", "а2", 2, ' '), "ются");
    EXPECT_EQ(ending(kExactSubIndex, "22", "а1", 1, '3'), "ая");
    EXPECT_EQ(ending(kAnySubIndex, "40", "а2", 4, ' '), "ен");
  }
  // The first "4а" entry becomes "а2" too: it is now the first of that
  // paradigm, in place of the one found before.
  linguistic_data.paradigms[5].code = ShortString<2>(Cp("а2"));
  EXPECT_EQ(ending(kAnySubIndex, "4а", "а2", 2, ' '), "ют");
  // A group renamed: its paradigms are no longer found under the old key.
  linguistic_data.paradigm_groups[1].key = ShortString<2>(Cp("41"));
  EXPECT_EQ(ending(kAnySubIndex, "40", "а2", 4, ' '), "");
  EXPECT_EQ(ending(kAnySubIndex, "41", "а2", 4, ' '), "ен");
  // The sub-index is still looked for among the entries of the paradigm.
  linguistic_data.paradigms[1].sub_index = '2';
  EXPECT_EQ(ending(kExactSubIndex, "22", "а1", 1, '3'), "");
  EXPECT_EQ(ending(kExactSubIndex, "22", "а1", 1, '2'), "ая");
}

TEST_F(RussianWordFormsTest, AnEmptyTableFindsNothing) {
  linguistic_data.paradigm_groups.clear();
  EXPECT_TRUE(FindRussianEnding(kAnySubIndex, Cp("4а"), Cp("а1"), 2, ' ').empty());
}

struct ParticipleCase {
  const char* reading;  // one reading in the notation
  int row;
  int grammar_case;
  bool animate;
  const char* ending;
};

TEST_F(RussianWordFormsTest, BuildsParticipleEndings) {
  const ParticipleCase cases[] = {
      // Present active: the third person plural less its т, then -щий.
      {"reading = чита/20/i/а1", 1, 1, false, "ющий"},
      {"reading = чита/20/i/а1", 3, 4, false, "ющую"},
      {"reading = чита/20/i/а1", 1, 4, false, "ющий"},  // inanimate: the nominative
      {"reading class:o = чита/20/i/а1", 1, 4, false, "ющего"},
      {"reading = чита/20/i/а1", 2, 5, false, "ющими"},
      // A reflexive verb loses -тся and gets -ся after the ending.
      {"learning = уч/20/i/а2", 1, 1, false, "ющийся"},
      {"learning = уч/20/i/а2", 3, 2, false, "ющейся"},
      // Past passive: the participle suffix doubles н.
      {"read = чит/20/e/а1", 1, 1, false, "нный"},
      {"read = чит/20/e/а1", 1, 4, false, "нный"},
      {"read = чит/20/e/а1", 1, 4, true, "нного"},
      {"read = чит/20/e/а1", 3, 4, false, "нную"},
      {"read = чит/20/e/а1", 4, 7, false, "нному"},  // undecided case: dative
      {"said = говор/20/e/а2", 2, 1, false, "енные"},
      {"said = говор/20/e/а2", 5, 1, false, "енн"},  // no such row: the suffix alone
  };
  for (const ParticipleCase& c : cases) {
    SCOPED_TRACE(std::string(c.reading) + " row " + std::to_string(c.row) + " case " +
                 std::to_string(c.grammar_case));
    russian_word_forms.pending_ending.Clear();
    std::string error;
    Reading* reading = ParseReadings(c.reading, &error);
    ASSERT_NE(reading, nullptr) << error;
    BuildParticipleEnding(*reading, 1, c.row, c.grammar_case, c.animate);
    EXPECT_EQ(Utf8(russian_word_forms.pending_ending.view()), c.ending);
    FreeReadingList(reading);
  }
}

TEST_F(RussianWordFormsTest, EveryParticipleFormOfAnAnimateNoun) {
  const char* active[4][6] = {
      {"щий", "щего", "щему", "щего", "щим", "щем"},
      {"щие", "щих", "щим", "щих", "щими", "щих"},
      {"щая", "щей", "щей", "щую", "щей", "щей"},
      {"щее", "щего", "щему", "щее", "щим", "щем"},
  };
  const char* passive[4][6] = {
      {"ый", "ого", "ому", "ого", "ым", "ом"},
      {"ые", "ых", "ым", "ых", "ыми", "ых"},
      {"ая", "ой", "ой", "ую", "ой", "ой"},
      {"ое", "ого", "ому", "ое", "ым", "ом"},
  };
  std::string error;
  Reading* reading = ParseReadings("reading class:o = чита/20/i/а1 + чит/20/e/а1", &error);
  ASSERT_NE(reading, nullptr) << error;
  for (int row = 1; row <= 4; ++row) {
    for (int c = 1; c <= 6; ++c) {
      SCOPED_TRACE("row " + std::to_string(row) + " case " + std::to_string(c));
      russian_word_forms.pending_ending.Clear();
      BuildParticipleEnding(*reading, 1, row, c, true);
      EXPECT_EQ(Utf8(russian_word_forms.pending_ending.view()),
                std::string("ю") + active[row - 1][c - 1]);
      BuildParticipleEnding(*reading, 2, row, c, true);
      EXPECT_EQ(Utf8(russian_word_forms.pending_ending.view()),
                std::string("нн") + passive[row - 1][c - 1]);
    }
  }
  FreeReadingList(reading);
}

TEST_F(RussianWordFormsTest, OtherVariantsLeaveThePendingEndingAlone) {
  const char* readings[] = {"new = нов/22/1/а1", "reading = чита/20/x/а1",
                            "reading = чита/20/i/а1"};
  for (const char* text : readings) {
    SCOPED_TRACE(text);
    russian_word_forms.pending_ending = PendingEnding("xy");
    std::string error;
    Reading* reading = ParseReadings(text, &error);
    ASSERT_NE(reading, nullptr) << error;
    BuildParticipleEnding(*reading, 1, 9, 1, false);  // the row is out of range as well
    EXPECT_EQ(russian_word_forms.pending_ending.view(), "xy");
    FreeReadingList(reading);
  }
}

struct AppendCase {
  const char* sentence;
  const char* ending;
  const char* word;
};

TEST_F(RussianWordFormsTest, AppendsTheEndingToTheStem) {
  const AppendCase cases[] = {
      {"new = нов/22", "ый", "new = новый/22"},
      {"@2 NEW = НОВ/22", "ый", "@2 NEW = НОВЫЙ/22"},  // all capitals
      {"@1 New = Нов/22", "ый", "@1 New = Новый/22"},
      {"new = нов'/22", "ый", "new = новый'/22"},  // the apostrophe stays last
      {"new = ааааааааааааааааааааааааааа'/22", "ый", "new = аааааааааааааааааааааааааааы'/22"},
      {"new = нов/22", "", "new = нов/22"},
      // A word no dictionary knows keeps its own text under a guessed code.
      {"blorking span:-1 = blorking/20/i", "щий", "blorking span:-1 = blorking/20/i"},
      {"blorked span:-1 = blorked/20/e", "ый", "blorked span:-1 = blorked/20/e"},
  };
  for (const AppendCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    Build(c.sentence);
    russian_word_forms.pending_ending = PendingEnding(Cp(c.ending));
    AppendEnding(1, 1, *Words().MutableWord(1).first);
    EXPECT_EQ(DumpWord(1), c.word);
    EXPECT_TRUE(russian_word_forms.pending_ending.empty());
  }
}

}  // namespace
}  // namespace vesk
