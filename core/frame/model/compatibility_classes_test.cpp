#include "core/frame/model/compatibility_classes.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/frame/data/linguistic_data.h"
#include "core/frame/model/model_test_support.h"

namespace vesk {
namespace {

// Column heads sorted by code; the rest of the 36 are filled with a code
// that sorts after every real one.
const std::vector<std::string> kColumns = {"_11_",    "d11_",    "t11_",    "_22_",
                                           "_33_",    "d33_",    "_4\340_", "_4\3400",
                                           "_4\3402", "d4\3404", "_51_",    "_511"};
// Row heads sorted by code, then class character.
const std::vector<std::string> kRows = {"_11_", "d11_",    "x11_",    "_33_",    "o33_",   "_46_",
                                        "_461", "_4\340_", "_4\3400", "_4\3403", "d4\3403"};

class CompatibilityClassesTest : public MatrixModelTest {
 protected:
  void SetUp() override {
    MatrixModelTest::SetUp();
    InstallTestMatrix(kRows, kColumns);
  }
};

struct LookupCase {
  const char* name;
  std::string code;
  std::string class_mark;
  std::string mark;
  int expected;
};

TEST_F(CompatibilityClassesTest, ColumnLookup) {
  const LookupCase cases[] = {
      {"plain class of a code", "33", " ", " ", 5},
      {"class within the code", "33", "d", " ", 6},
      {"class searched past the first head of the code", "11", "t", " ", 3},
      {"class missing from its code group", "11", "o", " ", 0},
      {"verb mark", "4\xE0", " ", "2", 9},
      {"verb mark missing from its group", "4\xE0", " ", "3", 0},
      {"mark search does not test the class again", "4\xE0", " ", "4", 10},
      {"class and mark", "4\xE0", "d", "4", 10},
      {"mark after the class runs onto another code", "4\xE0", "d", "0", 0},
      {"blank mark takes the class head", "51", " ", " ", 11},
      {"mark within a code", "51", " ", "1", 12},
      {"code that no head carries", "99", " ", " ", 0},
      {"code before every head", "00", " ", " ", 0},
      {"code cut to two characters", "33x", " ", " ", 5},
      {"marks cut to one character", "33", "dx", " ", 6},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindColumnClass(c.code, c.class_mark, c.mark), c.expected);
  }
}

TEST_F(CompatibilityClassesTest, RowLookup) {
  const LookupCase cases[] = {
      {"plain class of a code", "33", " ", " ", 4},
      {"class of a code", "33", "o", " ", 5},
      {"class missing from its code group", "33", "d", " ", 0},
      {"class past the last head of the code", "11", "z", " ", 0},
      {"class x", "11", "x", " ", 3},
      {"verb mark", "4\xE0", " ", "3", 10},
      {"verb mark missing", "4\xE0", " ", "1", 0},
      {"class and mark", "4\xE0", "d", "3", 11},
      {"mark missing after the class", "4\xE0", "d", "0", 0},
      {"empty mark takes the first blank mark", "4\xE0", " ", "", 8},
      {"have with mark", "46", " ", "1", 7},
      {"code that no head carries", "99", " ", " ", 0},
      {"code after every head", "\xFF\xFF", " ", " ", 0},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindRowClass(c.code, c.class_mark, c.mark), c.expected);
  }
}

TEST_F(CompatibilityClassesTest, EmptyTablesGiveNoClass) {
  linguistic_data.matrix.clear();
  EXPECT_EQ(FindRowClass("33", " ", " "), 0);
  linguistic_data.column_classes.fill(ClassHead());
  EXPECT_EQ(FindColumnClass("33", " ", " "), 0);
}

