// The seven linguistic data files a context loads from the core's folder,
// and the tables built from them:
//   flex0.dat  -> EndingList            (both directions)
//   irve0.dat  -> IrregularVerbTable    (both directions)
//   tabmv.dat  -> CompatibilityMatrix   (English to Russian)
//   upper.dat  -> ColumnClasses         (English to Russian)
//   armokw.dat -> EnglishGuessTable     (English to Russian)
//   armoks.dat -> RussianParadigmTable with ParadigmGroups (English to Russian)
//   armok.dat  -> RussianFormTable with FormGroups, after EndingGroups
//                 (Russian to English)
// Byte layouts are in the Parse... functions below; the meaning of the
// entries belongs to the rules that read them.
//
// A missing, short or malformed file, one that passes its table's limit,
// and one that is not as the data compiler wrote it (its check file,
// data_file_check.h, missing or not matching what was read) makes
// LoadLinguisticData name it in its result (a context does not open
// without its data), and loads as an empty table (the matrix keeps its first 40 rows, as designed);
// nothing is ever read or written outside a table. Every access below is
// bounds-checked and answers "none" outside the table, empty tables
// included. Numbers are 1-based, as the rules count them.
#ifndef CORE_FRAME_DATA_LINGUISTIC_DATA_H_
#define CORE_FRAME_DATA_LINGUISTIC_DATA_H_

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/short_string.h"

