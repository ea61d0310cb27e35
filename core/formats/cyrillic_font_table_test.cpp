/*
 * Builds font tables from an injected catalogue, from the built-in list and from a catalogue file
 * in the temporary folder, then asks FindCyrillicFace for replacements. Each test fills a
 * FontTable of its own through BuildFontTableFrom, so g_font_table is not touched and the tests
 * can run in any order. The file test goes the whole way, from text lines over CatalogueFace
 * entries to a replaced face name.
 */
#include "core/formats/cyrillic_font_table.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vesk {
namespace {

TEST(CyrillicFontTableTest, FindsFacesOverAnInjectedCatalogue) {
  // Tahoma, with 9 variants against 1 and 6, becomes the swiss default. Symbolic has no Cyrillic,
  // so family 5 has no default, and families 4 and 5 fall back to family 0's, which is roman's
  // Times New Roman.
  const std::vector<CatalogueFace> catalogue = {
      {"Arial CYR", 2, 1},  {"Times New Roman", 1, 10}, {"Courier New", 3, 10},
      {"Tahoma", 2, 9},     {"Verdana", 2, 6},          {"Symbolic", 5, 1, false},
  };
  struct Case {
    const char* name;
    bool windows_nt;
    std::string face;
    int family;
    bool replaced;
    std::string result;
  };
  const Case cases[] = {
      {"a face in the table stays", true, "Times New Roman", 1, false, "Times New Roman"},
      {"a missing face takes its CYR variant", true, "Arial", 2, true, "Arial CYR"},
      {"a Cyr variant is looked up with the NT suffix only", false, "Arial", 2, true, "Tahoma"},
      {"a CE face becomes the CYR variant", true, "Arial CE", 2, true, "Arial CYR"},
      {"an unknown face takes its family's default", true, "Garamond Premier", 1, true, "Times New Roman"},
      {"the swiss default has the most variants", true, "Helvetica", 2, true, "Tahoma"},
      {"a family without a default takes family 0's", true, "Zapf Chancery", 4, true, "Times New Roman"},
      {"a face without Cyrillic is not in the table", true, "Symbolic", 5, true, "Times New Roman"},
      {"a long name is looked up whole", true, std::string(300, 'x'), 3, true, "Courier New"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FontTable table;
    // The suffix is part of the table, so each case builds its own. With windows_nt false, "Arial"
    // looks for "Arial Cyr"; names compare with case, "Arial CYR" does not match, and Tahoma is
    // the answer.
    BuildFontTableFrom(catalogue, c.windows_nt, table);
    std::string face = c.face;
    EXPECT_EQ(FindCyrillicFace(table, face, c.family), c.replaced);
    EXPECT_EQ(face, c.result);
  }
}

TEST(CyrillicFontTableTest, AnEmptyCatalogueHasNoDefault) {
  FontTable table;
  BuildFontTableFrom({}, true, table);
  EXPECT_TRUE(FontTableHasNoDefault(table));
  std::string face = "Arial";
  // The returned answer is left unchecked; the rule here is that the name survives.
  FindCyrillicFace(table, face, 2);
  EXPECT_EQ(face, "Arial");  // nothing to replace it with
}

TEST(CyrillicFontTableTest, TheBuiltInCatalogueKnowsTheCommonFaces) {
  FontTable table;
  BuildFontTableFrom(BuiltInFontCatalogue(), true, table);
  EXPECT_FALSE(FontTableHasNoDefault(table));
  for (const char* kept : {"Arial", "Times New Roman", "Courier New", "Calibri", "Segoe UI", "Liberation Serif",
                           "DejaVu Sans", "Tahoma", "Verdana", "Georgia", "Cambria"}) {
    std::string face = kept;
    EXPECT_FALSE(FindCyrillicFace(table, face, 0)) << kept;
  }
  struct Case {
    int family;
    const char* face;
  };
  const Case defaults[] = {{0, "Times New Roman"}, {1, "Times New Roman"}, {2, "Arial"}, {3, "Courier New"}};
  for (const Case& c : defaults) {
    std::string face = "No Such Face";
    EXPECT_TRUE(FindCyrillicFace(table, face, c.family));
    EXPECT_EQ(face, c.face) << c.family;
  }
}

TEST(CyrillicFontTableTest, ACatalogueFileReplacesTheList) {
  std::filesystem::path file = std::filesystem::temp_directory_path() / "vesk_cyrfonts_test.txt";
  {
    // The stream lives in a block of its own so that it is closed, and its text written out,
    // before the file is read.
    std::ofstream out(file);
    // Of these seven lines two are faces. The name before "\r\n" must come back without the
    // carriage return, family 9 is out of range, and 40 letters exceed kMaxFaceName, which is 31.
    out << "# faces of this machine\n"
           "2 4 Open Sans\r\n"
           "\n"
           "1 3 PT Serif\n"
           "not a line\n"
           "9 1 Bad Family\n"
           "2 1 " << std::string(40, 'x') << "\n";
  }
  std::vector<CatalogueFace> faces;
  ASSERT_TRUE(ReadFontCatalogue(file.string(), faces));
  std::filesystem::remove(file);
  ASSERT_EQ(faces.size(), 2u);
  EXPECT_EQ(faces[0].name, "Open Sans");
  EXPECT_EQ(faces[0].family, 2);
  EXPECT_EQ(faces[0].variants, 4);
  EXPECT_EQ(faces[1].name, "PT Serif");
  FontTable table;
  BuildFontTableFrom(faces, true, table);
  std::string face = "Arial";
  EXPECT_TRUE(FindCyrillicFace(table, face, 2));
  EXPECT_EQ(face, "Open Sans");
  std::vector<CatalogueFace> none;
  EXPECT_FALSE(ReadFontCatalogue((std::filesystem::temp_directory_path() / "no_such_vesk_file.txt").string(), none));
}

}  // namespace
}  // namespace vesk
