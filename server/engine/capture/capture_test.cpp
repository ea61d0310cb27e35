// The bad-input capture: with the host's "RecordBadSentences" setting on,
// each piece is kept in a capture file of the data folder while it is
// translated, and a capture file left behind by a process that died is moved
// to "Bad Inputs" at the root of the program's drive. The setting is read
// once per process, so these tests run in a program of their own.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "server/engine/engine_lock.h"
#include "server/engine/testdata/test_host.h"
#include "server/support/settings/host_features.h"
#include "server/support/settings/registry.h"

namespace maravel {
namespace {

namespace fs = std::filesystem;
using fake_core::MakeBlock;
using fake_core::Utf16Bytes;

std::u16string Item(std::u16string_view name, std::u16string_view value) {
  return u"<t:Option Name=\"" + std::u16string(name) + u"\">" + std::u16string(value) +
         u"</t:Option>";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The program's folder sits in drive C, so "Bad Inputs" lands in a folder
// of the build tree that the test owns.
class CaptureEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fs::path tests = fs::canonical("/proc/self/exe").parent_path();
    drive_ = tests.parent_path();
    ::setenv("VESK_DRIVE_C", drive_.c_str(), 1);
    fs::remove_all(drive_ / "Bad Inputs");
    Registry host(platform::kHkeyLocalMachine, kHostKeyPath);
    host.SetBool("RecordBadSentences", true);
  }
  void TearDown() override { fs::remove_all(drive_ / "Bad Inputs"); }
  static fs::path drive_;
};
fs::path CaptureEnvironment::drive_;

::testing::Environment* const kCaptureEnvironment =
    ::testing::AddGlobalTestEnvironment(new CaptureEnvironment);

class CaptureTest : public test_host::CoreFolderTest {
 protected:
  void SetUp() override {
    CoreFolderTest::SetUp();
    LoadFakeCore();
  }
  RequestOptions Options(std::u16string_view source, std::u16string_view target) {
    RequestOptions options;
    options.Load(Item(u"SourceLanguage", source) + Item(u"TranslationLanguage", target));
    return options;
  }
};

TEST_F(CaptureTest, PieceIsCapturedWhileItIsTranslated) {
  fs::path capture = folder_ / "enru_srcInput.txt";
  std::string during;
  bool existed = false;
  script_.translate = [&](const std::u16string& input, platform::HGLOBAL* output) {
    existed = fs::exists(capture);
    if (existed) during = ReadFile(capture);
    *output = MakeBlock(Utf16Bytes(input + u'\0'));
    return 0;
  };
  EngineLock lock(Options(u"en", u"ru"));
  bool stop = false;
  lock.TranslatePiece(u"a\u00A0b\u2026", stop);
  EXPECT_TRUE(existed);
  // As received, in UTF-8 without a signature.
  EXPECT_EQ(during, "a\xC2\xA0" "b\xE2\x80\xA6");
  EXPECT_FALSE(fs::exists(capture));
  // A failed piece leaves no capture either.
  script_.translate = [](const std::u16string&, platform::HGLOBAL*) { return 0x1005; };
  lock.TranslatePiece(u"x", stop);
  EXPECT_FALSE(fs::exists(capture));
}

TEST_F(CaptureTest, LeftoverCaptureMovesToBadInputs) {
  fs::remove_all(CaptureEnvironment::drive_ / "Bad Inputs");
  fs::path capture = folder_ / "enru_srcInput.txt";
  std::ofstream(capture) << "crashed piece";
  EngineLock lock(Options(u"en", u"ru"));
  bool stop = false;
  lock.TranslatePiece(u"next", stop);
  EXPECT_FALSE(fs::exists(capture));
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(CaptureEnvironment::drive_ / "Bad Inputs")) {
    kept.push_back(entry.path());
  }
  ASSERT_EQ(kept.size(), 1u);
  std::string name = kept[0].filename().string();
  EXPECT_EQ(name.rfind("enru_", 0), 0u) << name;
  EXPECT_EQ(name.substr(name.size() - 12), "srcInput.txt");
  EXPECT_EQ(ReadFile(kept[0]), "crashed piece");
}

TEST_F(CaptureTest, LanguageCodesThatNameOtherFoldersAreNotUsed) {
  bool translated = false;
  script_.translate = [&](const std::u16string& input, platform::HGLOBAL* output) {
    translated = true;
    *output = MakeBlock(Utf16Bytes(input + u'\0'));
    return 0;
  };
  for (const char16_t* source : {u"..\\..\\x", u"a/b", u"%d", u"C:"}) {
    SCOPED_TRACE(std::string(source, source + 2));
    translated = false;
    EngineLock lock(Options(source, u"ru"));
    bool stop = false;
    EXPECT_EQ(lock.TranslatePiece(u"p", stop), u"<Translation>p</Translation>\n");
    EXPECT_TRUE(translated);
  }
  // Nothing was written beside or above the data folder.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().filename(), "libvesk.so");
  }
}

}  // namespace
}  // namespace maravel
