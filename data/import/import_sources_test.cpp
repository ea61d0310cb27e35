// The importer's hand-written sources (chosen senses, present-day words,
// phrases): a line it cannot take stops the import with the file and line
// and writes nothing, before the packages are read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The closing slash is needed, because Run appends bare file names to this.
const std::string kContent = std::string(VESK_SOURCE_DIR) + "/data/content/";

// Each test works in a temporary folder of its own, which holds the sources it writes, the
// importer's output and its report. Write fills the folder, Run starts the importer on it, and
// Output names the file whose absence shows that nothing was written.
class ImportSourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp with folder_ still empty; TearDown runs even so, hence its
    // check.
    if (!VESK_DICTIONARY_IMPORTED) GTEST_SKIP() << "the import is not configured (Python 3 or a package missing)";
    folder_ = fs::temp_directory_path() /
              (std::string("vesk_import_") + testing::UnitTest::GetInstance()->current_test_info()->name() +
               "_" + std::to_string(::getpid()));
    // Process ids are reused, so a folder left by a killed run could otherwise supply an old
    // output file.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    if (!folder_.empty()) fs::remove_all(folder_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::string path = (folder_ / name).string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // importer starts.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Runs the importer on the shipped hand-written sources with `present_day`
  // and `phrases` in place of the present-day and phrase sources; the exit
  // status and everything it printed.
  int Run(const std::string& present_day, const std::string& phrases, std::string* printed) {
    std::string command = "python3 '" + std::string(VESK_SOURCE_DIR) +
                          "/data/import/import_mueller.py' --mueller none --mueller-index none"
                          " --aff none --dic none --paradigms none --hand '" +
                          kContent + "gen_ER.txt' --irregular '" + kContent +
                          "irregular_verbs.txt' --overrides '" + kContent +
                          "gen_ER_overrides.txt' --overrides '" + present_day + "' --phrases '" +
                          phrases + "' --output '" + Output() + "' --report '" +
                          (folder_ / "report.txt").string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    // A nonzero status alone would look like a refused source; the empty printed text is what
    // makes the caller's message check fail.
    if (pipe == nullptr) return -1;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) *printed += buffer;
    // This is a wait status, not the plain exit code: on Linux exit 1 comes back as 256. Compare
    // it only with zero.
    return ::pclose(pipe);
  }
  std::string Output() const { return (folder_ / "gen_ER.txt").string(); }
  fs::path folder_;
};

TEST_F(ImportSourcesTest, AFaultyLineStopsTheImportWithItsFileAndLine) {
  struct Case {
    const char* name;
    const char* present_day;
    const char* phrases;
    const char* file;     // the source the message names
    const char* message;  // expected in the message after "file:line: "
  };
  const Case cases[] = {
      {"no colon", "# words\nwebsite n веб-сайт\n", "", "present_day.txt:2: ",
       "write \"word pos: translation"},
      {"unknown part of speech", "website x: веб-сайт\n", "", "present_day.txt:1: ",
       "write \"word pos: translation"},
      {"chosen twice", "file n: файл\n", "", "present_day.txt:1: ", "\"file n\" is chosen already at"},
      {"phrase of one word", "", "due = из-за/p2\n", "phrases.txt:1: ", "write \"phrase of 2 to 8 words"},
      {"phrase without a translation", "", "\n\ndue to\n", "phrases.txt:3: ", "write \"phrase of 2 to 8 words"},
      {"word without codes", "", "due to = из-за\n", "phrases.txt:1: ",
       "\"из-за\": write each Russian word as text/attrs"},
      {"capital letter", "", "Due to = из-за/p2\n", "phrases.txt:1: ", "a phrase holds lower-case"},
      {"phrase twice", "", "due to = из-за/p2\nin fact = на/d деле/d\ndue to = из/p2\n", "phrases.txt:3: ",
       "\"due to\" is written already at line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string printed;
    // Both files are rewritten for every case; an empty string gives an empty file, not a missing
    // one.
    int status = Run(Write("present_day.txt", c.present_day), Write("phrases.txt", c.phrases), &printed);
    EXPECT_NE(status, 0);
    std::string expected = std::string(c.file) + c.message;
    EXPECT_NE(printed.find(expected), std::string::npos) << printed;
    // The cases share one folder, so an output left by one would fail the later ones too.
    EXPECT_FALSE(fs::exists(Output()));
  }
}

}  // namespace
