// The seven inflection tables as the build installs them beside the engine.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "server/support/codepages/text_conversion.h"
#include "server/userdict/entry_codes.h"
#include "server/userdict/entry_record.h"
#include "server/userdict/inflection_table.h"

namespace maravel {
namespace {

std::string Narrow(const std::u16string& text) { return WideToNarrow(text, 65001); }

class ShippedTablesTest : public ::testing::Test {
 protected:
  InflectionTableSet tables_{std::string(VESK_BIN_DIR) + "/Tables/"};
};

TEST_F(ShippedTablesTest, EveryTableLoadsWithSoundRows) {
  InflectionTable* all[] = {&tables_.noun_plural,     &tables_.noun_singular,
                            &tables_.noun_plural_only, &tables_.adjective_short,
                            &tables_.verb,            &tables_.verb_other,
                            &tables_.adjective};
  for (InflectionTable* table : all) {
    SCOPED_TRACE(table->file_name());
    table->EnsureLoaded();
    ASSERT_FALSE(table->load_failed());
    ASSERT_FALSE(table->rows().empty());
    std::set<std::u16string> pattern_names;
    for (const auto& [code, columns] : table->rows()) {
      SCOPED_TRACE(Narrow(code));
      // The code survives the two bytes of a stored pattern code.
      EntryCodes codes;
      WritePatternCode(codes, 0, code);
      EXPECT_EQ(PatternCodeText(codes, 0), code);
      EXPECT_FALSE(code.empty());
      // Exactly the table's columns: a stem and one ending per form.
      EXPECT_EQ(columns.size(), static_cast<size_t>(table->column_count()) + 1);
      EXPECT_FALSE(columns[0].empty());
      for (const std::u16string& column : columns) {
        EXPECT_EQ(column.find_first_of(u"\r\n\t "), std::u16string::npos);
      }
      // A pattern name names one row only.
      EXPECT_TRUE(pattern_names.insert(PatternName(columns)).second)
          << Narrow(PatternName(columns));
    }
  }
}

// A pattern chosen by name is stored under its code and read back as the
// same name with the forms of the translation.
TEST_F(ShippedTablesTest, NounPatternRoundTripsWithItsForms) {
  const auto* singular = tables_.noun_singular.FindRowByPattern(u"лампа");
  const auto* plural = tables_.noun_plural.FindRowByPattern(u"лампы");
  ASSERT_NE(singular, nullptr);
  ASSERT_NE(plural, nullptr);
  EntryRecord record(tables_);
  record.Set(EntryField::kPos, u"Noun");
  record.Set(EntryField::kGender, u"Feminine");
  record.Set(EntryField::kSource, u"lamp");
  record.Set(EntryField::kTranslation, u"ламп");
  record.Set(EntryField::kInflectionPattern, u"лампа");
  record.Set(EntryField::kSpecialInflections, u"лампы");
  EntryBlock source, translation;
  record.Encode(source, translation);
  EXPECT_EQ(PatternCodeText(translation.Codes(), 0), singular->first);
  EXPECT_EQ(PatternCodeText(translation.Codes(), 1), plural->first);

  EntryRecord back(tables_);
  back.Set(EntryField::kTranslation, JoinBlockWords(translation, 1251));
  ASSERT_TRUE(back.Decode(translation.Codes(), u"*"));
  EXPECT_EQ(back.Get(EntryField::kInflectionPattern), u"лампа");
  EXPECT_EQ(back.Get(EntryField::kSpecialInflections), u"лампы");
  EXPECT_EQ(Narrow(back.Get(EntryField::kTranslationInflections)),
            Narrow(u"лампа, лампы, лампе, лампу, лампой, ламп, лампам, "
                   u"лампами, лампах"));
}

// The core's paradigms, from their readable source: (group key, code,
// sub-index) -> the endings of columns 1 to 11 ("-" read as no ending).
using ParadigmKey = std::tuple<std::string, std::string, std::string>;
std::map<ParadigmKey, std::vector<std::string>> ReadCoreParadigms() {
  std::map<ParadigmKey, std::vector<std::string>> paradigms;
  std::ifstream in(std::string(VESK_SOURCE_DIR) + "/data/content/paradigms.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string key, code, sub, extra, ending;
    fields >> key >> code >> sub >> extra;
    std::vector<std::string> endings;
    while (fields >> ending) endings.push_back(ending == "-" ? "" : ending);
    endings.resize(11);
    paradigms.emplace(ParadigmKey{key, code, sub}, endings);
  }
  return paradigms;
}

// A user entry inflects like a built-in word with the same code: every
// ending a table shows is the ending the core builds for that code.
TEST_F(ShippedTablesTest, EndingsAgreeWithTheCoreParadigms) {
  const auto paradigms = ReadCoreParadigms();
  if (paradigms.empty()) GTEST_SKIP() << "no paradigm source beside the tests";
  struct Check {
    InflectionTable* table;
    std::string group;
    // For each table column from 1: sub-index and core column (1-based).
    std::vector<std::pair<std::string, int>> columns;
  };
  const std::string s0 = "0";
  const std::vector<Check> checks = {
      {&tables_.noun_singular, "33",
       {{s0, 1}, {s0, 2}, {s0, 3}, {s0, 4}, {s0, 5}, {s0, 6}, {s0, 6}}},
      {&tables_.noun_plural, "33",
       {{s0, 1}, {s0, 2}, {s0, 3}, {s0, 4}, {s0, 5}, {s0, 6}, {s0, 6}}},
      {&tables_.noun_plural_only, "33",
       {{s0, 1}, {s0, 2}, {s0, 3}, {s0, 4}, {s0, 5}, {s0, 6}, {s0, 6}}},
      // Masculine, feminine, neuter, plural nominatives.
      {&tables_.adjective, "22", {{"1", 1}, {"3", 1}, {"4", 1}, {"2", 1}}},
      {&tables_.adjective_short, "25", {{s0, 1}, {s0, 3}, {s0, 4}, {s0, 2}}},
      // Infinitive, 1sg, 2sg, 3sg, 1pl, 2pl, 3pl, past masculine.
      {&tables_.verb, Narrow(u"4а"),
       {{s0, 1}, {s0, 8}, {s0, 10}, {s0, 3}, {s0, 9}, {s0, 11}, {s0, 2}, {s0, 4}}},
  };
  for (const Check& check : checks) {
    SCOPED_TRACE(check.table->file_name());
    check.table->EnsureLoaded();
    for (const auto& [code, columns] : check.table->rows()) {
      SCOPED_TRACE(Narrow(code));
      for (size_t i = 0; i < check.columns.size(); ++i) {
        const auto& [sub, core_column] = check.columns[i];
        const auto it = paradigms.find({check.group, Narrow(code), sub});
        ASSERT_NE(it, paradigms.end()) << "no core paradigm";
        EXPECT_EQ(Narrow(columns[i + 1]), it->second[core_column - 1])
            << "column " << i + 1;
      }
    }
  }
  // Imperative plural and short participle of the second verb table.
  tables_.verb_other.EnsureLoaded();
  for (const auto& [code, columns] : tables_.verb_other.rows()) {
    SCOPED_TRACE(Narrow(code));
    const auto it = paradigms.find({"40", Narrow(code), "0"});
    ASSERT_NE(it, paradigms.end()) << "no core paradigm";
    EXPECT_EQ(Narrow(columns[2]), it->second[2]);
    EXPECT_EQ(Narrow(columns[3]), it->second[3]);
  }
}

}  // namespace
}  // namespace maravel
