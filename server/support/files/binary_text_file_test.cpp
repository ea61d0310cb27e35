/*
 * Runs both conversions against real files in a temporary folder that stands in for drive C,
 * comparing the bytes on disk with the expected text and back. The failure test checks which error
 * each direction reports.
 */
#include "server/support/files/binary_text_file.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"
#include "server/support/messages/kembrit_exception.h"

namespace maravel {
namespace {

class BinaryTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  platform::testing::TempFolder drive_{"vesk_binary_text_"};
  // Must be declared after drive_, since members are built in order and this one needs the
  // folder's path.
  platform::testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

TEST_F(BinaryTextFileTest, RoundTrip) {
  drive_.Write("in.bin", std::string("\x41\xFF\x00", 3));
  EXPECT_EQ(ConvertBinaryFileToText("C:\\in.bin"), u"65X-1X0X");
  WriteBinaryTextToFile("C:\\out.bin", u"65X-1X0X");
  EXPECT_EQ(drive_.Read("out.bin"), std::string("\x41\xFF\x00", 3));

  std::string every_byte;
  // Covers each byte value, among them zero, the negative half and the code of X itself, which
  // must not be mistaken for a separator.
  for (int b = 0; b < 256; ++b) every_byte.push_back(static_cast<char>(b));
  drive_.Write("all.bin", every_byte);
  WriteBinaryTextToFile("C:\\all2.bin", ConvertBinaryFileToText("C:\\all.bin"));
  EXPECT_EQ(drive_.Read("all2.bin"), every_byte);
  drive_.Write("empty.bin", "");
  EXPECT_EQ(ConvertBinaryFileToText("C:\\empty.bin"), u"");
}

TEST_F(BinaryTextFileTest, WriteItems) {
  // 123456789 is 75BCD15 in hex, so its low 8 bits are 15. In the fourth row the second X closes
  // an empty item, which gives a zero byte.
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"1X1234567890X2X", "\x01\x02"},  // an item of 10 characters is dropped
      {u"1X123456789X", std::string("\x01\x15", 2)},  // 9 characters: low 8 bits
      {u"3X4", "\x03"},                  // text after the last X is dropped
      {u"256X-129XX", std::string("\x00\x7F\x00", 3)},
      {u"", ""},
      {u"no items", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    // The earlier content shows that the file is emptied even when no item is written.
    drive_.Write("out.bin", "old content");
    WriteBinaryTextToFile("C:\\out.bin", c.text);
    EXPECT_EQ(drive_.Read("out.bin"), c.bytes);
  }
}

TEST_F(BinaryTextFileTest, OpenFailures) {
  try {
    ConvertBinaryFileToText("C:\\missing.bin");
    // Reached only if nothing was thrown.
    FAIL();
  } catch (const SystemErrorException& e) {
    EXPECT_EQ(e.operation(), "CFile::Open");
    EXPECT_EQ(e.error(), platform::kErrorFileNotFound);
  }
  try {
    WriteBinaryTextToFile("C:\\no\\such\\out.bin", u"1X");
    FAIL();
  } catch (const SystemErrorException& e) {
    EXPECT_EQ(e.error(), platform::kErrorPathNotFound);
  }
}

}  // namespace
}  // namespace maravel
