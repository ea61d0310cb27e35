#include "core/en_ru/resolution/homonym_resolution.h"

#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/en_ru/passes.h"
#include "core/frame/data/linguistic_data.h"
#include "core/en_ru/shared/clause_rules.h"
#include "core/frame/model/compatibility_classes.h"
#include "core/frame/model/model_test_support.h"
#include "core/frame/testing/loaded_core.h"
#include "core/frame/vesk_api.h"
#include "platform/code_page.h"
#include "platform/global_memory.h"
#include "platform/module.h"

namespace vesk {
namespace {

// The synthetic matrix: rows and columns by number.
enum Row { kRow11 = 1, kRow20, kRow22, kRow33, kRowAnimate33, kRow47, kRow4a, kRow66, kRow77 };
enum Column {
  kCol20 = 1,
  kCol22,
  kCol25,
  kCol33,
  kCol4a,
  kCol4a0,
  kCol4a1,
  kCol4a3,
  kCol4ae,
  kCol4b,
  kCol66
};
const std::vector<std::string> kRowHeads = {"_11_", "_20_",    "_22_", "_33_", "o33_",
                                            "_47_", "_4\xE0_", "_66_", "_77_"};
const std::vector<std::string> kColumnHeads = {"_20_",    "_22_",    "_25_",    "_33_",
                                               "_4\xE0_", "_4\3400", "_4\3401", "_4\3403",
                                               "_4\340e", "_4\xE1_", "_66_"};

enum CellSide { kLeft = 0, kRight = 1 };

struct CellSetting {
  int row;
  int column;
  CellSide side;
  char cell;
};

// Every test starts from a matrix whose used cells are all "." (compatible)
// and sets the cells it is about.
class HomonymResolutionTest : public MatrixModelTest {
 protected:
  void SetUp() override {
    MatrixModelTest::SetUp();
    ResetMatrix();
  }

  static void ResetMatrix() { InstallTestMatrix(kRowHeads, kColumnHeads, '.'); }

  static void SetCell(int row, int column, CellSide side, char cell) {
    linguistic_data.matrix[static_cast<size_t>(row) - 1]
        .cells[static_cast<size_t>(column) - 1][side] = static_cast<uint8_t>(cell);
  }
  static void SetCells(const std::vector<CellSetting>& cells) {
    for (const CellSetting& c : cells) SetCell(c.row, c.column, c.side, c.cell);
  }

  // Builds the sentence, gives it its classes and runs the elimination.
  void Eliminate(std::string_view notation) {
    Build(notation);
    NormaliseReadingMarks();
    EliminateIncompatibleReadings();
  }

