#include "core/frame/data/linguistic_data.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/data/article_buffer.h"
#include "core/frame/data/data_file_check.h"
#include "core/frame/data/hash_key.h"
#include "core/frame/data/retained_files.h"
#include "core/frame/io/file_stream.h"
#include "platform/folder_changes.h"

namespace vesk {

LinguisticData linguistic_data;

namespace {

Text255 data_directory;

constexpr size_t kDataFiles = 7;

// Where each table of linguistic_data is held and how many entries it has:
// code that puts other tables in their place (tests do) changes these.
struct TablePlaces {
  std::array<const void*, 9> places{};
  std::array<size_t, 9> sizes{};

  friend bool operator==(const TablePlaces&, const TablePlaces&) = default;
};

TablePlaces TablePlacesNow() {
  const LinguisticData& d = linguistic_data;
  return TablePlaces{{d.endings.data(), d.irregular_verbs.data(), d.guesses.data(),
                      d.matrix.data(), d.paradigms.data(), d.paradigm_groups.data(),
                      d.forms.data(), d.form_groups.data(), d.ending_groups.data()},
                     {d.endings.size(), d.irregular_verbs.size(), d.guesses.size(),
                      d.matrix.size(), d.paradigms.size(), d.paradigm_groups.size(),
                      d.forms.size(), d.form_groups.size(), d.ending_groups.size()}};
}

// What the tables in linguistic_data were read from, so that the next
// context of the process takes them as they are instead of reading and
// parsing the files again. The tables are written only by a load; every
// context after it reads them. Contexts come one at a time, whichever
// thread opens each (the engine hands them from thread to thread under its
// lock), so the tables need no lock of their own.
struct KeptData {
  bool kept = false;  // the tables are whole and may serve the next load
  uint8_t direction = 0;
  Text255 directory;
  // The version of each file the direction reads, taken before its read.
  std::array<FileVersion, kDataFiles> versions{};
  TablePlaces tables;
  int64_t loads = 0;  // loads that read the files, since the library loaded
  // A watch on the folder of the files the direction reads: while it has
  // heard of no change since the files were last looked at one by one, they
  // are as they were, and a context opens with two system calls instead of
  // three a file.
  platform::FolderChanges watch;
  Text255 watched_directory;
  uint8_t watched_direction = 0;
};

KeptData kept_data;

// Every file, whichever direction reads it: a load checks them all (the
// folder is whole or it is not), and parses those of its direction.
constexpr LinguisticDataFile kAllFiles[kDataFiles] = {
    LinguisticDataFile::kEndings,        LinguisticDataFile::kIrregularVerbs,
    LinguisticDataFile::kRussianForms,   LinguisticDataFile::kMatrix,
    LinguisticDataFile::kColumnClasses,  LinguisticDataFile::kEnglishGuesses,
    LinguisticDataFile::kParadigms};

Text255 DataFilePath(LinguisticDataFile file) {
  Text255 path = data_directory;
  path.Append(LinguisticDataFileName(file));
  return path;
}

// Whether the kept tables are those a load for `direction` would read now:
// the same folder, and every file in the state it was read in.
bool KeptDataServes(uint8_t direction) {
  if (!kept_data.kept || kept_data.direction != direction ||
      !(kept_data.directory == data_directory) || !(kept_data.tables == TablePlacesNow())) {
    return false;
  }
  const bool same_watch = kept_data.watch.watching() &&
                          kept_data.watched_directory == data_directory &&
                          kept_data.watched_direction == direction;
  if (same_watch && kept_data.watch.Unchanged()) return true;
  if (!kept_data.watch.watching() || !same_watch) {
    // Watched from before the files are looked at: a change after that
    // look is heard of.
    std::vector<std::string> names;
    for (LinguisticDataFile file : kAllFiles) names.emplace_back(LinguisticDataFileName(file));
    kept_data.watch.Start(data_directory.view(), names);
    kept_data.watched_directory = data_directory;
    kept_data.watched_direction = direction;
  }
  for (LinguisticDataFile file : kAllFiles) {
    const FileVersion now = VersionOfFile(DataFilePath(file));
    if (!SameFileVersion(now, kept_data.versions[static_cast<size_t>(file)])) return false;
  }
  return true;
}

// Reads a short string at `pos`; false when it runs past the end.
template <size_t N>
bool ReadShort(std::span<const uint8_t> bytes, size_t& pos, size_t max_length,
               ShortString<N>& out) {
  if (pos >= bytes.size()) return false;
  size_t n = bytes[pos];
  if (n > max_length || n > N || bytes.size() - pos - 1 < n) return false;
  out.Assign(std::string_view(reinterpret_cast<const char*>(&bytes[pos + 1]), n));
  pos += 1 + n;
  return true;
}

// A fixed field holding a short string of at most `max_length` characters.
template <size_t N>
bool ReadField(const uint8_t* field, size_t max_length, ShortString<N>& out) {
  if (field[0] > max_length) return false;
  out.Assign(std::string_view(reinterpret_cast<const char*>(field + 1), field[0]));
  return true;
}

// The whole file, or an empty vector when it is missing, unreadable or
// empty; `found` tells whether it could be opened at all, `version` the
// file's state just before it was read.
std::vector<uint8_t> ReadDataFile(LinguisticDataFile name, uint16_t mode, bool& found,
                                  FileVersion& version) {
  StreamPtr<FileStream> file = NewFileStream(DataFilePath(name), mode);
  std::vector<uint8_t> bytes;
  version = FileVersion();
  found = file && file->status() == kStreamOk;
  if (!found) return bytes;
  version = VersionOf(*file);
  int32_t size = file->GetSize();
  // No data file comes near this; a larger one is not ours.
  if (size <= 0 || size > (1 << 24)) return bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    return {};
  }
  file->Seek(0);
  file->Read(bytes.data(), size);
  if (file->status() != kStreamOk) bytes.clear();
  return bytes;
}

// Splits a text file into lines (CR LF or LF).
std::vector<std::string_view> SplitLines(std::span<const uint8_t> bytes) {
  std::vector<std::string_view> lines;
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t stop = end == std::string_view::npos ? text.size() : end;
    size_t len = stop - start;
    if (len > 0 && text[start + len - 1] == '\r') --len;
    lines.push_back(text.substr(start, len));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

uint8_t CharAt(std::string_view line, size_t i) {
  return i < line.size() ? static_cast<uint8_t>(line[i]) : static_cast<uint8_t>(' ');
}

ClassHead ReadClassHead(std::string_view line) {
  ClassHead head;
  head.class_char = CharAt(line, 0);
  head.code.Clear();
  head.code.PushBack(CharAt(line, 1));
  head.code.PushBack(CharAt(line, 2));
  head.char1 = CharAt(line, 3);
  head.char2 = CharAt(line, 4);
  return head;
}

template <typename T>
const T* At(const std::vector<T>& table, int k) {
  if (k < 1 || static_cast<size_t>(k) > table.size()) return nullptr;
  return &table[static_cast<size_t>(k) - 1];
}

}  // namespace

void SetDataDirectory(const Text255& directory) { data_directory = directory; }
const Text255& DataDirectory() { return data_directory; }

bool ParseEndingList(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.endings.clear();
  if (bytes.size() > kMaxEndingFileBytes) return false;
  std::vector<std::string> endings;
  size_t pos = 0;
  while (pos < bytes.size()) {
    ShortString<255> text;
    if (!ReadShort(bytes, pos, 255, text) || endings.size() >= kMaxEndings) return false;
    endings.emplace_back(text.view());
  }
  data.endings.swap(endings);
  return true;
}

bool ParseIrregularVerbs(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.irregular_verbs.clear();
  if (bytes.size() < 2) return bytes.empty();
  size_t n = ReadLe16(bytes.data());
  if (n > kMaxIrregularVerbs || (bytes.size() - 2) / 10 < n) return false;
  size_t strings = 2 + 10 * n;
  if (bytes.size() - strings > 0xFFFF) return false;
  std::vector<IrregularVerb> verbs(n);
  size_t pos = strings;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* record = &bytes[2 + 10 * i];
    verbs[i].base = static_cast<int16_t>(ReadLe16(record + 4));
    verbs[i].form2 = static_cast<int16_t>(ReadLe16(record + 6));
    verbs[i].form3 = static_cast<int16_t>(ReadLe16(record + 8));
    if (!ReadShort(bytes, pos, 255, verbs[i].text)) return false;
    for (int16_t ref : {verbs[i].base, verbs[i].form2, verbs[i].form3}) {
      if (ref < 0 || static_cast<size_t>(ref) > n) return false;
    }
    if (i > 0 && !(verbs[i - 1].text < verbs[i].text)) return false;
  }
  if (pos != bytes.size()) return false;
  data.irregular_verbs.swap(verbs);
  IndexIrregularVerbs(data);
  return true;
}

