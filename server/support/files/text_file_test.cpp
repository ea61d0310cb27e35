/*
 * Checks the text functions through real files in a temporary folder mapped as drive C. Reading is
 * tested on hand-made bytes and writing on the raw bytes it leaves, so an error shared by both
 * directions cannot hide in a round trip. Failed opens are checked for the exception's type,
 * operation name and error code.
 */
#include "server/support/files/text_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  void WriteBytes(const std::string& name, const std::string& bytes) {
    drive_.Write(name, bytes);
  }

  // Must stay ahead of drive_c_, whose initializer calls drive_.path().
  platform::testing::TempFolder drive_{"vesk_text_"};
  platform::testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

TEST_F(TextFileTest, ReadsUtf16WithOrWithoutMark) {
  // The rows with zero bytes give their length explicitly, since a string built from the bare
  // literal would end at the first zero.
  struct Case {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {std::string("\xFF\xFE\x41\x00\x42\x00", 6), u"AB"},
      {std::string("\x41\x00\x42\x00", 4), u"AB"},
      {std::string("\x41\x00\x42", 3), u"AB"},  // odd last byte: high byte 0
      {std::string("\x41\x00\x00\x00\x42\x00", 6), u"A"},  // ends at U+0000
      {std::string("\x3F\x04", 2), u"\u043F"},
      {std::string(), u""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    WriteBytes("t.txt", cases[i].bytes);
    // The file was written as t.txt, so this also needs a lookup that ignores case.
    EXPECT_EQ(ReadTextFile("C:\\T.TXT"), cases[i].text);
  }
  // 5000 bytes with 'x' at the even indexes and zero at the odd ones make 2500 little-endian
  // units.
  std::string big(5000, '\0');
  for (size_t i = 0; i < big.size(); i += 2) big[i] = 'x';
  WriteBytes("big.txt", big);
  EXPECT_EQ(ReadTextFile("C:\\big.txt"), std::u16string(2500, u'x'));
}

TEST_F(TextFileTest, WritesUnitsWithoutMarkOrTerminator) {
  WriteWideTextFile("C:\\out.txt", u"A\u043F");
  std::ifstream in(drive_.Host("out.txt"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, std::string("\x41\x00\x3F\x04", 4));
  EXPECT_EQ(ReadTextFile("C:\\out.txt"), u"A\u043F");
  WriteWideTextFile("C:\\out.txt", u"");
  EXPECT_EQ(fs::file_size(drive_.Host("out.txt")), 0u) << "an existing file is emptied";
}

TEST_F(TextFileTest, OpenFailuresNameTheOperation) {
  struct Case {
    bool write;
    const char* path;
    platform::DWORD error;
  } cases[] = {
      {false, "C:\\missing.txt", platform::kErrorFileNotFound},
      {false, "C:\\no\\missing.txt", platform::kErrorPathNotFound},
      {true, "C:\\no\\out.txt", platform::kErrorPathNotFound},
  };
  // A missing file in an existing folder and a missing folder must give different error codes, for
  // reading as well as writing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      if (c.write) {
        WriteWideTextFile(c.path, u"x");
      } else {
        ReadTextFile(c.path);
      }
      // Reached only when nothing was thrown. An exception of another type passes the handler
      // below and fails the test too.
      ADD_FAILURE() << "no exception";
    } catch (const SystemErrorException& e) {
      EXPECT_EQ(e.operation(), "CFile::Open");
      EXPECT_EQ(e.error(), c.error);
    }
  }
}

}  // namespace
}  // namespace maravel
