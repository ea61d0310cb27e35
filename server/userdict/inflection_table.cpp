/*
 * Reads tab-separated pattern files into rows sorted by code and answers lookups on them. The
 * lookup methods go through EnsureLoaded, which calls Load; Load fetches the whole text, cuts it
 * into lines and hands each to SplitLine, which stores the row. The state they share is the row
 * map and the failed flag, which together decide whether the file is read again. PatternRowFits
 * and PatternName hold the matching and naming rules that the lookups use.
 */
#include "server/userdict/inflection_table.h"

#include <utility>

#include "platform/file.h"
#include "server/support/codepages/code_page_converter.h"
#include "server/support/messages/kembrit_exception.h"
#include "server/support/system/data_folder.h"

namespace maravel {
namespace {

constexpr int32_t kUtf16LittleEndian = 1200;

// The whole file as UTF-16 little-endian text, a leading byte-order mark
// skipped. A file that does not open throws SystemErrorException
// "CFile::Open" with the system error; a failed read throws it too.
std::u16string ReadTableFile(const std::string& path) {
  platform::FileHandle file = platform::CreateFile(
      path, platform::kGenericRead, platform::kFileShareRead,
      platform::kOpenExisting);
  if (file == nullptr) {
    throw SystemErrorException("CFile::Open", platform::GetLastError());
  }
  // Created only once the handle is known to be good, so that the file is closed on each later way
  // out, the throw in the loop included.
  const platform::FileCloser closer(file);
  // Bytes are gathered first and converted once at the end, since a read may stop in the middle of
  // a two-byte unit.
  std::string bytes;
  char chunk[4096];
  while (true) {
    platform::DWORD done = 0;
    if (!platform::ReadFile(file, chunk, sizeof chunk, &done)) {
      throw SystemErrorException("CFile::Read", platform::GetLastError());
    }
    // A successful read of zero bytes is the end of the file.
    if (done == 0) break;
    bytes.append(chunk, done);
  }
  return MultiByteToUtf16(bytes.data(), bytes.size(), kUtf16LittleEndian,
                          /*signature=*/true);
}

}  // namespace

InflectionTable::InflectionTable(std::string file_name, int column_count,
                                 std::string folder)
    : file_name_(std::move(file_name)),
      column_count_(column_count),
      folder_(std::move(folder)) {}

// Does not clear the rows first: on a repeated call, codes already present keep their old columns.
void InflectionTable::Load() {
  try {
    const std::string folder =
        folder_.empty() ? GetDataFolder() + "\\Tables\\" : folder_;
    const std::u16string text = ReadTableFile(folder + file_name_);
    load_failed_ = false;
    size_t start = 0;
    while (true) {
      const size_t line_feed = text.find(u'\n', start);
      // The rest after the last line feed is a line too. When the file ends with a line feed this
      // rest is empty, and SplitLine ignores it.
      if (line_feed == std::u16string::npos) {
        SplitLine(text.substr(start));
        break;
      }
      size_t end = line_feed;
      // The comparison with start keeps an empty line from looking at the unit before it. For
      // "a\tx\r\n" the line feed is at 4, so end becomes 3 and the line is "a\tx".
      if (end > start && text[end - 1] == u'\r') --end;
      SplitLine(text.substr(start, end - start));
      start = line_feed + 1;
    }
  } catch (...) {
    // A table that cannot be read is an empty table for the rest of the
    // process; the request that needed it goes on without patterns.
    load_failed_ = true;
  }
}

// For "c\ta\tb" the first TAB stores the code "c", the second pushes "a", and "b" is pushed after
// the loop.
void InflectionTable::SplitLine(const std::u16string& line) {
  if (line.empty()) return;
  std::u16string code;
  Columns columns;
  std::u16string field;
  field.reserve(100);
  bool code_seen = false;
  for (char16_t c : line) {
    if (c != u'\t') {
      field.push_back(c);
      continue;
    }
    if (code_seen) {
      columns.push_back(field);
    } else {
      // Tested only when a TAB is reached, so a remark without a TAB gets past this check and
      // becomes the row of the empty code.
      if (field.empty() || field[0] == u';') return;
      code = field;
      code_seen = true;
    }
    field.clear();
  }
  // The last field has no TAB after it and is still waiting here, even if it is empty.
  columns.push_back(field);
  // The extra column is there because column 0 comes before the endings: a count of 4 gives
  // columns 0 to 4, so columns 1 to 4 can be asked for.
  while (columns.size() < static_cast<size_t>(column_count_) + 1) {
    columns.emplace_back();
  }
  // emplace does not overwrite, which is what lets the first of two equal codes win.
  rows_.emplace(std::move(code), std::move(columns));
}

void InflectionTable::EnsureLoaded() {
  if (rows_.empty() && !load_failed_) Load();
}

// The pointer stays valid as long as the table, since rows are never removed or replaced and
// adding to a std::map moves no element.
const InflectionTable::Columns* InflectionTable::FindRow(
    const std::u16string& code) {
  EnsureLoaded();
  const auto it = rows_.find(code);
  return it == rows_.end() ? nullptr : &it->second;
}

const InflectionTable::Rows::value_type* InflectionTable::FindRowByPattern(
    const std::u16string& pattern_name) {
  EnsureLoaded();
  for (const auto& row : rows_) {
    // Names are compared joined, so "s" plus "t" equals "st" plus an empty column; the lowest code
    // wins.
    if (PatternName(row.second) == pattern_name) return &row;
  }
  return nullptr;
}

std::vector<std::u16string> InflectionTable::MatchingPatterns(
    const std::u16string& word, int first_column, int last_column) {
  EnsureLoaded();
  std::vector<std::u16string> names;
  for (const auto& [code, columns] : rows_) {
    if (PatternRowFits(word, columns, first_column, last_column)) {
      names.push_back(PatternName(columns));
    }
  }
  return names;
}

std::vector<std::u16string> InflectionTable::AllPatterns() {
  EnsureLoaded();
  std::vector<std::u16string> names;
  names.reserve(rows_.size());
  for (const auto& [code, columns] : rows_) names.push_back(PatternName(columns));
  return names;
}

// With word "stol" and ending "ol" the comparison starts at unit 4 - 2 = 2 and fits. A negative
// first column counts as 0, and a range whose last column lies before its first fits nothing.
bool PatternRowFits(const std::u16string& word,
                    const InflectionTable::Columns& columns, int first_column,
                    int last_column) {
  for (int i = first_column < 0 ? 0 : first_column; i <= last_column; ++i) {
    if (static_cast<size_t>(i) >= columns.size()) return true;
    const std::u16string& ending = columns[static_cast<size_t>(i)];
    if (ending.empty()) return true;
    // The length test must come first, or the unsigned subtraction would wrap for an ending longer
    // than the word.
    if (word.size() >= ending.size() &&
        word.compare(word.size() - ending.size(), ending.size(), ending) == 0) {
      return true;
    }
  }
  return false;
}

std::u16string PatternName(const InflectionTable::Columns& columns) {
  std::u16string name;
  if (!columns.empty()) name = columns[0];
  if (columns.size() > 1) name += columns[1];
  return name;
}

InflectionTableSet::InflectionTableSet(const std::string& folder)
    : noun_plural("Noun_Plural.txt", 7, folder),
      noun_singular("Noun_Singular.txt", 7, folder),
      noun_plural_only("Noun_PluralOnly.txt", 7, folder),
      adjective_short("Adjective_Short.txt", 4, folder),
      verb("Verb.txt", 8, folder),
      verb_other("Verb_Other.txt", 4, folder),
      adjective("Adjective.txt", 4, folder) {}

InflectionTableSet& InflectionTables() {
  // Built at the first call; building reads no file, as each table waits for its own first use.
  static InflectionTableSet tables;
  return tables;
}

}  // namespace maravel