void IndexIrregularVerbs(LinguisticData& data) {
  IrregularVerbIndex& index = data.irregular_verb_index;
  const std::vector<IrregularVerb>& verbs = data.irregular_verbs;
  size_t size = 16;
  while (size < 2 * verbs.size()) size *= 2;
  index.slots.assign(size, 0);
  size_t mask = size - 1;
  for (size_t i = 0; i < verbs.size(); ++i) {
    std::string_view text = verbs[i].text.view();
    // Open addressing with a step of one: the table is at most half full,
    // so every walk meets an empty slot. A repeated text keeps its first
    // record.
    for (size_t s = MemoryHash(text) & mask;; s = (s + 1) & mask) {
      int32_t held = index.slots[s];
      if (held == 0) {
        index.slots[s] = static_cast<int32_t>(i + 1);
        break;
      }
      if (verbs[static_cast<size_t>(held) - 1].text.view() == text) break;
    }
  }
  index.records = verbs.data();
  index.count = verbs.size();
  index.built = true;
}

int LookUpIrregularVerb(LinguisticData& data, std::string_view key) {
  const std::vector<IrregularVerb>& verbs = data.irregular_verbs;
  IrregularVerbIndex& index = data.irregular_verb_index;
  if (!index.built || index.records != verbs.data() || index.count != verbs.size()) {
    IndexIrregularVerbs(data);
  }
  if (verbs.empty()) return 0;
  size_t mask = index.slots.size() - 1;
  for (size_t s = MemoryHash(key) & mask;; s = (s + 1) & mask) {
    int32_t held = index.slots[s];
    if (held == 0) return 0;
    if (verbs[static_cast<size_t>(held) - 1].text.view() == key) return held;
  }
}