  // The readings of word k, each as its translations joined by "+".
  static std::string Labels(int k) {
    std::string out;
    for (const Reading* r = Words().Word(k).first; r != nullptr; r = r->next) {
      if (!out.empty()) out += ' ';
      for (int v = 1; v <= r->variants_used; ++v) {
        if (v > 1) out += '+';
        out += Utf8(r->ReadVariant(v).translation.view());
      }
    }
    return out;
  }
};

// "the book good ." with "book" a noun or a verb: the cells of the verb's
// column against "the" (left) and "good" (right) decide.
TEST_F(HomonymResolutionTest, EachCellCharacter) {
  struct Case {
    const char* name;
    char left;
    char right;
    const char* expected;
  };
  const Case cases[] = {
      {"compatible on both sides", '.', '.', "noun verb"},
      {"incompatible left", '-', '.', "noun"},
      {"incompatible right", '.', '-', "noun"},
      {"left neighbour decides", '+', '.', "verb"},
      {"right neighbour decides", '.', '+', "verb"},
      {"right neighbour decides before an incompatible left", '-', '+', "verb"},
      {"blank cell has no effect", ' ', '.', "noun"},
      {"unknown character has no effect", 'x', '.', "noun"},
      {"look right has no effect on the left", '>', '.', "noun"},
      {"look left has no effect on the right", '.', '<', "noun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetCell(kRow77, kCol4a, kLeft, c.left);
    SetCell(kRow22, kCol4a, kRight, c.right);
    Eliminate(
        "the = the/77\n"
        "book = noun/33 | book = verb/4а\n"
        "good = good/22\n"
        ". = ./!!\n");
    EXPECT_EQ(Labels(2), c.expected);
    ExpectInvariants();
  }
}

// The same mechanics on a matrix of three rows (adjective, noun, article)
// and three columns (adjective, noun, verb): "the book good ." with "book"
// a noun or a verb, each cell character on each side of the verb's column.
TEST_F(HomonymResolutionTest, ThreeByThreeMatrix) {
  const std::vector<std::string> rows = {"_22_", "_33_", "_77_"};
  const std::vector<std::string> columns = {"_22_", "_33_", "_4\xE0_"};
  constexpr int kAdjectiveRow = 1;
  constexpr int kArticleRow = 3;
  constexpr int kNounColumn = 2;
  constexpr int kVerbColumn = 3;
  auto install = [&] { InstallTestMatrix(rows, columns, '.'); };
  struct Case {
    const char* name;
    char left;   // the verb against "the"
    char right;  // the verb against "good"
    char noun_right;  // the noun against "good"
    const char* sentence;
    const char* expected;
  };
  const char* kTheBookGood = "the = the/77\nbook = noun/33 | book = verb/4а\ngood = good/22\n. = ./!!\n";
  const char* kTheBookAs = "the = the/77\nbook = noun/33 | book = verb/4а\nas = as/22\n. = ./!!\n";
  // An article right of the verb rejects it: what ">" finds one word on.
  const char* kTheBookFineThe =
      "the = the/77\nbook = noun/33 | book = verb/4а\nfine = fine/22\nthe = the/77\n. = ./!!\n";
  const char* kTheyBookGood =
      "they = they/33\nbook = noun/33 | book = verb/4а\ngood = good/22\n. = ./!!\n";
  const Case cases[] = {
      {"all compatible", '.', '.', '.', kTheBookGood, "noun verb"},
      {"- on the left", '-', '.', '.', kTheBookGood, "noun"},
      {"- on the right", '.', '-', '.', kTheBookGood, "noun"},
      {"+ on the left", '+', '.', '.', kTheBookGood, "verb"},
      {"+ on the right", '.', '+', '.', kTheBookGood, "verb"},
      {"< on the right has no effect", '.', '<', '.', kTheBookGood, "noun"},
      {"> on the left has no effect", '>', '.', '.', kTheBookGood, "noun"},
      {"> before as keeps", '.', '>', '.', kTheBookAs, "noun verb"},
      {"> looks one word further", '.', '>', '.', kTheBookFineThe, "noun"},
      {"without > the next word alone counts", '.', '.', '.', kTheBookFineThe, "noun verb"},
      {"* on the right: a noun after an article", '.', '-', '*', kTheBookGood, "noun"},
      {"* on the right: no noun after a pronoun", '.', '.', '*', kTheyBookGood, "verb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    install();
    SetCell(kArticleRow, kVerbColumn, kLeft, c.left);
    SetCell(kAdjectiveRow, kVerbColumn, kRight, c.right);
    SetCell(kAdjectiveRow, kNounColumn, kRight, c.noun_right);
    SetCell(kArticleRow, kVerbColumn, kRight, '-');
    Eliminate(c.sentence);
    EXPECT_EQ(Labels(2), c.expected);
    ExpectInvariants();
  }
}

TEST_F(HomonymResolutionTest, WordWhoseReadingsAreAllRejectedKeepsThemAll) {
  SetCells({{kRow77, kCol4a, kLeft, '-'}, {kRow77, kCol33, kLeft, '-'}});
  Eliminate("the = the/77\nbook = noun/33 | book = verb/4а\ngood = good/22\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun verb");
}

TEST_F(HomonymResolutionTest, LastWordIsNeverTested) {
  SetCells({{kRow77, kCol4a, kLeft, '-'}});
  Eliminate("the = the/77\nbook = noun/33 | book = verb/4а\n");
  EXPECT_EQ(Labels(2), "noun verb");
}

TEST_F(HomonymResolutionTest, ColumnClassZeroAlwaysSurvives) {
  SetCells({{kRow77, kCol33, kLeft, '-'}, {kRow77, kCol4a, kLeft, '-'}});
  // "99" has no column head; the noun is rejected.
  Eliminate("the = the/77\nbook = noun/33 | book = thing/99\ngood = good/22\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "thing");
}

TEST_F(HomonymResolutionTest, NeighbourWithRowClassZeroKeeps) {
  for (int row = kRow11; row <= kRow77; ++row) SetCell(row, kCol4a, kLeft, '-');
  Eliminate("so = so/99\nbook = noun/33 | book = verb/4а\ngood = good/22\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun verb");
  Eliminate("the = the/77\nbook = noun/33 | book = verb/4а\ngood = good/22\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun");
}

TEST_F(HomonymResolutionTest, LookRightKeepsAfterAsElseLooksFurther) {
  struct Case {
    const char* name;
    const char* sentence;
    char beyond;  // the verb's right cell against "good"
    const char* expected;
  };
  const Case cases[] = {
      {"\"as\" keeps without looking further",
       "book = noun/33 | book = verb/4а\nas = as/77\n"
       "good = good/22\n. = ./!!\n",
       '-', "noun verb"},
      {"another word repeats the test further right",
       "book = noun/33 | book = verb/4а\n"
       "so = so/77\ngood = good/22\n. = ./!!\n",
       '-', "noun"},
      {"further right compatible",
       "book = noun/33 | book = verb/4а\nso = so/77\n"
       "good = good/22\n. = ./!!\n",
       '.', "noun verb"},
      {"the sentence end keeps", "book = noun/33 | book = verb/4а\nso = so/77\n", '-', "noun verb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatrix();
    SetCells({{kRow77, kCol4a, kRight, '>'}, {kRow22, kCol4a, kRight, c.beyond}});
    Eliminate(c.sentence);
    EXPECT_EQ(Labels(1), c.expected);
  }
}

TEST_F(HomonymResolutionTest, LookLeftKeepsAfterAsElseLooksFurther) {
  struct Case {
    const char* name;
    const char* sentence;
    char beyond;
    const char* expected;
  };
  const Case cases[] = {
      {"\"as\" keeps", "good = good/22\nas = as/77\nbook = noun/33 | book = verb/4а\n. = ./!!\n",
       '-', "noun verb"},
      {"further left incompatible",
       "good = good/22\nso = so/77\nbook = noun/33 | book = verb/4а\n. = ./!!\n", '-', "noun"},
      {"further left compatible",
       "good = good/22\nso = so/77\nbook = noun/33 | book = verb/4а\n. = ./!!\n", '.', "noun verb"},
      {"the sentence start keeps a plain verb",
       "so = so/77\nbook = noun/33 | book = verb/4а\n"
       ". = ./!!\n",
       '-', "noun verb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatrix();
    SetCells({{kRow77, kCol4a, kLeft, '<'}, {kRow22, kCol4a, kLeft, c.beyond}});
    Eliminate(c.sentence);
    EXPECT_EQ(Labels(Words().word_count() - 1), c.expected);
  }
}

// A sweep runs from the last word to the first, so a word that loses a
// reading late in a sweep changes what the words right of it see only in
// the next sweep: those words are tested again, whether the changed word is
// their neighbour or is reached through a "<" cell further left. In both
// sentences "the" rejects the verb of the second word only after the
// fourth or third word was tested with both of its readings before it.
TEST_F(HomonymResolutionTest, LaterSweepRetestsWordsThatSawAChangedWord) {
  struct Case {
    const char* name;
    const char* sentence;
    std::vector<CellSetting> cells;
    int word;
    const char* expected;
  };
  const Case cases[] = {
      {"the changed word is the neighbour",
       "the = the/77\nbook = noun/33 | book = verb/4а\nlight = noun/33 | light = adj/22\n"
       "good = good/22\n. = ./!!\n",
       {{kRow77, kCol4a, kLeft, '-'}, {kRow33, kCol22, kLeft, '-'}},
       3,
       "noun"},
      {"the changed word is reached through a look-left cell",
       "the = the/77\nbook = noun/33 | book = verb/4а\nvery = very/66\n"
       "light = noun/33 | light = adj/22\ngood = good/22\n. = ./!!\n",
       {{kRow77, kCol4a, kLeft, '-'}, {kRow66, kCol22, kLeft, '<'}, {kRow33, kCol22, kLeft, '-'}},
       4,
       "noun"},
      {"without the change both readings stay",
       "a = a/22\nbook = noun/33 | book = verb/4а\nvery = very/66\n"
       "light = noun/33 | light = adj/22\ngood = good/22\n. = ./!!\n",
       {{kRow77, kCol4a, kLeft, '-'}, {kRow66, kCol22, kLeft, '<'}, {kRow33, kCol22, kLeft, '-'}},
       4,
       "noun adj"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatrix();
    SetCells(c.cells);
    Eliminate(c.sentence);
    EXPECT_EQ(Labels(c.word), c.expected);
    ExpectInvariants();
  }
}

TEST_F(HomonymResolutionTest, DecidingCellKeepsItsAlliesAndPrunesTheNeighbour) {
  SetCells(
      {{kRow77, kCol4a, kLeft, '+'}, {kRow77, kCol33, kLeft, '-'}, {kRow77, kCol22, kLeft, '+'}});
  Eliminate(
      "that = det/77 | that = pron/33\n"
      "book = noun/33 | book = verb1/4а | book = verb2/4а | book = adj/22\n"
      "good = good/22\n"
      ". = ./!!\n");
  // The winner, the reading of its column and the reading whose own cell
  // is "+" stay; the neighbour keeps the readings of the deciding row.
  EXPECT_EQ(Labels(2), "verb1 verb2 adj");
  EXPECT_EQ(Labels(1), "det");
  EXPECT_EQ(Words().Word(2).reading_count, 3);
  EXPECT_EQ(Words().Word(1).reading_count, 1);
}

TEST_F(HomonymResolutionTest, SentenceStart) {
  struct Case {
    const char* name;
    const char* first_word;
    const char* expected;
  };
  const Case cases[] = {
      {"first person verb, short adjective and reflexive verb need a subject",
       "go = v1/4а/1 | go = short/25 | go = refl/4б | go = noun/33", "noun"},
      {"all rejected, all stay", "go = v1/4а/1 | go = short/25", "v1 short"},
      {"a plain verb may start a sentence", "go = v/4а/0 | go = short/25", "v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Eliminate(std::string(c.first_word) + "\ngood = good/22\n. = ./!!\n");
    EXPECT_EQ(Labels(1), c.expected);
  }
}

TEST_F(HomonymResolutionTest, UnfoundNeighbourIsAnEdge) {
  // On the right an unfound word keeps; on the left it is the sentence start.
  // The unfound word keeps the row class it has; without the edge rule its
  // cells would reject the verb.
  SetCells({{kRow33, kCol4a1, kRight, '-'}, {kRow33, kCol4a1, kLeft, '-'}});
  Eliminate("x = x/22\ngo = v1/4а/1 | go = noun/33\nzork span:0 = zork/33 .row:4\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "v1 noun");
  SetCells({{kRow33, kCol4a1, kLeft, '.'}});
  Eliminate("zork span:0 = zork/33 .row:4\ngo = v1/4а/1 | go = noun/33\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun");
}

TEST_F(HomonymResolutionTest, LeftNeighbourEndingInAMarkerIsTheWordBeforeIt) {
  SetCells({{kRow11, kCol4a, kLeft, '-'}, {kRow22, kCol4a, kLeft, '-'}});
  // The marker after "x" stands for no word: the adjective is the neighbour.
  Eliminate("x = x/22 + */11/2\nbook = noun/33 | book = verb/4а\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun");
  // A neighbour that is nothing but a marker has no class: kept.
  Eliminate("* = */11/2\nbook = noun/33 | book = verb/4а\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "noun verb");
}

TEST_F(HomonymResolutionTest, AdverbialReadingsAreJudgedByTheirSecondVariant) {
  // The second variant's left neighbour is the adverb of its own reading.
  SetCells({{kRow66, kCol4a, kLeft, '-'}});
  Eliminate("the = the/77\nvery = adv/66 + noun/33 | very = adv/66 + verb/4а\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "adv+noun");
  // When one reading does not start with an adverb, every reading is judged
  // by its first variant: the verb's neighbour is "the".
  Eliminate("the = the/77\nvery = adv/66 + noun/33 | very = verb/4а\n. = ./!!\n");
  EXPECT_EQ(Labels(2), "adv+noun verb");
}

TEST_F(HomonymResolutionTest, WordTests) {
  struct Case {
    const char* name;
    std::vector<CellSetting> cells;
    const char* sentence;
    int word;
    const char* expected;
  };
  const Case cases[] = {
      {"1: noun after an adverb of degree",
       {{kRow66, kCol33, kLeft, '*'}},
       "very class:d = very/66\nbook = noun/33 | book = verb/4а\n. = ./!!\n",
       2,
       "noun verb"},
      {"1: noun after another adverb",
       {{kRow66, kCol33, kLeft, '*'}},
       "now = now/66\nbook = noun/33 | book = verb/4а\n. = ./!!\n",
       2,
       "verb"},
      {"2: adjective before a settled noun decides",
       {{kRow33, kCol22, kRight, '*'}},
       "big = adj/22 | big = noun/33\nbook = book/33\n. = ./!!\n",
       1,
       "adj"},
      {"2: not before a subject pronoun",
       {{kRow33, kCol22, kRight, '*'}},
       "big = adj/22 | big = noun/33\nthey = they/33\n. = ./!!\n",
       1,
       "adj noun"},
      {"2: not before a hyphenated translation",
       {{kRow33, kCol22, kRight, '*'}},
       "big = adj/22 | big = noun/33\nbook = -book/33\n. = ./!!\n",
       1,
       "adj noun"},
      {"2: not before an ambiguous word",
       {{kRow33, kCol22, kRight, '*'}},
       "big = adj/22 | big = noun/33\nbook = book/33 | book = read/4а\n. = ./!!\n",
       1,
       "adj noun"},
      {"3: noun after an article",
       {{kRow22, kCol33, kRight, '*'}, {kRow22, kCol4a, kRight, '-'}},
       "the = the/77\nbook = verb/4а | book = noun/33\ngood = good/22\n. = ./!!\n",
       2,
       "noun"},
      {"3: not after a pronoun",
       {{kRow22, kCol33, kRight, '*'}, {kRow22, kCol4a, kRight, '-'}},
       "they = they/33\nbook = verb/4а | book = noun/33\ngood = good/22\n. = ./!!\n",
       2,
       "verb noun"},
      {"4: a participle before \"by\" decides",
       {{kRow33, kCol20, kLeft, '*'}},
       "it = it/33\nclosed = verb/4а/4 | closed = part/20/e\nby = by/11\n. = ./!!\n",
       2,
       "part"},
      {"4: not after \"it\"",
       {{kRow33, kCol20, kLeft, '*'}},
       "it = it/33\nclosed = verb/4а/4 | closed = part/20/e\nnow = now/66\n. = ./!!\n",
       2,
       "verb"},
      {"4: not after an animate noun",
       {{kRowAnimate33, kCol20, kLeft, '*'}},
       "man class:o = man/33\nclosed = verb/4а/4 | closed = part/20/e\nnow = now/66\n. = ./!!\n",
       2,
       "verb"},
      {"4: otherwise compatible",
       {{kRow33, kCol20, kLeft, '*'}},
       "door = door/33\nclosed = verb/4а/4 | closed = part/20/e\nnow = now/66\n. = ./!!\n",
       2,
       "verb part"},
      {"4: compatible on the right",
       {{kRow66, kCol20, kRight, '*'}, {kRow66, kCol4a, kRight, '-'}},
       "door = door/33\nclosed = verb/4а | closed = part/20/e\nnow = now/66\n. = ./!!\n",
       2,
       "part"},
      {"5: verb after \"which\" decides",
       {{kRow22, kCol4a, kLeft, '*'}},
       "which = which/22\nbook = verb/4а | book = noun/33\n. = ./!!\n",
       2,
       "verb"},
      {"5: after \"that\" compatible",
       {{kRow22, kCol4a, kLeft, '*'}},
       "that = that/22\nbook = verb/4а | book = noun/33\n. = ./!!\n",
       2,
       "verb noun"},
      {"5: after another adjective incompatible",
       {{kRow20, kCol4a, kLeft, '*'}},
       "done = done/20\nbook = verb/4а | book = noun/33\n. = ./!!\n",
       2,
       "noun"},
      {"6: imperfective after \"will\" decides",
       {{kRow47, kCol4a0, kLeft, '*'}},
       "will = will/47\ngo = verb/4а/0 | go = noun/33\n. = ./!!\n",
       2,
       "verb"},
      {"6: imperfective after another modal",
       {{kRow47, kCol4a0, kLeft, '*'}},
       "can = can/47\ngo = verb/4а/0 | go = noun/33\n. = ./!!\n",
       2,
       "verb noun"},
      {"7: perfective after \"will\"",
       {{kRow47, kCol4a3, kLeft, '*'}},
       "will = will/47\ngo = verb/4а/3 | go = noun/33\n. = ./!!\n",
       2,
       "verb noun"},
      {"7: perfective after another modal decides",
       {{kRow47, kCol4a3, kLeft, '*'}},
       "can = can/47\ngo = verb/4а/3 | go = noun/33\n. = ./!!\n",
       2,
       "verb"},
      {"8: short adjective after a verb-or-noun",
       {{kRow4a, kCol25, kLeft, '*'}, {kRow33, kCol25, kLeft, '*'}},
       "book = read/4а | book = thing/33\nready = short/25 | ready = noun/33\n. = ./!!\n",
       2,
       "noun"},
      {"9: otherwise compatible",
       {{kRow4a, kCol25, kLeft, '*'}, {kRow33, kCol25, kLeft, '*'}},
       "book = thing/33\nready = short/25 | ready = noun/33\n. = ./!!\n",
       2,
       "short noun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMatrix();
    SetCells(c.cells);
    Eliminate(c.sentence);
    EXPECT_EQ(Labels(c.word), c.expected);
    ExpectInvariants();
  }
}

TEST_F(HomonymResolutionTest, SentenceWithoutAmbiguityIsLeftAlone) {
  SetCells({{kRow77, kCol33, kLeft, '-'}});
  Build("the = the/77\nbook = noun/33\n. = ./!!\n");
  std::string before = Dump();
  ResolveHomonyms();
  EXPECT_EQ(Dump(), before);  // no classes were written
}

TEST_F(HomonymResolutionTest, KeptFlagsHoldManyReadings) {
  std::string word = "book = verb/4а";
  for (int i = 0; i < 320; ++i) word += " | book = n" + std::to_string(i) + "/33";
  SetCells({{kRow77, kCol4a, kLeft, '-'}});
  Eliminate("the = the/77\n" + word + "\ngood = good/22\n. = ./!!\n");
  EXPECT_EQ(Words().Word(2).reading_count, 320);
  EXPECT_EQ(Labels(2).substr(0, 6), "n0 n1 ");
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

std::vector<uint8_t> ReadBinFile(const std::string& name) {
  std::ifstream in(std::string(VESK_BIN_DIR) + "/" + name, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// The shipped matrix and column heads, on sentences as the dictionary and the
// word analysis hand them over.
class ShippedMatrixTest : public MatrixModelTest {
 protected:
  void SetUp() override {
    MatrixModelTest::SetUp();
    ASSERT_TRUE(ParseCompatibilityMatrix(ReadBinFile("tabmv.dat"), linguistic_data));
    ASSERT_TRUE(ParseColumnClasses(ReadBinFile("upper.dat"), linguistic_data));
    ASSERT_GT(linguistic_data.matrix.size(), 30u);
  }
};

TEST_F(ShippedMatrixTest, DecidesTheCommonAmbiguities) {
  struct Case {
    const char* name;
    const char* sentence;
    int word;
    const char* expected;  // the word's dump afterwards, without classes
  };
  const Case cases[] = {
      {"a noun after an article", "the = */77\nbook = книг/33/3 | book = заказыва/4а/0\n. = ./!!\n",
       2, "книг/33"},
      {"a noun after an article, not a modal",
       "a = */77\ncan = мо/47/0 | can = банк/33/3\n. = ./!!\n", 2, "банк/33"},
      {"a verb after a subject pronoun",
       "they class:p = они/33/2\nbook = книг/33/3 | book = заказыва/4а/0\n. = ./!!\n", 2,
       "заказыва/4а"},
      {"a modal after a subject pronoun",
       "i class:p = я/33/5\ncan = мо/47/0 | can = банк/33/3\n. = ./!!\n", 2, "мо/47"},
      {"a verb after a modal",
       "you class:p = в/33/8\ncan = мо/47/0\nbook = книг/33/3 | book = заказыва/4а/0\n"
       "rooms = комнат/33/2\n. = ./!!\n",
       3, "заказыва/4а"},
      {"a verb after \"to\"",
       "we class:p = мы/33/6\nwant = хоте/4а/0\nto class:x = к/11/3\n"
       "book = книг/33/3 | book = заказыва/4а/0\na = */77\nroom = комнат/33/3\n. = ./!!\n",
       4, "заказыва/4а"},
      {"\"to\" before a verb is the infinitive's, which writes nothing",
       "we class:p = мы/33/6\nwant = хоте/4а/0\nto class:d = к/11/3 | to class:x = */11/3\n"
       "book = книг/33/3 | book = заказыва/4а/0\na = */77\nroom = комнат/33/3\n. = ./!!\n",
       3, "*/11"},
      {"and the word after it the verb",
       "we class:p = мы/33/6\nwant = хоте/4а/0\nto class:d = к/11/3 | to class:x = */11/3\n"
       "book = книг/33/3 | book = заказыва/4а/0\na = */77\nroom = комнат/33/3\n. = ./!!\n",
       4, "заказыва/4а"},
      {"a verb after an adverb that is not of degree",
       "they class:p = они/33/2\noften = часто/66\nbook = книг/33/3 | book = заказыва/4а/0\n"
       "rooms = комнат/33/2\n. = ./!!\n",
       3, "заказыва/4а"},
      {"a noun after an adjective",
       "the = */77\nold = стар/22\nbook = книг/33/3 | book = заказыва/4а/0\n. = ./!!\n", 3,
       "книг/33"},
      {"an adjective before a noun",
       "the = */77\nlight = свет/33/1 | light = светл/22\n"
       "room = комнат/33/3\n. = ./!!\n",
       2, "светл/22"},
      {"a noun before a verb",
       "the = */77\nlight = свет/33/1 | light = светл/22\n"
       "is = б/45/1/дб\ngood = хорош/25\n. = ./!!\n",
       2, "свет/33"},
      {"\"that\" before a verb is the pronoun",
       "that = т/22 | that = это/33/4\nis = б/45/1/дб\ngood = хорош/25\n. = ./!!\n", 1, "это/33"},
      {"\"that\" before a noun is the demonstrative",
       "i class:p = я/33/5\nlike = люб/4а/0\nthat = т/22 | that = это/33/4\nbook = книг/33/3\n"
       ". = ./!!\n",
       3, "т/22"},
      {"a participle before \"by\"",
       "the = */77\ndoor = двер/33/3\nclosed = закрыл/4а/4 | closed = закрыт/20/e\nby = */11/5\n"
       "wind = ветр/33/1\n. = ./!!\n",
       3, "закрыт/20"},
      {"a verb after an animate noun",
       "the = */77\nman class:o = человек/33/1\nclosed = закрыл/4а/4 | closed = закрыт/20/e\n"
       "the = */77\ndoor = двер/33/3\n. = ./!!\n",
       3, "закрыл/4а"},
      {"a noun-or-verb after a pronoun and before an adverb is the verb",
       "the = */77\nwoman class:o = женщин/33/3\nwho = кто/33/1\n"
       "lives = жизн/33/2 | lives = жи/4а\nhere = здесь/66\n. = ./!!\n",
       4, "жи/4а"},
      {"and before a preposition",
       "who = кто/33/1\nlives = жизн/33/2 | lives = жи/4а\nin = в/11/6\nthe = */77\n"
       "house = дом/33/1\n. = ./!!\n",
       2, "жи/4а"},
      {"after an article it is the noun before a preposition",
       "the = */77\nwork = работ/33/3 | work = работа/4а/0\nin = в/11/6\n"
       "gardens = сад/33/2\n. = ./!!\n",
       2, "работ/33"},
      {"an adjective-or-noun before a preposition is the noun",
       "the = */77\nlight = светл/22 | light = свет/33/1\nin = в/11/6\n"
       "rooms = комнат/33/2\n. = ./!!\n",
       2, "свет/33"},
      {"\"have\" before a noun group is the verb",
       "i class:p = я/33/5\nhave = им/46/0/а8 | have = им/4а/0/а8 + */11/4\na = */77\n"
       "book = книг/33/3\n. = ./!!\n",
       2, "им/4а"},
      {"\"one\" before a verb is the pronoun",
       "one = од/01 | one = один/33/1\nis = б/45/1/дб\nenough = достаточн/25\n. = ./!!\n", 1,
       "один/33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.sentence);
    // The matrix alone: the phrase rules around it may rewrite these words
    // ("One is enough" is the generic pronoun to the word chain).
    NormaliseReadingMarks();
    EliminateIncompatibleReadings();
    const Reading* first = Words().Word(c.word).first;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->next, nullptr) << Dump();
    EXPECT_EQ(
        Utf8(first->variant(1).translation.view()) + "/" + Utf8(first->variant(1).code.view()),
        c.expected);
    ExpectInvariants();
  }
}

// Words the matrix leaves with more than one reading, or cuts down to a set:
// each case lists every reading that survives, as translation/code/mark (no
// mark when it is blank).
TEST_F(ShippedMatrixTest, KeepsTheReadingsThatFit) {
  struct Case {
    const char* name;
    std::string sentence;
    int word;
    const char* expected;
  };
  // "gave" as the word analysis hands it over: both aspects of the past, the
  // reflexive, the participle and the short form; the perfective sense of
  // "give" carries the class "c".
  const std::string gave =
      "gave = да/4а/2 + */11/7 | gave = да/4б/2 + */11/7 | gave class:c = да/4а/4 + */11/7 | "
      "gave class:c = да/20/e + */11/7 | gave class:c = да/25/* + */11/7\n";
  const std::string saw =
      "saw = ви/4а/2 + */11/4 | saw = ви/4б/2 | saw = уви/4а/4 + */11/4 | "
      "saw = уви/20/e + */99/4 | saw = уви/25/*\n";
  const std::string coming = "coming = прихо/4а/1 | coming = прихо/20/i | coming = прихо/88/3\n";
  const std::string stopped =
      "stopped = останавлива/4а/2 + */11/4 | stopped = останавлива/4б/2 | "
      "stopped = останов/4а/4 + */11/4 | stopped = останов/20/e + */99/4 | "
      "stopped = останов/25/*\n";
  const std::string close = "close = закрыва/4а/0 | close = закр/4а/3 | close = близк/22\n";
  // "have" as the dictionary gives it: the verb иметь first, then the
  // auxiliary, which writes nothing.
  const std::string have = "have = им/4а/0 + */11/4 | have = */46/0\n";
  const std::string seen = "seen = ви/4а/2 + */11/4 | seen = уви/4а/4 + */11/4\n";
  const std::string worked = "worked = работа/4а/2 | worked = работа/4б/2\n";
  // "read" is its own past and participle: the word analysis gives it the
  // readings of the base form only.
  const std::string read = "read = чита/4а/0 + */11/4 | read = прочита/4а/3 + */11/4\n";
  const Case cases[] = {
      {"a completed act after a subject pronoun is the perfective past",
       ("she class:p = она/33/3\n" + gave + "the = */77\ngirl class:o = девоч/33/3\n. = ./!!\n"),
       2, "да/4а/4"},
      {"and after an animate noun",
       ("the = */77\nwoman class:o = женщин/33/3\n" + gave + "a = */77\npen = руч/33/3\n. = ./!!\n"),
       3, "да/4а/4"},
      {"another verb after a subject pronoun keeps its readings",
       ("i class:p = я/33/5\n" + saw + "the = */77\nchild = ребен/33/1\n. = ./!!\n"), 2,
       "ви/4а/2 ви/4б/2 уви/4а/4 уви/20/e уви/25/*"},
      {"an -ing form after an object pronoun is not the present",
       ("i class:p = я/33/5\nsaw = ви/4а/2\nhim = его/33/1\n" + coming + ". = ./!!\n"), 4,
       "прихо/20/i прихо/88/3"},
      {"an -ing form after a verb is not the present",
       ("he class:p = он/33/1\n" + stopped + "talking = разговарива/4а/1 | "
        "talking = разговарива/20/i | talking = разговарива/88/3\n. = ./!!\n"),
       3, "разговарива/20/i разговарива/88/3"},
      {"an -ing form after \"be\" may be the present",
       ("he class:p = он/33/1\nis = б/45/1/дб\n" + coming + ". = ./!!\n"), 3,
       "прихо/4а/1 прихо/20/i прихо/88/3"},
      {"no adjective before an article",
       (close + "the = */77\ndoor = двер/33/3\n. = ./!!\n"), 1,
       "закрыва/4а/0 закр/4а/3"},
      {"\"that\" before an article is the conjunction",
       "i class:p = я/33/5\nknow = зна/4а/0\nthat = т/22 | that = что/56\nthe = */77\n"
       "door = двер/33/3\nis = б/45/1/дб\nopen = открыт/25\n. = ./!!\n",
       3, "что/56"},
      {"\"to\" before a noun group keeps both readings, the preposition first",
       "we class:p = мы/33/6\nwent = по/4а/4\nto class:d = к/11/3 | to class:x = */11/3\n"
       "the = */77\nhouse = дом/33/1\n. = ./!!\n",
       3, "к/11/3 */11/3"},
      {"an adjective before a noun still decides",
       "the = */77\nclose = близк/22 | close = закрыва/4а/0\nfriend = друг/33/1\n. = ./!!\n", 2,
       "близк/22"},
      {"\"have\" before a perfective past is the auxiliary",
       ("she class:p = она/33/3\n" + have + seen + "him = его/33/1\n. = ./!!\n"), 2, "*/46"},
      {"and the past keeps only its perfective",
       ("she class:p = она/33/3\n" + have + seen + "him = его/33/1\n. = ./!!\n"), 3,
       "уви/4а/4"},
      {"\"have\" before a participle like its base form is the auxiliary",
       ("we class:p = мы/33/6\n" + have + read + "the = */77\nbook = книг/33/3\n. = ./!!\n"), 2,
       "*/46"},
      {"and that participle keeps only its perfective",
       ("we class:p = мы/33/6\n" + have + read + "the = */77\nbook = книг/33/3\n. = ./!!\n"), 3,
       "прочита/4а/3"},
      {"a past with no perfective keeps its readings",
       ("i class:p = я/33/5\n" + have + worked + "here = здесь/66\n. = ./!!\n"), 3,
       "работа/4а/2 работа/4б/2"},
      {"and \"have\" before it is the auxiliary too",
       ("i class:p = я/33/5\n" + have + worked + "here = здесь/66\n. = ./!!\n"), 2, "*/46"},
      {"the matrix looks past an adverb after \"have\"",
       ("i class:p = я/33/5\n" + have + "not = не/66\n" + seen + ". = ./!!\n"), 2, "*/46"},
      {"and before an adverb and a noun group it is the verb",
       ("i class:p = я/33/5\n" + have + "always = всегда/66\na = */77\nbook = книг/33/3\n"
        ". = ./!!\n"),
       2, "им/4а/0"},
      {"at the clause's end both stay, the verb first",
       ("i class:p = я/33/5\n" + have + ". = ./!!\n"), 2, "им/4а/0 */46"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.sentence);
    NormaliseReadingMarks();
    EliminateIncompatibleReadings();
    std::string readings;
    for (const Reading* r = Words().Word(c.word).first; r != nullptr; r = r->next) {
      if (!readings.empty()) readings += ' ';
      const Variant& v = r->ReadVariant(1);
      readings += Utf8(v.translation.view()) + "/" + Utf8(v.code.view());
      if (v.mark.view() != " ") readings += "/" + Utf8(v.mark.view());
    }
    EXPECT_EQ(readings, c.expected) << Dump();
    ExpectInvariants();
  }
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Sentences through the core's exports, as the engine server sends them: the
// library is loaded from the program folder and opened on the general
// dictionary; UTF-16 text goes in and out through TranslateMem.
class HomonymSentencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(core_.loaded()) << "cannot load vesk from " << VESK_BIN_DIR;
    ASSERT_EQ(core_.Open(), 0);
  }

  // The translation of `text` (UTF-8 in and out).
  std::string Translate(const std::string& text) { return core_.TranslateText(text); }

 private:
  harness::LoadedCore core_;
};

// Each sentence holds a word with two readings; the matrix picks one, which
// shows in the stem of the translation.
TEST_F(HomonymSentencesTest, MatrixPicksTheReading) {
  struct Case {
    const char* input;
    const char* chosen;    // a stem of the reading that wins
    const char* rejected;  // a stem of the one that loses
  };
  const Case cases[] = {
      {"Take the book.", "книг", "заказыва"},
      {"Open a can.", "банк", "мо"},
      {"They book rooms.", "заказыва", "книг"},
      {"I can.", "мо", "банк"},
      {"We like the light room.", "светл", "свет "},
      // The modal of a question stays, before its verb.
      {"Can you swim?", "мож", "банк"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out = Translate(c.input);
    EXPECT_NE(out.find(c.chosen), std::string::npos) << out;
    EXPECT_EQ(out.find(c.rejected), std::string::npos) << out;
  }
}

// Whole sentences whose reading the matrix settles: the perfective past of a
// completed act after its subject, a verb (not an adjective) before an
// article, which makes the sentence an imperative, and an "-ing" form that
// stays a participle for the rules of verb complements.
TEST_F(HomonymSentencesTest, MatrixSettlesTheSentence) {
  struct Case {
    const char* input;
    const char* expected;  // a part of the translation
  };
  const Case cases[] = {
      {"She gave the girl a pen.", "Она дала девочке ручку."},
      {"The woman gave the girl a pen.", "Женщина дала девочке ручку."},
      {"Close the window, please.", "Закройте окно, пожалуйста."},
      {"Close the door and open the window.", "Закройте дверь и откройте окно."},
      {"I saw him coming.", "что он приходит."},
      {"We saw them playing.", "что они "},
      {"He stopped talking.", " разговаривать."},
      {"She stopped reading.", " читать."},
      // A single completed act takes the perfective past.
      {"I saw the child.", "Я увидел ребёнка."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    std::string out = Translate(c.input);
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
}

// A question with "be" and "there" keeps its auxiliary in front, even when
// the noun after "there" may also be a verb, so the there-is rule renders it.
TEST_F(HomonymSentencesTest, ThereQuestionsKeepTheirAuxiliary) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {"Are there books on the table?", "Есть ли книги на столе?"},
      {"Were there books on the table?", "Были ли книги на столе?"},
      {"Are there cats in the house?", "Есть ли коты в доме?"},
      {"Is there a book on the table?", "Есть ли книга на столе?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(Translate(c.input), c.expected);
  }
}

}  // namespace
}  // namespace vesk

namespace vesk {
namespace {

// Random sentences of the words the rules look for: the pass and the
// relative-word rule never fail, never leave a word without a reading and
// keep the model whole.
TEST_F(ShippedMatrixTest, RandomSentencesKeepTheModelWhole) {
  const char* kWords[] = {
      "the = */77",
      "a = */77",
      "they class:p = они/33/2",
      "i class:p = я/33/5",
      "book = книг/33/3 | book = заказыва/4а/0",
      "can = мо/47/0 | can = банк/33/3",
      "does = */48/1",
      "did = */48/3",
      "is = б/45/1/дб",
      "be = б/45/0/дб",
      "have = име/4а/0 | have = име/46/0",
      "well = хорошо/66 | well = колодец/33",
      "what = какой/22 | what = что/33",
      "that = т/22 | that = что/56 | that = который/20",
      "who = кто/33 | who = который/20",
      "see = вид/4а/0 | see = увид/4а/3",
      "closed = закрыл/4а/4 | closed = закрыт/20/e",
      "light = свет/33/1 | light = светл/22",
      "big = велик/25",
      "very class:d = очень/66 + x/33",
      "and = и/55",
      ", = ,/**",
      "to class:x = к/11/3",
      "of = */11/2",
      "* = */11/2",
      "stone = камень/33/1",
      "wall = стена/33/3 + */11/2",
      "zork span:0 = zork/33",
      "which = который/22",
      "did\\ not = не/48/2",
  };
  const int n = static_cast<int>(std::size(kWords));
  uint32_t seed = 12345;
  auto next = [&](int range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
  };
  for (int round = 0; round < 400; ++round) {
    std::string sentence;
    int words = 2 + next(12);
    for (int i = 0; i < words - 1; ++i) sentence += std::string(kWords[next(n)]) + "\n";
    sentence += next(2) == 0 ? "? = ?/!!\n" : ". = ./!!\n";
    SCOPED_TRACE(sentence);
    Build(sentence);
    EXPECT_NO_THROW(RunEnglishPasses("learned words", "there-is questions"));
    EXPECT_NO_THROW(ResolveRelativeWords());
    ASSERT_EQ(CheckModelInvariants(), "");
    for (int k = 1; k <= Words().word_count(); ++k) {
      ASSERT_NE(Words().Word(k).first, nullptr) << "word " << k << "\n" << Dump();
    }
  }
}

}  // namespace
}  // namespace vesk