namespace vesk {

// Table limits.
constexpr size_t kMaxEndings = 2005;
constexpr size_t kMaxEndingFileBytes = 65535;
constexpr size_t kMaxIrregularVerbs = 350;
constexpr size_t kMaxGuessRecords = 70;
constexpr size_t kGuessRecordBytes = 13;
constexpr size_t kMaxMatrixRows = 40;
constexpr size_t kMatrixColumns = 36;
constexpr size_t kParadigmRecordBytes = 30;
constexpr size_t kMaxParadigmEntries = 860;
constexpr size_t kMaxParadigmGroups = 20;
constexpr size_t kParadigmColumns = 11;
constexpr size_t kMaxFormRecords = 5700;
constexpr size_t kMaxFormGroups = 2005;
constexpr size_t kMaxEndingGroups = 40;

// irve0.dat record: the verb form, the number of its base-form record (0 when
// it is the base form) and two further record numbers of the verb's forms.
struct IrregularVerb {
  ShortString<255> text;
  int16_t base = 0;
  int16_t form2 = 0;
  int16_t form3 = 0;
};

// A hash index of the irregular-verb texts, so that a look-up costs one
// probe rather than a search by halving (the analysis asks for nearly every
// word). It is built for one table, named by its first record and its count;
// LookUpIrregularVerb builds it afresh whenever the table it serves is
// another, so code that swaps or refills the table needs no call of its own.
// Code that rewrites records in place calls IndexIrregularVerbs.
struct IrregularVerbIndex {
  const IrregularVerb* records = nullptr;
  size_t count = 0;
  bool built = false;
  std::vector<int32_t> slots;  // record numbers, 0 empty; a power of two in size
};

// armokw.dat record.
struct EnglishGuess {
  ShortString<7> reversed_ending;
  ShortString<2> code;
  ShortString<1> mark;
};

// A matrix row head (tabmv.dat) or a column head (upper.dat).
struct ClassHead {
  uint8_t class_char = ' ';
  ShortString<2> code;
  uint8_t char1 = ' ';
  uint8_t char2 = ' ';
};

struct MatrixRow {
  ClassHead head;
  // cells[c][0] applies when the neighbour stands left, [1] when right.
  std::array<std::array<uint8_t, 2>, kMatrixColumns> cells{};
};

// armoks.dat entry.
struct ParadigmEntry {
  ShortString<2> code;
  std::array<int16_t, kParadigmColumns> endings{};  // EndingList numbers, 0: none
  uint8_t sub_index = 0;
  uint8_t extra = 0;
};

struct ParadigmGroup {
  ShortString<2> key;
  uint16_t first = 0;  // entry numbers, 1-based, inclusive
  uint16_t last = 0;
};

// armok.dat record.
struct RussianForm {
  ShortString<2> code;
  ShortString<4> form;
};

struct FormGroup {
  int16_t ending = 0;       // EndingList number
  uint16_t first_record = 0;
};

struct EndingGroup {
  uint8_t first_char = 0;
  uint8_t longest = 0;
};

struct LinguisticData {
  std::vector<std::string> endings;
  std::vector<IrregularVerb> irregular_verbs;   // sorted by text
  IrregularVerbIndex irregular_verb_index;      // of irregular_verbs
  std::vector<EnglishGuess> guesses;            // sorted by reversed ending
  std::array<uint16_t, 26> guess_index{};       // first record per letter a..z, 0: none
  std::vector<MatrixRow> matrix;
  std::array<ClassHead, kMatrixColumns> column_classes{};
  std::vector<ParadigmEntry> paradigms;
  std::vector<ParadigmGroup> paradigm_groups;
  // Whether every group's entries go up by code, as the parser found them:
  // a search for a code may then halve the group instead of walking it.
  bool paradigm_codes_in_order = false;
  // Whether the groups go up by key: a search for a key may then halve the
  // group list instead of walking it.
  bool paradigm_groups_in_order = false;
  std::vector<RussianForm> forms;
  std::vector<int16_t> form_endings;            // one per form record
  std::vector<FormGroup> form_groups;
  std::vector<EndingGroup> ending_groups;
  bool loaded = false;
};

// The module's loaded tables.
extern LinguisticData linguistic_data;

// The folder the data files are read from, with a trailing backslash; set
// when the library loads.
void SetDataDirectory(const Text255& directory);
const Text255& DataDirectory();

// The data files, numbered as the error codes name them (the numbers are
// part of the core's interface: vesk_api.h).
enum class LinguisticDataFile : uint32_t {
  kEndings = 0,         // flex0.dat
  kIrregularVerbs = 1,  // irve0.dat
  kRussianForms = 2,    // armok.dat
  kMatrix = 3,          // tabmv.dat
  kColumnClasses = 4,   // upper.dat
  kEnglishGuesses = 5,  // armokw.dat
  kParadigms = 6,       // armoks.dat
};
const char* LinguisticDataFileName(LinguisticDataFile file);
// The error code of a data file that cannot be opened, and of one that is
// empty or breaks its format or a limit, plus the file's number.
constexpr uint32_t kErrorDataFileMissing = 0x80041040u;
constexpr uint32_t kErrorDataFileDamaged = 0x80041050u;

// Loads the tables for `direction` from DataDirectory(): parses the files
// the direction's table lists (plug_ins.h), in its order (English to
// Russian: flex0, irve0, tabmv, upper, armokw, armoks; Russian to English:
// flex0, irve0, armok). The other files are then checked against their
// check files without being parsed, so that a folder with any file missing
// or damaged is refused in every direction. Sets `loaded`. Returns 0, or
// the error code of the first file that failed (every file is still read).
// LoadLinguisticDataFiles does the same with the list `files` given.
//
// The tables are read once per process: a load finds those of the last
// load kept when they are for the same direction and folder, every one of
// the seven files is still in the state it was read in (its volume,
// number, size and times, one look at each file by name), and no table was
// put in another's place; it then leaves them as they are, and checks
// nothing again. Tables with a file that failed,
// or that had changed less than kSettledNs (retained_files.h) before its
// read, are never kept.
uint32_t LoadLinguisticData(uint8_t direction);
uint32_t LoadLinguisticDataFiles(uint8_t direction, std::span<const LinguisticDataFile> files);
// What a closing context does with the tables: keeps them for the next
// load when they may be kept, else frees them as FreeLinguisticData does.
// The article buffer is freed either way.
void ReleaseLinguisticData();
// Frees every table but the matrix and the column classes (which stay until
// the next English-to-Russian load), and the article buffer; nothing is
// kept for the next load. A second call frees nothing.
void FreeLinguisticData();
// How many loads read the files since the library loaded (a load that
// found the tables kept reads none).
int64_t LinguisticDataLoads();

// Parsers: each replaces its table(s) from the file's bytes; false (and an
// empty table) when the bytes break the format or a limit.
bool ParseEndingList(std::span<const uint8_t> bytes, LinguisticData& data);
bool ParseIrregularVerbs(std::span<const uint8_t> bytes, LinguisticData& data);
// Builds data.irregular_verb_index for data.irregular_verbs.
void IndexIrregularVerbs(LinguisticData& data);
// The number (1-based) of the first record of data.irregular_verbs whose
// text is `key`, or 0; the index is rebuilt first when it serves another
// table.
int LookUpIrregularVerb(LinguisticData& data, std::string_view key);
bool ParseEnglishGuesses(std::span<const uint8_t> bytes, LinguisticData& data);
// Text files: lines end in CR LF or LF; a short line reads as blanks.
bool ParseCompatibilityMatrix(std::span<const uint8_t> bytes, LinguisticData& data);
bool ParseColumnClasses(std::span<const uint8_t> bytes, LinguisticData& data);
bool ParseParadigms(std::span<const uint8_t> bytes, LinguisticData& data);
// Needs the EndingList (it builds EndingGroups first).
bool ParseRussianForms(std::span<const uint8_t> bytes, LinguisticData& data);
void BuildEndingGroups(LinguisticData& data);

// Accessors; numbers are 1-based.
// Ending k, or the empty text outside 1..count.
std::string_view EndingText(int k);
// Record k of `table`, or null outside 1..size. Inline: the analysers and
// the synthesis probe these tables several times per word.
template <typename T>
inline const T* RecordAt(const std::vector<T>& table, int k) {
  if (k < 1 || static_cast<size_t>(k) > table.size()) return nullptr;
  return &table[static_cast<size_t>(k) - 1];
}

// Irregular-verb record k, or null.
inline const IrregularVerb* IrregularVerbAt(int k) {
  return RecordAt(linguistic_data.irregular_verbs, k);
}
inline const EnglishGuess* EnglishGuessAt(int k) { return RecordAt(linguistic_data.guesses, k); }
// First guess record whose reversed ending begins with `letter` (a..z), 0
// when none or not a lower-case letter.
int EnglishGuessStart(uint8_t letter);
const MatrixRow* MatrixRowAt(int row);
// Cell of row 1..rows, column 1..36; side 0 left, 1 right; ' ' outside.
uint8_t MatrixCell(int row, int column, int side);
const ClassHead* ColumnClassAt(int column);
inline const ParadigmEntry* ParadigmAt(int k) { return RecordAt(linguistic_data.paradigms, k); }
inline const ParadigmGroup* ParadigmGroupAt(int k) {
  return RecordAt(linguistic_data.paradigm_groups, k);
}
inline const RussianForm* RussianFormAt(int k) { return RecordAt(linguistic_data.forms, k); }

}  // namespace vesk

#endif  // CORE_FRAME_DATA_LINGUISTIC_DATA_H_