bool ParseEnglishGuesses(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.guesses.clear();
  data.guess_index.fill(0);
  if (bytes.size() % kGuessRecordBytes != 0) return false;
  size_t n = bytes.size() / kGuessRecordBytes;
  if (n > kMaxGuessRecords) return false;
  std::vector<EnglishGuess> guesses(n);
  std::array<uint16_t, 26> index{};
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* record = &bytes[i * kGuessRecordBytes];
    EnglishGuess& g = guesses[i];
    if (!ReadField(record, 7, g.reversed_ending) || !ReadField(record + 8, 2, g.code) ||
        !ReadField(record + 11, 1, g.mark)) {
      return false;
    }
    if (g.reversed_ending.empty()) return false;
    uint8_t c = g.reversed_ending[0];
    if (c < 'a' || c > 'z') return false;
    if (i > 0 && g.reversed_ending < guesses[i - 1].reversed_ending) return false;
    if (index[c - 'a'] == 0) index[c - 'a'] = static_cast<uint16_t>(i + 1);
  }
  data.guesses.swap(guesses);
  data.guess_index = index;
  return true;
}

bool ParseCompatibilityMatrix(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.matrix.clear();
  std::vector<std::string_view> lines = SplitLines(bytes);
  for (size_t i = 1; i < lines.size() && data.matrix.size() < kMaxMatrixRows; ++i) {
    MatrixRow row;
    row.head = ReadClassHead(lines[i]);
    for (size_t c = 0; c < kMatrixColumns; ++c) {
      row.cells[c][0] = CharAt(lines[i], 5 + 2 * c);
      row.cells[c][1] = CharAt(lines[i], 6 + 2 * c);
    }
    data.matrix.push_back(row);
  }
  return true;
}

bool ParseColumnClasses(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.column_classes.fill(ClassHead());
  std::vector<std::string_view> lines = SplitLines(bytes);
  for (size_t i = 0; i < kMatrixColumns && i < lines.size(); ++i) {
    data.column_classes[i] = ReadClassHead(lines[i]);
  }
  return lines.size() >= kMatrixColumns;
}

bool ParseParadigms(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.paradigms.clear();
  data.paradigm_groups.clear();
  data.paradigm_codes_in_order = false;
  data.paradigm_groups_in_order = false;
  size_t n = bytes.size() / kParadigmRecordBytes;
  if (n > kMaxParadigmEntries || bytes.size() % kParadigmRecordBytes != 0) return false;
  std::vector<ParadigmEntry> entries(n);
  std::vector<ParadigmGroup> groups;
  ShortString<2> current;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* record = &bytes[i * kParadigmRecordBytes];
    ParadigmEntry& e = entries[i];
    ShortString<2> key;
    if (!ReadField(record, 2, e.code) || !ReadField(record + 27, 2, key)) return false;
    for (size_t c = 0; c < kParadigmColumns; ++c) {
      e.endings[c] = static_cast<int16_t>(ReadLe16(record + 3 + 2 * c));
    }
    e.sub_index = record[25];
    e.extra = record[26];
    if (i == 0 || !(key == current)) {
      if (groups.size() >= kMaxParadigmGroups) return false;
      if (!groups.empty()) groups.back().last = static_cast<uint16_t>(i);
      groups.push_back(ParadigmGroup{key, static_cast<uint16_t>(i + 1), 0});
      current = key;
    }
  }
  if (!groups.empty()) groups.back().last = static_cast<uint16_t>(n);
  bool in_order = true;
  for (const ParadigmGroup& group : groups) {
    for (size_t k = group.first; k < group.last; ++k) {
      if (entries[k].code < entries[k - 1].code) in_order = false;
    }
  }
  bool groups_in_order = true;
  for (size_t g = 1; g < groups.size(); ++g) {
    if (groups[g].key < groups[g - 1].key) groups_in_order = false;
  }
  data.paradigms.swap(entries);
  data.paradigm_groups.swap(groups);
  data.paradigm_codes_in_order = in_order;
  data.paradigm_groups_in_order = groups_in_order;
  return true;
}

