/*
 * Tests the table in two ways: rows fed straight to SplitLine, with no file involved, and files
 * written to a TableFolder and loaded on first use. The first kind pins how a line becomes a row
 * and how names are searched; the second pins line ends, the failed state and the repeated read of
 * a table without rows.
 */
#include "server/userdict/inflection_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/userdict/testdata/table_folder.h"

namespace maravel {
namespace {

using Columns = InflectionTable::Columns;

struct SplitCase {
  const char* what;
  std::vector<std::u16string> lines;
  InflectionTable::Rows rows;
};

TEST(InflectionTableTest, SplitLineBuildsRows) {
  const std::vector<SplitCase> cases = {
      {"code and two columns, filled up to 8",
       {u"c\ta\tb"},
       {{u"c", {u"a", u"b", u"", u"", u"", u"", u"", u""}}}},
      {"empty line", {u""}, {}},
      {"comment with a TAB", {u";c\ta\tb"}, {}},
      {"line beginning with a TAB", {u"\ta\tb"}, {}},
      {"line without a TAB is the row of the empty code",
       {u";just a remark", u"second remark"},
       {{u"", {u";just a remark", u"", u"", u"", u"", u"", u"", u""}}}},
      {"first of two equal codes stays",
       {u"c\tfirst", u"c\tsecond"},
       {{u"c", {u"first", u"", u"", u"", u"", u"", u"", u""}}}},
      {"more columns than the table has are kept",
       {u"c\t1\t2\t3\t4\t5\t6\t7\t8\t9"},
       {{u"c", {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"}}}},
      {"empty columns in the middle stay",
       {u"c\t\tx\t"},
       {{u"c", {u"", u"x", u"", u"", u"", u"", u"", u""}}}},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The file name is never opened, because neither SplitLine nor rows() loads.
    InflectionTable table("x.txt", 7);
    for (const std::u16string& line : c.lines) table.SplitLine(line);
    EXPECT_EQ(table.rows(), c.rows);
  }
}

TEST(InflectionTableTest, CarriageReturnsBeforeLineFeedsAreDropped) {
  TableFolder folder;
  // Three endings of the same two rows: no line end after the last row, a full CR LF with a
  // byte-order mark in front, and a lone carriage return.
  folder.Write("lf.txt", u"a\tx\t-1\nb\ty\t-2");
  folder.Write("crlf.txt", u"a\tx\t-1\r\nb\ty\t-2\r\n", /*with_bom=*/true);
  folder.Write("crlast.txt", u"a\tx\t-1\r\nb\ty\t-2\r");
  InflectionTable lf("lf.txt", 3, folder.folder());
  InflectionTable crlf("crlf.txt", 3, folder.folder());
  InflectionTable cr_last("crlast.txt", 3, folder.folder());
  lf.EnsureLoaded();
  crlf.EnsureLoaded();
  cr_last.EnsureLoaded();
  // A column count of 3 fills each row up to 4 columns.
  const InflectionTable::Rows expected = {
      {u"a", {u"x", u"-1", u"", u""}},
      {u"b", {u"y", u"-2", u"", u""}},
  };
  EXPECT_EQ(lf.rows(), expected);
  EXPECT_EQ(crlf.rows(), expected);
  // Only a carriage return before a line feed is a line end.
  ASSERT_NE(cr_last.FindRow(u"b"), nullptr);
  EXPECT_EQ((*cr_last.FindRow(u"b"))[1], u"-2\r");
  EXPECT_FALSE(lf.load_failed());
}

TEST(InflectionTableTest, MissingFileMarksTheTableFailedForGood) {
  TableFolder folder;
  // The folder does not exist, so opening the file fails and the table is marked failed at its
  // first lookup.
  InflectionTable table("absent.txt", 4, folder.folder() + "no_such_folder/");
  EXPECT_EQ(table.FindRow(u"a"), nullptr);
  EXPECT_TRUE(table.load_failed());
  // Once failed it is never read again, even when the file appears.
  folder.Write("absent.txt", u"a\tx");
  // The failed mark belongs to one object; a second table with the same file name starts unmarked
  // and loads.
  InflectionTable same_name("absent.txt", 4, folder.folder());
  EXPECT_NE(same_name.FindRow(u"a"), nullptr);
  EXPECT_EQ(table.FindRow(u"a"), nullptr);
}

TEST(InflectionTableTest, TableWithoutRowsIsReadAgainAtNextUse) {
  TableFolder folder;
  // The only line is a comment with a TAB and yields no row, so the table stays empty without
  // having failed, which is the state that allows another read.
  folder.Write("t.txt", u";only\ta comment\n");
  InflectionTable table("t.txt", 4, folder.folder());
  EXPECT_EQ(table.FindRow(u"a"), nullptr);
  EXPECT_FALSE(table.load_failed());
  // The next lookup must see the new content through the same table object.
  folder.Write("t.txt", u"a\tx\ty");
  EXPECT_NE(table.FindRow(u"a"), nullptr);
}

TEST(InflectionTableTest, FindRowByPatternWalksInCodeOrder) {
  // Adding rows by hand also keeps FindRowByPattern from loading, since a table with rows counts
  // as loaded.
  InflectionTable table("x.txt", 4);
  table.SplitLine(u"b\tst\tol");
  table.SplitLine(u"a\tst\tol");
  table.SplitLine(u"c\tx\ty");
  const auto* row = table.FindRowByPattern(u"stol");
  ASSERT_NE(row, nullptr);
  // Both "a" and "b" are named "stol"; "a" is found although it was added second.
  EXPECT_EQ(row->first, u"a");
  ASSERT_NE(table.FindRowByPattern(u"xy"), nullptr);
  EXPECT_EQ(table.FindRowByPattern(u"xy")->first, u"c");
  // Column 0 alone is not a name: the row is called "xy".
  EXPECT_EQ(table.FindRowByPattern(u"x"), nullptr);
  EXPECT_EQ(PatternName({u"x", u"y", u"z"}), u"xy");
}

}  // namespace
}  // namespace maravel
