/*
 * Checks the dictionary and table compilers against the files the build made and against
 * themselves: a source is compiled, dumped to text and compiled again, and both byte results must
 * agree. The fixture gives each test a private folder, where sources are written before SourceText
 * reads them. Paradigm and form tables are compiled and dumped against an ending list, so their
 * tests carry that list along. The remaining tests feed malformed sources or broken data and
 * expect a CompileError, for sources with its file and line. The round-trip tests over shipped
 * sources read build outputs, so the build must have produced those first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "data/compiler/dictionary_compiler.h"
#include "data/compiler/source_text.h"
#include "data/compiler/table_compiler.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// These prefixes end in a slash because file names are appended by plain string concatenation.
const std::string kContent = std::string(VESK_SOURCE_DIR) + "/data/content/";
const std::string kFixtures = std::string(VESK_SOURCE_DIR) + "/core/frame/data/testdata/";
const std::string kBin = std::string(VESK_BIN_DIR) + "/";

// Gives each test an empty folder of its own, removed again at the end, and a helper that writes
// sources into it.
class CompilerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per process: test runs of several build trees may overlap.
    folder_ = fs::temp_directory_path() /
              (std::string("vesk_datac_") + testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(::getpid()));
    // A folder left by an earlier run with the same process id is cleared first, so no stale
    // source can be read.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Writes `text` to a temporary source file; its path.
  std::string Source(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    // The stream is a temporary, so it is flushed and closed when this statement ends, before a
    // caller opens the path. Writing the same name again replaces the earlier text, and binary
    // mode keeps the line ends as given.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  fs::path folder_;
};

TEST_F(CompilerTest, CompileDumpCompileIsByteIdentical) {
  // The lambdas below hold this list by reference, so it has to outlive the table of cases.
  SourceText endings(kContent + "endings.txt");
  struct Case {
    const char* name;
    std::function<Bytes(const SourceText&)> compile;
    std::function<std::string(const Bytes&)> dump;
    std::string built;  // what the build made from the same source
  };
  // The ending, verb, guess, matrix and column compilers fit the function types directly.
  // Paradigms and forms need the ending list as well: the source form to compile, the compiled
  // bytes to dump.
  const std::vector<Case> cases = {
      {"endings.txt", CompileEndings, [](const Bytes& b) { return DumpEndings(b, "x"); }, "flex0.dat"},
      {"irregular_verbs.txt", CompileIrregularVerbs,
       [](const Bytes& b) { return DumpIrregularVerbs(b, "x"); }, "irve0.dat"},
      {"english_guesses.txt", CompileGuesses, [](const Bytes& b) { return DumpGuesses(b, "x"); }, "armokw.dat"},
      {"matrix.txt", CompileMatrix, [](const Bytes& b) { return DumpMatrix(b, "x"); }, "tabmv.dat"},
      {"columns.txt", CompileColumns, [](const Bytes& b) { return DumpColumns(b, "x"); }, "upper.dat"},
      {"paradigms.txt", [&](const SourceText& s) { return CompileParadigms(s, endings); },
       [&](const Bytes& b) { return DumpParadigms(b, CompileEndings(endings), "x"); }, "armoks.dat"},
      {"russian_forms.txt", [&](const SourceText& s) { return CompileForms(s, endings); },
       [&](const Bytes& b) { return DumpForms(b, CompileEndings(endings), "x"); }, "armok.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes first = c.compile(SourceText(kContent + c.name));
    // Comparing with the build's file catches a change in output that the round trip alone would
    // miss, since a compiler and dumper that changed together would still agree with each other.
    EXPECT_EQ(first, ReadBinaryFile(kBin + c.built));
    Bytes second = c.compile(SourceText(Source("dumped.txt", c.dump(first))));
    EXPECT_EQ(first, second);
  }
}

// The source the general dictionary is compiled from: the named source
// followed by the articles of irregular forms when the import ran.
std::string GeneralSource() {
  std::string compiled = std::string(VESK_DATA_BUILD_DIR) + "/gen_ER_compiled.txt";
  // The stream only tests whether the file opens; the caller reads it through SourceText.
  std::ifstream probe(compiled);
  return probe ? compiled : std::string(VESK_DATA_BUILD_DIR) + "/gen_ER_named.txt";
}

// Runs the same round trip for whole dictionaries, where the index has to agree as well as the
// article data.
TEST_F(CompilerTest, DictionariesRoundTrip) {
  struct Case {
    std::string source;
    std::string built;  // prefix of the build's .dic / .NDH
  };
  const Case cases[] = {
      {GeneralSource(), kBin + "DIC/gen_ER"},
      {kFixtures + "first_ER.txt", kBin + "testdata/frame_data/first_ER"},
      {kFixtures + "third_ER.txt", kBin + "testdata/frame_data/third_ER"},
      {kFixtures + "fourth_RE.txt", kBin + "testdata/frame_data/fourth_RE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    CompiledDictionary first = CompileDictionary(SourceText(c.source));
    EXPECT_EQ(first.data, ReadBinaryFile(c.built + ".dic"));
    EXPECT_EQ(first.index, ReadBinaryFile(c.built + ".NDH"));
    // A slot takes four bytes: 1000 articles would give 2007 slots and an index of 8028 bytes.
    EXPECT_EQ(first.index.size(), static_cast<size_t>(IndexTableSize(first.articles)) * 4);
    // The data bytes do not record the direction, so it is handed to the dumper, which writes it
    // as a source line for the second compile.
    std::string dumped = DumpDictionary(first.data, first.direction, "x");
    CompiledDictionary second = CompileDictionary(SourceText(Source("dumped.txt", dumped)));
    EXPECT_EQ(first.data, second.data);
    EXPECT_EQ(first.index, second.index);
  }
}

// Covers each branch of the size rule. 557052 articles are the last to get twice their number plus
// 7, exactly 1114111; 600000 would want 1200007 and are held at 1114111; 1200000 no longer fit
// there and get one slot more than their number.
TEST(IndexTableSizeTest, TwiceTheArticlesWhileProbesSpread) {
  EXPECT_EQ(IndexTableSize(0), 7);
  EXPECT_EQ(IndexTableSize(1000), 2007);
  EXPECT_EQ(IndexTableSize(557052), 1114111);
  EXPECT_EQ(IndexTableSize(600000), 1114111);
  EXPECT_EQ(IndexTableSize(1200000), 1200001);
}

TEST_F(CompilerTest, EscapesAndAttributesSurviveTheRoundTrip) {
  // The doubled backslashes put the escapes themselves into the source. In the "tr" word, \x2F is
  // a slash inside the text and not a separator, and the attributes \x2E.v are a real dot byte, a
  // zero byte and "v".
  std::string source =
      "direction ER\n"
      "article odd\\x2Fkey\n"
      "  head /n.\\x2E/0a/\n"
      "  tr {\\x7B.n} a\\x2Fb/\\x2E.v/0\\x7B\n"
      "  alt \\x41BC/x\n";
  CompiledDictionary first = CompileDictionary(SourceText(Source("odd.txt", source)));
  std::string dumped = DumpDictionary(first.data, 0, "x");
  CompiledDictionary second = CompileDictionary(SourceText(Source("dumped.txt", dumped)));
  EXPECT_EQ(first.data, second.data);
  // Equal bytes alone would not show that the dumper escapes these characters again, so the text
  // is checked too.
  EXPECT_NE(dumped.find("a\\x2Fb/\\x2E.v/0\\x7B"), std::string::npos) << dumped;
}

// Folding keeps the case: ё becomes е and Ё becomes Е, in keys and in translations alike.
TEST_F(CompilerTest, YoIsStoredAsYe) {
  CompiledDictionary d =
      CompileDictionary(SourceText(Source("yo.txt", "article ёж\n tr ёлка/n3\narticle Ёлка\n tr Ёлка/n3\n")));
  std::string dumped = DumpDictionary(d.data, 0, "x");
  EXPECT_NE(dumped.find("article еж\n"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("tr елка/n3"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("article Елка\n"), std::string::npos) << dumped;
  EXPECT_NE(dumped.find("tr Елка/n3"), std::string::npos) << dumped;
  // Folded, "ёж" and "еж" are one key.
  EXPECT_THROW(CompileDictionary(SourceText(Source("twice.txt", "article ёж\n tr x\narticle еж\n tr y\n"))),
               CompileError);
}

// The ending, paradigm and form tables are cp1251 and keep Ё and ё: they
// compile to their own bytes and dump back as letters that compile again to
// the same bytes.
TEST_F(CompilerTest, TablesKeepYo) {
  SourceText endings(Source("endings.txt", "Ё\nёл\nёт\nет\nл\n"));
  Bytes flex = CompileEndings(endings);
  // Each ending is a length byte followed by its cp1251 letters: 2, 0xB8, 0xEB is ёл. The list is
  // sorted by these byte values, which puts Ё (0xA8) and ё (0xB8) before е (0xE5).
  EXPECT_EQ(flex, (Bytes{1, 0xA8, 2, 0xB8, 0xEB, 2, 0xB8, 0xF2, 2, 0xE5, 0xF2, 1, 0xEB}));
  std::string dumped_endings = DumpEndings(flex, "x");
  EXPECT_NE(dumped_endings.find("\nёт\n"), std::string::npos) << dumped_endings;
  EXPECT_NE(dumped_endings.find("\nЁ\n"), std::string::npos) << dumped_endings;
  EXPECT_EQ(CompileEndings(SourceText(Source("endings2.txt", dumped_endings))), flex);

  Bytes paradigms = CompileParadigms(
      SourceText(Source("paradigms.txt", "4а б2 0 . л - ёт ёл л л л\n4а б3 0 . л - ет л\n")), endings);
  std::string dumped_paradigms = DumpParadigms(paradigms, flex, "x");
  EXPECT_NE(dumped_paradigms.find("4а б2 0 . л - ёт ёл л л л\n"), std::string::npos) << dumped_paradigms;
  EXPECT_EQ(CompileParadigms(SourceText(Source("paradigms2.txt", dumped_paradigms)), endings), paradigms);

  // All five endings of the list appear here because CompileForms refuses a list with an ending
  // that has no record.
  Bytes forms = CompileForms(
      SourceText(Source("forms.txt", "Ё 33 ё101\nёл 4а б204\nёт 4а б203\nет 4а б203\nл 4а б201\n")), endings);
  std::string dumped_forms = DumpForms(forms, flex, "x");
  EXPECT_NE(dumped_forms.find("ёт 4а б203\n"), std::string::npos) << dumped_forms;
  EXPECT_NE(dumped_forms.find("Ё 33 ё101\n"), std::string::npos) << dumped_forms;
  EXPECT_EQ(CompileForms(SourceText(Source("forms2.txt", dumped_forms)), endings), forms);
}

// Every refused source names its file and line.
TEST_F(CompilerTest, RefusedSourcesNameTheLine) {
  using Compile = std::function<void(const SourceText&)>;
  // The wrappers drop the compiled result, so compilers with different return types fit one
  // function type.
  Compile dictionary = [](const SourceText& s) { CompileDictionary(s); };
  SourceText endings(kContent + "endings.txt");
  Compile paradigms = [&](const SourceText& s) { CompileParadigms(s, endings); };
  struct Case {
    const char* name;
    Compile compile;
    std::string text;
    int line;
    std::string message;  // a part of the message
  };
  // Line numbers count from 1. Limits are mostly missed by one, such as a key of 41 characters or
  // a group of 8 words. The matrix cell case has 71 good cells and a bad 72nd. The last ending
  // case lists 26 Latin and 15 Cyrillic letters, so the 41st line brings the first letter over the
  // limit of 40.
  const std::vector<Case> cases = {
      {"unknown line", dictionary, "article a\n tr x\nword y\n", 3, "unknown line"},
      {"key too long", dictionary, "article " + std::string(41, 'k') + "\n", 1, "1 to 40"},
      {"duplicate key", dictionary, "article a\n tr x\narticle a\n", 3, "already has an article"},
      {"word too long", dictionary, "article a\n tr " + std::string(30, 'x') + "\n", 2, "longer than 29"},
      {"code beyond п", dictionary, "article a\n tr x/n/р1\n", 2, "а-п"},
      {"one-character code", dictionary, "article a\n tr x/n/1\n", 2, "two characters"},
      {"alt first", dictionary, "article a\n alt x\n", 2, "must follow a translation"},
      {"unsorted groups", dictionary, "article a\n group z\n tr x\n group b\n tr y\n", 4, "groups are sorted"},
      {"group of 8 words", dictionary, "article a\n group a b c d e f g h\n", 2, "at most 7"},
      {"translation of 9 words", dictionary, "article a\n tr a b c d e f g h i\n", 2, "at most 8"},
      {"no cp1251 byte", dictionary, "article a\n tr é\n", 2, "no cp1251 byte"},
      {"control byte", dictionary, "article a\n tr a\\x01\n", 2, "cannot store"},
      {"bad escape", dictionary, "article a\n tr a\\xZZ\n", 2, "bad escape"},
      {"bad UTF-8", dictionary, "article a\n tr a\xC3\n", 2, "not valid UTF-8"},
      {"ё byte in a word", dictionary, "article a\n tr a\\xB8\n", 2, "cannot store"},
      {"ё byte in a key", dictionary, "article a\\xB8\n tr x\n", 1, "cannot store"},
      {"article without translation", dictionary, "article a\n", 1, "no translation"},
      {"irregular form twice", [](const SourceText& s) { CompileIrregularVerbs(s); },
       "go went gone\nwend went wended\n", 2, "already a form"},
      {"irregular capitals", [](const SourceText& s) { CompileIrregularVerbs(s); }, "Go went gone\n", 1, "lower-case"},
      {"guess ending", [](const SourceText& s) { CompileGuesses(s); }, "ing 4а 0\nIng 4а 0\n", 2, "lower-case"},
      {"matrix order", [](const SourceText& s) { CompileMatrix(s); },
       "row _ 33 _ _ " + std::string(72, '.') + "\nrow _ 22 _ _ " + std::string(72, '.') + "\n", 2, "sorted"},
      {"matrix cell", [](const SourceText& s) { CompileMatrix(s); },
       "row _ 33 _ _ " + std::string(71, '.') + "x\n", 1, "none of"},
      {"column count", [](const SourceText& s) { CompileColumns(s); }, "column _ 33 _ _\n", 1, "exactly 36"},
      {"paradigm group split", paradigms, "22 а1 1 . ый\n33 а1 0 .\n22 а2 1 .\n", 3, "stand together"},
      {"paradigm entries unsorted", paradigms, "22 а2 1 . ый\n22 а1 1 .\n", 2, "sorted by code"},
      {"unknown ending", paradigms, "22 а1 1 . xyz\n", 1, "not in the ending list"},
      {"paradigm code beyond п", paradigms, "22 я1 1 .\n", 1, "а-п"},
      {"duplicate ending", [](const SourceText& s) { CompileEndings(s); }, "а\nб\nа\n", 3, "already line 1"},
      {"unsorted endings", [](const SourceText& s) { CompileEndings(s); }, "а\nв\nб\n", 3, "must come before"},
      {"endings of 41 first letters", [](const SourceText& s) { CompileEndings(s); },
       "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt\nu\nv\nw\nx\ny\nz\n"
       "а\nб\nв\nг\nд\nе\nж\nз\nи\nй\nк\nл\nм\nн\nо\n", 41, "more than 40 different letters"},
      {"form without an ending", [&](const SourceText& s) { CompileForms(s, endings); }, "- 22 а101\n", 1,
       "needs an ending"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = Source("bad.txt", c.text);
    try {
      c.compile(SourceText(path));
      // Reached only when nothing was thrown. The failure is recorded without leaving the loop, so
      // the later cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const CompileError& e) {
      std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so the message must begin
      // with the path, the line and a colon, as in "bad.txt:3: " after the folder.
      EXPECT_EQ(message.rfind(path + ":" + std::to_string(c.line) + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.message), std::string::npos) << message;
    }
  }
}

TEST_F(CompilerTest, EveryEndingNeedsAFormRecord) {
  SourceText endings(Source("endings.txt", "# two endings\nа\nб\n"));
  // Records may come in another order than the endings; only completeness matters here.
  EXPECT_NO_THROW(CompileForms(SourceText(Source("ok.txt", "б 22 а101\nа 33 а101\n")), endings));
  try {
    CompileForms(SourceText(Source("forms.txt", "а 33 а101\n")), endings);
    ADD_FAILURE() << "accepted";
  } catch (const CompileError& e) {
    EXPECT_NE(std::string(e.what()).find("endings.txt:3: ending \"б\" has no record"), std::string::npos)
        << e.what();
  }
}

TEST_F(CompilerTest, DumperRefusesBrokenFiles) {
  CompiledDictionary d = CompileDictionary(SourceText(kFixtures + "first_ER.txt"));
  // The first case is a file cut after ten bytes. The second claims a length of 0x7FFF with only
  // four bytes present. The third has a matching length (4 + 2 = 6 bytes) and announces one
  // section, but a single byte is left after the key "a", too few for the section's length word.
  const Bytes cases[] = {
      Bytes(d.data.begin(), d.data.begin() + 10),
      Bytes{0xFF, 0x7F, 0, 0},
      Bytes{4, 0, 1, 1, 'a', 0},
  };
  for (const Bytes& data : cases) {
    EXPECT_THROW(DumpDictionary(data, 0, "x"), CompileError);
  }
  // The length byte promises five letters and one follows.
  EXPECT_THROW(DumpEndings(Bytes{5, 'a'}, "x"), CompileError);
}

}  // namespace
}  // namespace vesk