void BuildEndingGroups(LinguisticData& data) {
  data.ending_groups.clear();
  std::vector<EndingGroup> groups;
  for (const std::string& ending : data.endings) {
    uint8_t first = ending.empty() ? 0 : static_cast<uint8_t>(ending[0]);
    if (!ending.empty() && (groups.empty() || groups.back().first_char != first)) {
      // More groups than designed: the grouping is not usable at all.
      if (groups.size() >= kMaxEndingGroups) return;
      groups.push_back(EndingGroup{first, 0});
    }
    if (!groups.empty() && ending.size() > groups.back().longest) {
      groups.back().longest = static_cast<uint8_t>(ending.size());
    }
  }
  data.ending_groups.swap(groups);
}

bool ParseRussianForms(std::span<const uint8_t> bytes, LinguisticData& data) {
  data.forms.clear();
  data.form_endings.clear();
  data.form_groups.clear();
  BuildEndingGroups(data);
  if (bytes.size() < 2) return bytes.empty();
  size_t n = ReadLe16(bytes.data());
  if (n > kMaxFormRecords || bytes.size() != 2 + 8 * n + 2 * n) return false;
  std::vector<RussianForm> forms(n);
  std::vector<int16_t> numbers(n);
  std::vector<FormGroup> groups;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* record = &bytes[2 + 8 * i];
    if (!ReadField(record, 2, forms[i].code) || !ReadField(record + 3, 4, forms[i].form)) {
      return false;
    }
    numbers[i] = static_cast<int16_t>(ReadLe16(&bytes[2 + 8 * n + 2 * i]));
    if (numbers[i] < 0 || (i > 0 && numbers[i] < numbers[i - 1])) return false;
    if (i == 0 || numbers[i] != numbers[i - 1]) {
      if (groups.size() >= kMaxFormGroups) return false;
      groups.push_back(FormGroup{numbers[i], static_cast<uint16_t>(i + 1)});
    }
  }
  data.forms.swap(forms);
  data.form_endings.swap(numbers);
  data.form_groups.swap(groups);
  return true;
}

namespace {

// How a data file is opened and parsed, by LinguisticDataFile.
struct DataFileParser {
  uint16_t mode;
  bool (*parse)(std::span<const uint8_t>, LinguisticData&);
};
const DataFileParser kParsers[kDataFiles] = {
    {kFileModeReadDenyWrite, ParseEndingList},          {kFileModeReadDenyWrite, ParseIrregularVerbs},
    {kFileModeReadDenyWrite, ParseRussianForms},        {kFileModeReadDenyNone, ParseCompatibilityMatrix},
    {kFileModeReadDenyNone, ParseColumnClasses},        {kFileModeReadDenyNone, ParseEnglishGuesses},
    {kFileModeReadDenyWrite, ParseParadigms},
};

}  // namespace

