/*
 * Checks the parsing, grouping, loading and lookup of the linguistic tables. The plain tests build
 * small files in memory with the byte helpers, hand them to one parser with a local
 * LinguisticData, and compare tables, flags and results. The LoadedDataTest cases go through
 * LoadLinguisticData instead, which fills the global linguistic_data from a directory, so their
 * fixture frees that state after each test. The last test needs no file: it fills the
 * irregular-verb table directly and checks that lookups follow each change of it.
 */
#include "core/frame/data/linguistic_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/frame/data/article.h"
#include "core/frame/data/article_buffer.h"
#include "core/frame/data/data_file_check.h"

namespace vesk {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies the characters byte for byte, with no terminator added, so a parser sees exactly the
// given text.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Writes a length byte, the characters, then zeros up to `field` characters. PutShort(out, "ab",
// 4) gives 2, 'a', 'b', 0, 0: five bytes. With `field` left at 0 nothing is padded and the entry
// is as long as its text.
void PutShort(Bytes& out, const std::string& s, size_t field = 0) {
  out.push_back(static_cast<uint8_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
  if (field > s.size()) out.insert(out.end(), field - s.size(), 0);
}

// Low byte first: 7 becomes 07 00.
void Put16(Bytes& out, int v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

// Each row has 5 leading characters (class 'x', code "33", then 'a' and 'b') and 36 cells of two
// characters, 77 in all. The text after them has to be ignored by the parser, as does the header
// line.
std::string MatrixFile(int rows) {
  std::string text = "header line\r\n";
  for (int r = 0; r < rows; ++r) {
    text += "x33ab";
    for (int c = 0; c < 36; ++c) text += "+-";
    text += " trailing text ignored\r\n";
  }
  return text;
}

// One record is 30 bytes: 3 for the code, 22 for eleven ending numbers, 2 single bytes, 3 for the
// key. Code and key must not exceed two characters, or the record grows and those after it are
// misaligned.
Bytes ParadigmRecord(const std::string& code, const std::string& key, int first_ending) {
  Bytes r;
  PutShort(r, code, 2);
  for (int c = 0; c < 11; ++c) Put16(r, c == 0 ? first_ending : 0);
  r.push_back('0');
  r.push_back(0);
  PutShort(r, key, 2);
  return r;
}

TEST(LinguisticDataTest, MatrixKeepsAtMost40Rows) {
  // No rows, fewer than the limit, exactly the limit, and five more than it.
  for (int rows : {0, 12, 40, 45}) {
    SCOPED_TRACE(rows);
    LinguisticData data;
    ParseCompatibilityMatrix(Text(MatrixFile(rows)), data);
    ASSERT_EQ(data.matrix.size(), static_cast<size_t>(rows > 40 ? 40 : rows));
    // With no rows there is no matrix[0] to look at.
    if (rows == 0) continue;
    EXPECT_EQ(data.matrix[0].head.class_char, 'x');
    EXPECT_EQ(data.matrix[0].head.code.view(), "33");
    EXPECT_EQ(data.matrix[0].head.char1, 'a');
    EXPECT_EQ(data.matrix[0].cells[35][0], '+');
    EXPECT_EQ(data.matrix[0].cells[35][1], '-');
  }
  // A bare LF ends a line too, and a short line reads as blanks.
  LinguisticData data;
  // "h" is dropped as the header. The row ends after its first cell "+-", so cell 1 must come out
  // as a blank.
  ParseCompatibilityMatrix(Text("h\nx33ab+-\n"), data);
  ASSERT_EQ(data.matrix.size(), 1u);
  EXPECT_EQ(data.matrix[0].cells[0][0], '+');
  EXPECT_EQ(data.matrix[0].cells[1][0], ' ');
}

TEST(LinguisticDataTest, ParadigmGroupsFollowRunsOfKeys) {
  // Keys 4а, 4а, 22, 4а give three groups: entries 1-2, 3, 4.
  Bytes file;
  for (const char* key : {"4\xE0", "4\xE0", "22", "4\xE0"}) {
    // The literal is split because "\xE01" would be read as one long hex escape instead of the
    // byte E0 followed by '1'.
    Bytes r = ParadigmRecord("\xE0" "1", key, 1);
    file.insert(file.end(), r.begin(), r.end());
  }
  LinguisticData data;
  ASSERT_TRUE(ParseParadigms(file, data));
  ASSERT_EQ(data.paradigm_groups.size(), 3u);
  // `first` and `last` are inclusive and count records from 1, while the vectors are indexed from
  // 0: record 1 is paradigms[0].
  EXPECT_EQ(data.paradigm_groups[0].first, 1);
  EXPECT_EQ(data.paradigm_groups[0].last, 2);
  EXPECT_EQ(data.paradigm_groups[1].key.view(), "22");
  EXPECT_EQ(data.paradigm_groups[1].first, 3);
  EXPECT_EQ(data.paradigm_groups[1].last, 3);
  EXPECT_EQ(data.paradigm_groups[2].first, 4);
  EXPECT_EQ(data.paradigm_groups[2].last, 4);
  EXPECT_EQ(data.paradigms[0].endings[0], 1);
  EXPECT_EQ(data.paradigms[0].sub_index, '0');
}

// The two flags are independent. Codes are compared only with the code before them under the same
// key, and keys only from one group to the next, so a file may fail either test and pass the
// other.
TEST(LinguisticDataTest, ParadigmCodesAndGroupsInOrderOnlyWhenTheyGoUp) {
  struct Case {
    std::vector<std::pair<const char*, const char*>> records;  // code, key
    bool in_order;
    bool groups_in_order;
  };
  // For example, codes 05, 01, 02 under keys 22, 4а, 4а are in order: the drop from 05 to 01 falls
  // on a group change, and 01 to 02 rises. Equal neighbouring codes also count as in order, as the
  // two 01 records under 22 show.
  const Case cases[] = {
      {{}, true, true},
      {{{"01", "22"}, {"01", "22"}, {"05", "22"}, {"\xE0" "1", "22"}}, true, true},
      // A code may go down where a new group starts.
      {{{"05", "22"}, {"01", "4\xE0"}, {"02", "4\xE0"}}, true, true},
      {{{"05", "22"}, {"01", "22"}}, false, true},
      {{{"01", "22"}, {"\xE0" "1", "4\xE0"}, {"02", "4\xE0"}}, false, true},
      // Keys compare as unsigned bytes: "4а" comes after "40".
      {{{"01", "40"}, {"01", "4\xE0"}, {"01", "4\xE1"}}, true, true},
      {{{"01", "4\xE0"}, {"01", "22"}}, true, false},
      // A key that comes back after another group.
      {{{"01", "22"}, {"01", "4\xE0"}, {"01", "22"}}, true, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    Bytes file;
    for (const auto& [code, key] : c.records) {
      Bytes r = ParadigmRecord(code, key, 1);
      file.insert(file.end(), r.begin(), r.end());
    }
    LinguisticData data;
    // Both flags start as the opposite of what is expected, so a parser that left them untouched
    // would fail every case, including the one with no records.
    data.paradigm_codes_in_order = !c.in_order;
    data.paradigm_groups_in_order = !c.groups_in_order;
    ASSERT_TRUE(ParseParadigms(file, data));
    EXPECT_EQ(data.paradigm_codes_in_order, c.in_order);
    EXPECT_EQ(data.paradigm_groups_in_order, c.groups_in_order);
  }
}

TEST(LinguisticDataTest, FormGroupsPerDistinctEnding) {
  // Ending numbers 3, 3, 7: groups {3, 1} and {7, 3}.
  Bytes file;
  // The layout is a record count, then all records (3 bytes of code and 5 of form each), then one
  // ending number per record in a block of its own.
  Put16(file, 3);
  for (int i = 0; i < 3; ++i) {
    PutShort(file, "20", 2);
    PutShort(file, "ab", 4);
  }
  for (int e : {3, 3, 7}) Put16(file, e);
  LinguisticData data;
  // Seven endings, as many as the highest ending number used here.
  for (const char* e : {"a", "b", "c", "d", "e", "f", "g"}) data.endings.push_back(e);
  ASSERT_TRUE(ParseRussianForms(file, data));
  ASSERT_EQ(data.form_groups.size(), 2u);
  EXPECT_EQ(data.form_groups[0].ending, 3);
  EXPECT_EQ(data.form_groups[0].first_record, 1);
  EXPECT_EQ(data.form_groups[1].ending, 7);
  EXPECT_EQ(data.form_groups[1].first_record, 3);
  EXPECT_EQ(data.forms[2].form.view(), "ab");
}

TEST(LinguisticDataTest, EndingGroupsByFirstCharacter) {
  LinguisticData data;
  // Empty endings join no group, and a group is a run of neighbours: "ab" and "abc" make the first
  // with longest 3, "b" the second. The last "a" starts a third group because 'b' came between.
  data.endings = {"", "ab", "abc", "b", "", "a"};
  BuildEndingGroups(data);
  ASSERT_EQ(data.ending_groups.size(), 3u);
  EXPECT_EQ(data.ending_groups[0].first_char, 'a');
  EXPECT_EQ(data.ending_groups[0].longest, 3);
  EXPECT_EQ(data.ending_groups[1].first_char, 'b');
  EXPECT_EQ(data.ending_groups[2].first_char, 'a');
  // More than 40 groups: the grouping is left empty rather than overrun.
  data.endings.clear();
  // The 41 characters from 0x30 up all differ, so each ending opens a group of its own, one more
  // than the limit.
  for (int i = 0; i < 41; ++i) data.endings.push_back(std::string(1, static_cast<char>(0x30 + i)));
  BuildEndingGroups(data);
  EXPECT_TRUE(data.ending_groups.empty());
}

// Broken files load as empty tables.
TEST(LinguisticDataTest, BrokenFilesGiveEmptyTables) {
  Bytes irve_short;
  Put16(irve_short, 2);  // two records announced, none there
  Bytes irve_bad_ref;
  Put16(irve_bad_ref, 1);
  // A record is 10 bytes: these four and three 16-bit numbers, the first of them the base record.
  // The texts follow after all records.
  irve_bad_ref.insert(irve_bad_ref.end(), 4, 0);
  Put16(irve_bad_ref, 5);  // base record 5 of 1
  Put16(irve_bad_ref, 0);
  Put16(irve_bad_ref, 0);
  PutShort(irve_bad_ref, "go");
  Bytes irve_unsorted;
  Put16(irve_unsorted, 2);
  // Two all-zero records of 10 bytes, so the order of the texts, "went" before "go", is the thing
  // under test.
  irve_unsorted.insert(irve_unsorted.end(), 20, 0);
  PutShort(irve_unsorted, "went");
  PutShort(irve_unsorted, "go");
  // The length byte promises three characters and only two follow.
  Bytes endings_cut = {3, 'a', 'b'};
  // One 13-byte record, the size used for guess_bad_letter, and seven bytes left over.
  Bytes guess_partial(20, 0);
  Bytes guess_bad_letter(13, 0);
  // A one-character text holding a capital letter, which the parser refuses.
  guess_bad_letter[0] = 1;
  guess_bad_letter[1] = 'A';
  Bytes paradigm_partial = ParadigmRecord("a1", "22", 1);
  // Leaves 29 of the record's 30 bytes.
  paradigm_partial.pop_back();
  // The ending numbers written after the two records go down, 7 then 3, which the grouping by runs
  // of equal numbers does not accept.
  Bytes forms_descending;
  Put16(forms_descending, 2);
  for (int i = 0; i < 2; ++i) {
    PutShort(forms_descending, "20", 2);
    PutShort(forms_descending, "a", 4);
  }
  Put16(forms_descending, 7);
  Put16(forms_descending, 3);

  LinguisticData data;
  // One ending is present beforehand, so the empty list after ParseEndingList shows that the
  // failed parse cleared the table.
  data.endings = {"x"};
  EXPECT_FALSE(ParseIrregularVerbs(irve_short, data));
  EXPECT_TRUE(data.irregular_verbs.empty());
  EXPECT_FALSE(ParseIrregularVerbs(irve_bad_ref, data));
  EXPECT_FALSE(ParseIrregularVerbs(irve_unsorted, data));
  // A file of no bytes is not broken: it parses as an empty table.
  EXPECT_TRUE(ParseIrregularVerbs({}, data));
  EXPECT_FALSE(ParseEndingList(endings_cut, data));
  EXPECT_TRUE(data.endings.empty());
  EXPECT_FALSE(ParseEnglishGuesses(guess_partial, data));
  EXPECT_FALSE(ParseEnglishGuesses(guess_bad_letter, data));
  EXPECT_TRUE(data.guesses.empty());
  EXPECT_FALSE(ParseParadigms(paradigm_partial, data));
  EXPECT_TRUE(data.paradigms.empty());
  EXPECT_TRUE(data.paradigm_groups.empty());
  EXPECT_FALSE(ParseRussianForms(forms_descending, data));
  EXPECT_TRUE(data.forms.empty());
  // One line where 36 classes are expected is a failure, yet the class that was read stays and the
  // next one is blank. The other tables checked here end up empty instead.
  EXPECT_FALSE(ParseColumnClasses(Text("x33ab\r\n"), data));
  EXPECT_EQ(data.column_classes[0].code.view(), "33");
  EXPECT_EQ(data.column_classes[1].code.view(), "");
}

// These tests change process-wide state, the loaded tables and the data directory, and must leave
// neither to the next test.
class LoadedDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeLinguisticData();
    SetDataDirectory(Text255());
  }
};

TEST_F(LoadedDataTest, StarterFilesLoadByDirection) {
  SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/"));
  EXPECT_EQ(LoadLinguisticData(0), 0u);
  // A reference to the global, so after the second load below it shows the tables of direction 1.
  const LinguisticData& d = linguistic_data;
  EXPECT_TRUE(d.loaded);
  EXPECT_GT(d.endings.size(), 100u);
  EXPECT_GE(d.irregular_verbs.size(), 150u);
  EXPECT_GT(d.guesses.size(), 10u);
  EXPECT_GT(d.matrix.size(), 10u);
  EXPECT_EQ(ColumnClassAt(36)->code.view(), "99");
  EXPECT_GT(d.paradigms.size(), 100u);
  EXPECT_TRUE(d.forms.empty()) << "armok.dat is read for Russian to English only";
  // The irregular verb "went" points at its base form "go".
  const IrregularVerb* went = nullptr;
  // Records are numbered from 1 and the accessor gives null past the last one, which ends the
  // loop.
  for (int k = 1; IrregularVerbAt(k) != nullptr; ++k) {
    if (IrregularVerbAt(k)->text.view() == "went") went = IrregularVerbAt(k);
  }
  ASSERT_NE(went, nullptr);
  ASSERT_NE(IrregularVerbAt(went->base), nullptr);
  EXPECT_EQ(IrregularVerbAt(went->base)->text.view(), "go");
  // 0 means that no guess starts with the letter.
  EXPECT_NE(EnglishGuessStart('n'), 0);
  EXPECT_EQ(EnglishGuessStart('A'), 0);

  // Loads over the first direction without freeing it: tables that only direction 0 reads must be
  // emptied, not left behind.
  EXPECT_EQ(LoadLinguisticData(1), 0u);
  EXPECT_TRUE(d.paradigms.empty()) << "armoks.dat is read for English to Russian only";
  EXPECT_TRUE(d.guesses.empty());
  EXPECT_GT(d.forms.size(), 100u);
  EXPECT_FALSE(d.ending_groups.empty());
}

TEST_F(LoadedDataTest, MissingFilesGiveEmptyTablesAndSafeAccess) {
  SetDataDirectory(Text255(std::string(VESK_BIN_DIR) + "/no such folder/"));
  // Allocated so that the null buffer checked below is the work of FreeLinguisticData.
  ASSERT_TRUE(AllocArticleBuffer());
  // The first file of the load is the one named.
  EXPECT_EQ(LoadLinguisticData(0), kErrorDataFileMissing);
  // A load with missing files still counts as loaded; its tables are just empty.
  EXPECT_TRUE(linguistic_data.loaded);
  // Below the range, the unused number 0, the first record, and numbers far past the end.
  for (int k : {-1, 0, 1, 2005, 40000}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(EndingText(k), "");
    EXPECT_EQ(IrregularVerbAt(k), nullptr);
    EXPECT_EQ(EnglishGuessAt(k), nullptr);
    EXPECT_EQ(MatrixRowAt(k), nullptr);
    EXPECT_EQ(MatrixCell(k, 1, 0), ' ');
    EXPECT_EQ(ParadigmAt(k), nullptr);
    EXPECT_EQ(ParadigmGroupAt(k), nullptr);
    EXPECT_EQ(RussianFormAt(k), nullptr);
  }
  // The classes are numbered 1 to 36, so these are the nearest numbers outside.
  EXPECT_EQ(ColumnClassAt(0), nullptr);
  EXPECT_EQ(ColumnClassAt(37), nullptr);
  // Closing twice frees nothing the second time; the article buffer goes
  // with the data.
  FreeLinguisticData();
  EXPECT_EQ(ArticleBuffer(), nullptr);
  FreeLinguisticData();
  EXPECT_FALSE(linguistic_data.loaded);
}

// Each data file, missing or damaged in a copy of the built data, is named
// by the load's result in both directions: the direction's own files are
// read, the other direction's checked.
TEST_F(LoadedDataTest, AMissingOrDamagedFileIsNamedInTheResult) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(testing::TempDir()) / "linguistic_data_copy";
  // `number` is what the load adds to its error code for the file, and `direction` is one whose
  // load reads the file rather than only checking it.
  struct Case {
    const char* file;
    uint32_t number;
    uint8_t direction;
  };
  const Case cases[] = {
      {"flex0.dat", 0, 0},  {"irve0.dat", 1, 1}, {"armok.dat", 2, 1},  {"tabmv.dat", 3, 0},
      {"upper.dat", 4, 0},  {"armokw.dat", 5, 0}, {"armoks.dat", 6, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(LinguisticDataFileName(static_cast<LinguisticDataFile>(c.number)),
              std::string(c.file));
    for (const bool damaged : {false, true}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
      for (const Case& other : cases) {
        for (const std::string& name : {std::string(other.file), std::string(other.file) + ".sum"}) {
          fs::copy_file(fs::path(VESK_BIN_DIR) / name, folder / name);
        }
      }
      SetDataDirectory(Text255(folder.string() + "/"));
      // The complete copy has to load cleanly first, so that the error seen next can come only
      // from the one file changed.
      ASSERT_EQ(LoadLinguisticData(c.direction), 0u);
      if (damaged) {
        // Emptied: nothing of a table is left.
        std::ofstream(folder / c.file, std::ios::trunc).flush();
      } else {
        fs::remove(folder / c.file);
      }
      // For tabmv.dat, number 3, the results are kErrorDataFileMissing + 3 and
      // kErrorDataFileDamaged + 3.
      EXPECT_EQ(LoadLinguisticData(c.direction),
                (damaged ? kErrorDataFileDamaged : kErrorDataFileMissing) + c.number);
      EXPECT_EQ(LoadLinguisticData(c.direction == 0 ? 1 : 0),
                (damaged ? kErrorDataFileDamaged : kErrorDataFileMissing) + c.number);
    }
  }
  // A file that breaks its format, though its check file vouches for it:
  // an irregular-verb count past the file.
  for (const Case& other : cases) {
    // The last round left armoks.dat emptied, so the whole set is copied again over what is there.
    for (const std::string& name : {std::string(other.file), std::string(other.file) + ".sum"}) {
      fs::copy_file(fs::path(VESK_BIN_DIR) / name, folder / name,
                    fs::copy_options::overwrite_existing);
    }
  }
  // Read low byte first this is 0x7FFF, a count of 32767 records in a file that ends right after
  // it.
  const std::string broken("\xff\x7f", 2);
  std::ofstream(folder / "irve0.dat", std::ios::binary | std::ios::trunc) << broken;
  // The check file is made from the broken bytes and matches them, which leaves the parser as the
  // one to refuse the file.
  std::ofstream(folder / "irve0.dat.sum", std::ios::binary | std::ios::trunc)
      << CheckFileTextOf(std::span(reinterpret_cast<const uint8_t*>(broken.data()), broken.size()));
  EXPECT_EQ(LoadLinguisticData(0), kErrorDataFileDamaged + 1);
  // A file whose check file is gone cannot be told whole.
  fs::copy_file(fs::path(VESK_BIN_DIR) / "irve0.dat", folder / "irve0.dat",
                fs::copy_options::overwrite_existing);
  fs::remove(folder / "irve0.dat.sum");
  // The data file itself is present, so the result is "damaged" and not "missing".
  EXPECT_EQ(LoadLinguisticData(1), kErrorDataFileDamaged + 1);
  fs::remove_all(folder);
}

// The irregular-verb index finds every record of whatever table it is asked
// about: a parsed one, one swapped in of the same size, one rewritten in
// place and indexed again.
TEST(IrregularVerbIndexTest, FindsEveryRecordOfTheCurrentTable) {
  // Writes i as three base-26 letters after the prefix: 0 gives "paaa", 27 gives "pabb", 339 gives
  // "panb". The texts are distinct and ascending for n up to 17576.
  auto table = [](const std::string& prefix, size_t n) {
    std::vector<IrregularVerb> verbs(n);
    for (size_t i = 0; i < n; ++i) {
      char letters[4] = {static_cast<char>('a' + i / 26 / 26 % 26), static_cast<char>('a' + i / 26 % 26),
                         static_cast<char>('a' + i % 26), 0};
      verbs[i].text.Assign(prefix + letters);
    }
    return verbs;
  };
  // A lookup returns the record number counted from 1, or 0 for no match. A text with "s" added
  // and the bare prefix are near misses that must give 0.
  auto check = [](LinguisticData& data, const std::string& prefix, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      std::string_view text = data.irregular_verbs[i].text.view();
      ASSERT_EQ(LookUpIrregularVerb(data, text), static_cast<int>(i + 1)) << text;
      ASSERT_EQ(LookUpIrregularVerb(data, std::string(text) + "s"), 0) << text;
    }
    EXPECT_EQ(LookUpIrregularVerb(data, prefix), 0);
    EXPECT_EQ(LookUpIrregularVerb(data, ""), 0);
  };
  LinguisticData data;
  EXPECT_EQ(LookUpIrregularVerb(data, "go"), 0);
  // No call to IndexIrregularVerbs here: the lookup has to notice the new table by itself.
  data.irregular_verbs = table("p", 340);
  check(data, "p", 340);
  std::vector<IrregularVerb> other = table("q", 340);
  // The size is again 340, so the count alone cannot tell the swapped table from the old one.
  data.irregular_verbs.swap(other);
  check(data, "q", 340);
  EXPECT_EQ(LookUpIrregularVerb(data, "paaa"), 0);
  for (IrregularVerb& v : data.irregular_verbs) v.text.Assign("r" + v.text.str().substr(1));
  // Rewriting the texts keeps both the storage and the size, so the index is rebuilt explicitly
  // before the next lookup.
  IndexIrregularVerbs(data);
  check(data, "r", 340);
  EXPECT_EQ(LookUpIrregularVerb(data, "qaaa"), 0);
  data.irregular_verbs.clear();
  EXPECT_EQ(LookUpIrregularVerb(data, "raaa"), 0);
}

}  // namespace
}  // namespace vesk
