// Inflection patterns of Russian translations in user dictionaries. Each
// of the seven pattern tables is a tab-separated UTF-16 text file in the
// data folder's "\Tables\" folder; one row per line: the row code (at most
// two characters, the code the dictionary server stores for the pattern),
// then the columns. A row's pattern name is its column 0 followed directly
// by its column 1; columns 1 onwards are endings, and the inflected forms
// of a word are the word followed by each ending.
//
// A table loads the first time it is used and keeps its rows for the life
// of the process. A table whose file cannot be read is marked failed, stays
// empty and is never read again; users then find no rows. The tables have
// no lock: they are used only under the engine lock.
#ifndef SERVER_USERDICT_INFLECTION_TABLE_H_
#define SERVER_USERDICT_INFLECTION_TABLE_H_

#include <map>
#include <string>
#include <vector>

namespace maravel {

class InflectionTable {
 public:
  using Columns = std::vector<std::u16string>;
  // Rows by code, in the order of the codes' UTF-16 units.
  using Rows = std::map<std::u16string, Columns>;

  // An empty table, not failed, read from `folder` followed by `file_name`
  // when loaded. An empty folder means the data folder's "\Tables\".
  InflectionTable(std::string file_name, int column_count,
                  std::string folder = std::string());

  InflectionTable(const InflectionTable&) = delete;
  InflectionTable& operator=(const InflectionTable&) = delete;

  // Reads the file into the rows. Lines end at a line feed, one carriage
  // return before it dropped; a failure to read marks the table failed and
  // is not reported (rows already added stay).
  void Load();

  // Adds the row of one line: fields split at TABs, the first field the
  // code. A line with a TAB whose first field is empty or begins with ";"
  // adds nothing; a line without a TAB is a row with the empty code. Every
  // row is filled up with empty columns to at least column count + 1; a
  // code already present keeps its first row.
  void SplitLine(const std::u16string& line);

  // Loads the table when it holds no row and has not failed; every user
  // calls this first. A file that yields no row is read again next time.
  void EnsureLoaded();

  // The rows, after EnsureLoaded().
  const Rows& rows() const { return rows_; }

  // The row with exactly this code, or null. Loads first.
  const Columns* FindRow(const std::u16string& code);

  // The first row, in code order, whose pattern name equals `pattern_name`
  // exactly (code and columns), or null. Loads first.
  const Rows::value_type* FindRowByPattern(const std::u16string& pattern_name);

  // The pattern names, in code order, of the rows that PatternRowFits
  // `word` in columns `first_column` to `last_column`. Loads first.
  std::vector<std::u16string> MatchingPatterns(const std::u16string& word,
                                               int first_column,
                                               int last_column);

  // The pattern names of all rows, in code order. Loads first.
  std::vector<std::u16string> AllPatterns();

  const std::string& file_name() const { return file_name_; }
  int column_count() const { return column_count_; }
  bool load_failed() const { return load_failed_; }

 private:
  std::string file_name_;
  int column_count_;
  std::string folder_;
  bool load_failed_ = false;
  Rows rows_;
};

// The pattern name of a row: column 0 followed by column 1.
std::u16string PatternName(const InflectionTable::Columns& columns);

// True when one of the row's columns `first_column` to `last_column` (both
// included) is empty or is an ending of `word` (the word ends with it, unit
// by unit). Columns the row does not have count as empty.
bool PatternRowFits(const std::u16string& word,
                    const InflectionTable::Columns& columns, int first_column,
                    int last_column);

// The seven pattern tables of the process.
struct InflectionTableSet {
  // Tables read from `folder` (see InflectionTable); empty means the data
  // folder's "\Tables\".
  explicit InflectionTableSet(const std::string& folder = std::string());

  InflectionTable noun_plural;        // "Noun_Plural.txt", 7 columns
  InflectionTable noun_singular;      // "Noun_Singular.txt", 7 columns
  InflectionTable noun_plural_only;   // "Noun_PluralOnly.txt", 7 columns
  InflectionTable adjective_short;    // "Adjective_Short.txt", 4 columns
  InflectionTable verb;               // "Verb.txt", 8 columns
  InflectionTable verb_other;         // "Verb_Other.txt", 4 columns
  InflectionTable adjective;          // "Adjective.txt", 4 columns
};

// The process-wide tables, read from the data folder.
InflectionTableSet& InflectionTables();

}  // namespace maravel

#endif  // SERVER_USERDICT_INFLECTION_TABLE_H_