uint32_t LoadLinguisticDataFiles(uint8_t direction, std::span<const LinguisticDataFile> parsed) {
  LinguisticData& data = linguistic_data;
  if (KeptDataServes(direction)) {
    data.loaded = true;
    return 0;
  }
  FreeLinguisticData();
  uint32_t failure = 0;
  // Kept only when every file was read whole and had settled before.
  bool keep = true;
  // Reads and parses one file (only checks it without `parse`); the first
  // file that fails is the one named.
  auto load = [&](LinguisticDataFile file, uint16_t mode,
                  bool (*parse)(std::span<const uint8_t>, LinguisticData&)) {
    bool found = false;
    FileVersion& version = kept_data.versions[static_cast<size_t>(file)];
    std::vector<uint8_t> bytes = ReadDataFile(file, mode, found, version);
    // Only a file the compiler's check file vouches for is read: one cut
    // short or overwritten in part would parse into other tables.
    const bool whole =
        found && CheckDataBytes(DataFilePath(file), bytes) == DataCheck::kWhole;
    if (!whole) bytes.clear();
    // Parsed in any case: a file that is not there leaves its table empty.
    const bool parsed = parse == nullptr || parse(bytes, data);
    uint32_t code = 0;
    if (!found) {
      code = kErrorDataFileMissing + static_cast<uint32_t>(file);
    } else if (!whole || bytes.empty() || !parsed) {
      code = kErrorDataFileDamaged + static_cast<uint32_t>(file);
    }
    if (failure == 0) failure = code;
    // A file changed shortly before its read may change again within one
    // tick of the file system's clock and keep its times: read again.
    keep = keep && code == 0 && SettledBeforeRead(version);
  };
  // The direction's own files, in its order, each with its parser and
  // sharing.
  for (LinguisticDataFile file : parsed) {
    const DataFileParser& parser = kParsers[static_cast<size_t>(file)];
    load(file, parser.mode, parser.parse);
  }
  // The other direction's files are checked, not parsed: a program folder
  // with a damaged or missing file is refused whichever way it translates.
  for (LinguisticDataFile file : kAllFiles) {
    if (std::find(parsed.begin(), parsed.end(), file) == parsed.end()) {
      load(file, kFileModeReadDenyNone, nullptr);
    }
  }
  data.loaded = true;
  ++kept_data.loads;
  kept_data.kept = keep;
  kept_data.direction = direction;
  kept_data.directory = data_directory;
  kept_data.tables = TablePlacesNow();
  return failure;
}

void ReleaseLinguisticData() {
  if (kept_data.kept && linguistic_data.loaded) {
    FreeArticleBuffer();
    return;
  }
  FreeLinguisticData();
}

int64_t LinguisticDataLoads() { return kept_data.loads; }

const char* LinguisticDataFileName(LinguisticDataFile file) {
  switch (file) {
    case LinguisticDataFile::kEndings: return "flex0.dat";
    case LinguisticDataFile::kIrregularVerbs: return "irve0.dat";
    case LinguisticDataFile::kRussianForms: return "armok.dat";
    case LinguisticDataFile::kMatrix: return "tabmv.dat";
    case LinguisticDataFile::kColumnClasses: return "upper.dat";
    case LinguisticDataFile::kEnglishGuesses: return "armokw.dat";
    case LinguisticDataFile::kParadigms: return "armoks.dat";
  }
  return "";
}

void FreeLinguisticData() {
  LinguisticData& data = linguistic_data;
  kept_data.kept = false;
  std::vector<std::string>().swap(data.endings);
  std::vector<IrregularVerb>().swap(data.irregular_verbs);
  data.irregular_verb_index = IrregularVerbIndex();
  std::vector<EnglishGuess>().swap(data.guesses);
  data.guess_index.fill(0);
  std::vector<ParadigmEntry>().swap(data.paradigms);
  std::vector<ParadigmGroup>().swap(data.paradigm_groups);
  data.paradigm_codes_in_order = false;
  data.paradigm_groups_in_order = false;
  std::vector<RussianForm>().swap(data.forms);
  std::vector<int16_t>().swap(data.form_endings);
  std::vector<FormGroup>().swap(data.form_groups);
  std::vector<EndingGroup>().swap(data.ending_groups);
  data.loaded = false;
  FreeArticleBuffer();
}

std::string_view EndingText(int k) {
  const std::string* e = At(linguistic_data.endings, k);
  return e == nullptr ? std::string_view() : std::string_view(*e);
}


int EnglishGuessStart(uint8_t letter) {
  if (letter < 'a' || letter > 'z') return 0;
  return linguistic_data.guess_index[letter - 'a'];
}

const MatrixRow* MatrixRowAt(int row) { return At(linguistic_data.matrix, row); }

uint8_t MatrixCell(int row, int column, int side) {
  const MatrixRow* r = MatrixRowAt(row);
  if (r == nullptr || column < 1 || column > static_cast<int>(kMatrixColumns) || side < 0 ||
      side > 1) {
    return ' ';
  }
  return r->cells[static_cast<size_t>(column) - 1][static_cast<size_t>(side)];
}

const ClassHead* ColumnClassAt(int column) {
  if (column < 1 || column > static_cast<int>(kMatrixColumns)) return nullptr;
  return &linguistic_data.column_classes[static_cast<size_t>(column) - 1];
}


}  // namespace vesk