TEST_F(CompatibilityClassesTest, NormaliseWritesClassesAndMarks) {
  Build(
      "a class:& = x/33 + y/4а/2\n"
      "b class:d = x/33/ | b class:o = y/33 | b class:x = z/11\n"
      "c span:0 = x/33 .row:7 | c = y/99\n"
      "has = x/46/1 | having = y/46/1\n"
      "go class:d = x/4а/4 | go class:s = y/4а/0\n");
  NormaliseReadingMarks();
  const Reading& a = Words().FirstReading(1);
  // "&" is blanked by the first variant; the second sees a blank class.
  EXPECT_EQ(a.class_mark.view(), " ");
  EXPECT_EQ(a.variant(1).column_class, 5);
  EXPECT_EQ(a.variant(1).row_class, 4);
  EXPECT_EQ(a.variant(2).column_class, 9);
  EXPECT_EQ(a.variant(2).row_class, 0);  // no row head "4а" with mark "2"

  const Reading& noun_d = *Words().Word(2).first;
  EXPECT_EQ(noun_d.variant(1).mark.view(), " ");  // an empty mark becomes a blank
  EXPECT_EQ(noun_d.variant(1).column_class, 6);
  EXPECT_EQ(noun_d.variant(1).row_class, 0);  // no row head "33" of class d
  const Reading& noun_o = *noun_d.next;
  EXPECT_EQ(noun_o.variant(1).column_class, 5);  // columns know no class o for nouns
  EXPECT_EQ(noun_o.variant(1).row_class, 5);
  const Reading& preposition_x = *noun_o.next;
  EXPECT_EQ(preposition_x.variant(1).column_class, 1);  // nor class x for prepositions
  EXPECT_EQ(preposition_x.variant(1).row_class, 3);

  // A reading with span 0 gets a column class but keeps its row class.
  const Reading& unfound = *Words().Word(3).first;
  EXPECT_EQ(unfound.variant(1).column_class, 5);
  EXPECT_EQ(unfound.variant(1).row_class, 7);
  EXPECT_EQ(unfound.next->variant(1).column_class, 0);
  EXPECT_EQ(unfound.next->variant(1).row_class, 0);

  // "46" loses its mark before the row lookup, except for "having".
  const Reading& has = *Words().Word(4).first;
  EXPECT_EQ(has.variant(1).mark.view(), " ");
  EXPECT_EQ(has.variant(1).row_class, 6);
  EXPECT_EQ(has.next->variant(1).mark.view(), "1");
  EXPECT_EQ(has.next->variant(1).row_class, 7);

  // Verbs look their class mark up in both tables; "s" is blanked first.
  const Reading& go_d = *Words().Word(5).first;
  EXPECT_EQ(go_d.variant(1).column_class, 10);
  EXPECT_EQ(go_d.variant(1).row_class, 0);
  EXPECT_EQ(go_d.next->class_mark.view(), " ");
  EXPECT_EQ(go_d.next->variant(1).column_class, 8);
  EXPECT_EQ(go_d.next->variant(1).row_class, 9);
}

// The classes of one look-up are remembered from sentence to sentence; a
// change of the heads, in place or of the row count, must be seen by the
// next sentence as if nothing had been remembered.
TEST_F(CompatibilityClassesTest, ChangedHeadsAreSeenByTheNextSentence) {
  const char* sentence =
      "a = x/33 | a class:o = y/33\n"
      "go = x/4а/0 | go class:d = y/4а/3\n"
      "b class:d = x/11\n";
  struct Change {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> columns;
  };
  const Change changes[] = {
      {"unchanged", kRows, kColumns},
      {"rows shifted by one", [] {
         std::vector<std::string> rows = {"_01_"};
         rows.insert(rows.end(), kRows.begin(), kRows.end());
         return rows;
       }(), kColumns},
      {"one column head renamed in place", kRows, [] {
         std::vector<std::string> columns = kColumns;
         columns[4] = "_34_";  // "33" now has no plain column
         return columns;
       }()},
      {"one row head renamed in place", [] {
         std::vector<std::string> rows = kRows;
         rows[4] = "o34_";  // no "33" row of class o
         return rows;
       }(), kColumns},
      {"no tables", {}, {}},
      {"back to the first tables", kRows, kColumns},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    InstallTestMatrix(change.rows, change.columns);
    Build(sentence);
    NormaliseReadingMarks();
    for (int w = 1; w <= WordCount(); ++w) {
      for (const Reading* r = Words().Word(w).first; r != nullptr; r = r->next) {
        const Variant& v = r->variant(1);
        std::string_view class_mark = r->class_mark.view();
        // The direct look-ups, with the selection NormaliseReadingMarks makes.
        bool verb = v.code == kCodePlainVerb;
        bool noun_o = v.code == kCodeNoun && class_mark == "o";
        bool preposition_d = v.code == kCodePreposition && class_mark == "d";
        int column = FindColumnClass(v.code.view(), verb || preposition_d ? class_mark : " ",
                                     verb ? v.mark.view() : " ");
        int row = FindRowClass(v.code.view(), verb || noun_o || preposition_d ? class_mark : " ",
                               verb ? v.mark.view() : " ");
        SCOPED_TRACE(std::string(r->source.view()) + " class " + std::string(class_mark));
        EXPECT_EQ(v.column_class, column);
        EXPECT_EQ(v.row_class, row);
      }
    }
    ResetSentenceModel();
  }
}

}  // namespace
}  // namespace vesk
