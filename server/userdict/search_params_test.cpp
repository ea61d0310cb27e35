/*
 * Pins the XML form of a search request and the matching rules built on it. The first tests read
 * and write whole requests; the later ones set the fields directly, so a matching failure cannot
 * come from the parsing. Tables of cases cover each search type and each side, including unknown
 * and empty names, which must match nothing.
 */
#include "server/userdict/search_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace maravel {
namespace {

TEST(SearchParamsTest, ReadsARequest) {
  SearchParams params;
  // A name present before the read must survive it, which shows that dictionaries are appended
  // while the four texts are replaced. The empty D item in the request must not become a name.
  params.dictionaries.push_back(u"Earlier");
  params.ReadXml(
      u"<SearchParams><SearchWhere>S</SearchWhere>\n"
      u"<SearchType>Start</SearchType>\n"
      u"<POS>*</POS>\n"
      u"<Text>AT&amp;T</Text>\n"
      u"<Dictionary><D>System</D>\n<D></D>\n<D>Team\\Legal</D>\n</Dictionary>\n"
      u"</SearchParams>\n");
  EXPECT_EQ(params.search_where, u"S");
  EXPECT_EQ(params.search_type, u"Start");
  EXPECT_EQ(params.pos, u"*");
  EXPECT_EQ(params.text, u"AT&amp;T");  // taken as it stands
  EXPECT_EQ(params.dictionaries,
            (std::vector<std::u16string>{u"Earlier", u"System", u"Team\\Legal"}));
}

TEST(SearchParamsTest, MissingElementsReadAsEmpty) {
  SearchParams params;
  // Set beforehand so that the check below proves a missing element overwrites the old value with
  // an empty text.
  params.search_type = u"All";
  params.ReadXml(u"<SearchParams><Text>x</Text>\n</SearchParams>\n");
  EXPECT_EQ(params.search_type, u"");
  EXPECT_EQ(params.search_where, u"");
  EXPECT_EQ(params.text, u"x");
  EXPECT_TRUE(params.dictionaries.empty());
}

TEST(SearchParamsTest, WritesWhatItReads) {
  SearchParams params;
  params.search_where = u"B";
  params.search_type = u"Exact";
  params.pos = u"Noun";
  params.text = u"word";
  params.dictionaries = {u"System", u"Mine"};
  const std::u16string xml = params.WriteXml();
  EXPECT_EQ(xml,
            u"<SearchParams><SearchWhere>B</SearchWhere>\n"
            u"<SearchType>Exact</SearchType>\n"
            u"<POS>Noun</POS>\n"
            u"<Text>word</Text>\n"
            u"<Dictionary><D>System</D>\n<D>Mine</D>\n</Dictionary>\n"
            u"</SearchParams>\n");
  // Comparing the second writing with the first covers all the fields at once: a value lost in
  // reading would be missing from the new text.
  SearchParams again;
  again.ReadXml(xml);
  EXPECT_EQ(again.WriteXml(), xml);
}

// Start ignores ASCII case while End keeps it, so Ta finds table but BLE does not. An empty text
// fits any value as a prefix or suffix, and exact in lower case is an unknown type.
TEST(SearchParamsTest, MatchesTextBySearchType) {
  struct Case {
    std::u16string type;
    std::u16string text;
    std::u16string value;
    bool matches;
  };
  const std::vector<Case> cases = {
      {u"All", u"zzz", u"anything", true},
      {u"Start", u"Ta", u"table", true},
      {u"Start", u"ta", u"TABLE", true},
      {u"Start", u"table", u"tab", false},
      {u"Start", u"", u"x", true},
      {u"Start", u"\u00E4", u"\u00C4b", false},  // only A-Z fold
      {u"End", u"ble", u"table", true},
      {u"End", u"BLE", u"table", false},
      {u"End", u"tables", u"table", false},
      {u"End", u"", u"x", true},
      {u"Exact", u"Table", u"table", true},
      {u"Exact", u"table", u"tables", false},
      {u"Rough", u"TABLE", u"table", true},
      {u"Rough", u"tab", u"table", false},
      {u"exact", u"table", u"table", false},
      {u"", u"table", u"table", false},
  };
  for (const Case& c : cases) {
    // Each unit is narrowed to one char for the trace label only, so a letter outside ASCII may
    // print oddly there; the check itself uses the full texts.
    SCOPED_TRACE(std::string(c.type.begin(), c.type.end()) + " " +
                 std::string(c.value.begin(), c.value.end()));
    SearchParams params;
    params.search_type = c.type;
    params.text = c.text;
    EXPECT_EQ(params.MatchesText(c.value), c.matches);
  }
}

// With the text стол and type Exact, only the translation can match. S therefore fails, T and B
// pass, and the row with filter Noun against Verb fails although its text matches.
TEST(SearchParamsTest, MatchesBySideAndPartOfSpeech) {
  struct Case {
    std::u16string where;
    std::u16string pos_filter;
    std::u16string entry_pos;
    bool matches;  // source "table" does not match, translation "стол" does
  };
  const std::vector<Case> cases = {
      {u"S", u"*", u"Noun", false},
      {u"T", u"*", u"Noun", true},
      {u"B", u"*", u"Noun", true},
      {u"B", u"Noun", u"Noun", true},
      {u"B", u"Noun", u"Verb", false},
      {u"X", u"*", u"Noun", false},
      {u"", u"*", u"Noun", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.where.begin(), c.where.end()));
    SearchParams params;
    params.search_where = c.where;
    params.search_type = u"Exact";
    params.pos = c.pos_filter;
    params.text = u"стол";
    EXPECT_EQ(params.Matches(u"table", u"стол", c.entry_pos), c.matches);
  }
}

// The minimum of 3 binds Start and End only: one unit is enough for Exact, and All passes with
// none.
TEST(SearchParamsTest, CompletenessNeedsEveryPart) {
  EXPECT_FALSE(SearchTextLongEnough(2, u"Start", 3));
  EXPECT_TRUE(SearchTextLongEnough(3, u"Start", 3));
  EXPECT_FALSE(SearchTextLongEnough(2, u"End", 3));
  EXPECT_FALSE(SearchTextLongEnough(0, u"Exact", 3));
  EXPECT_TRUE(SearchTextLongEnough(1, u"Exact", 3));
  EXPECT_TRUE(SearchTextLongEnough(0, u"All", 3));

  SearchParams params;
  params.search_where = u"S";
  params.search_type = u"Exact";
  params.pos = u"*";
  params.text = u"a";
  EXPECT_FALSE(params.IsComplete(2));  // no dictionary
  params.dictionaries.push_back(u"System");
  // The text is one unit long and the minimum is 2, yet the request is complete because Exact does
  // not use the minimum.
  EXPECT_TRUE(params.IsComplete(2));
  // Clearing one field of a request that has just passed shows that the part of speech alone can
  // make it incomplete.
  params.pos.clear();
  EXPECT_FALSE(params.IsComplete(2));
}

}  // namespace
}  // namespace maravel
