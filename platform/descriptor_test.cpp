/*
 * Runs the descriptor calls against real files in a temporary folder that the tests reach as drive
 * T:. Files are written and read back through streams, and failed opens are checked for both their
 * error number and the -1 descriptor. The remaining tests cover who owns a descriptor after FdOpen
 * refuses it and what a file created without write permission allows.
 */
#include "platform/descriptor.h"

#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "platform/testing/temp_folder.h"

namespace platform {
namespace {

class DescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  // The folder is declared before the environment variable because members are initialised in that
  // order and the variable takes its path.
  testing::TempFolder drive_{"vesk_descriptor_"};
  testing::ScopedEnvironment drive_t_{"VESK_DRIVE_T", drive_.path().c_str()};
};

TEST_F(DescriptorTest, OpenWriteAndReadThroughStreams) {
  int descriptor = 0;
  ASSERT_EQ(SOpenS(&descriptor, "T:\\Data.bin", kOCreat | kOTrunc | kOWrOnly | kOBinary, kShDenyWr,
                   kSIRead | kSIWrite),
            0);
  ASSERT_GE(descriptor, 0);
  std::FILE* stream = FdOpen(descriptor, "wb");
  ASSERT_NE(stream, nullptr);
  // The byte 0xFF shows that data outside ASCII is written unchanged.
  EXPECT_GE(std::fputs("A\xFF", stream), 0);
  EXPECT_EQ(FClose(stream), 0);
  EXPECT_EQ(drive_.Read("Data.bin"), "A\xFF");

  // The name differs from the created one in case only, and must still find the file.
  ASSERT_EQ(SOpenS(&descriptor, "t:\\DATA.BIN", kORdOnly | kOText, kShDenyNo, 0), 0);
  stream = FdOpen(descriptor, "rt");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), 'A');
  EXPECT_EQ(FClose(stream), 0);
}

TEST_F(DescriptorTest, OpenFailures) {
  drive_.Write("Exists.txt", "x");
  // The last two cases name an existing file, so that only the bad sharing mode 0x50 or the bad
  // access value 3 can cause the failure.
  struct Case {
    const char* path;
    int flags, share, error;
  } cases[] = {
      {"T:\\Missing.txt", kORdOnly, kShDenyNo, kErrnoNoEnt},
      {"T:\\No\\Such.txt", kOCreat | kOWrOnly, kShDenyNo, kErrnoNoEnt},
      {"T:\\Exists.txt", kOCreat | kOExcl | kOWrOnly, kShDenyNo, kErrnoExist},
      {"T:\\", kORdOnly, kShDenyNo, kErrnoAccess},
      {"T:\\Exists.txt", kORdOnly, 0x50, kErrnoInval},
      {"T:\\Exists.txt", 0x3, kShDenyNo, kErrnoInval},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts at a value other than -1, to prove that the failing call sets it.
    int descriptor = 99;
    EXPECT_EQ(SOpenS(&descriptor, c.path, c.flags, c.share, kSIRead | kSIWrite), c.error);
    EXPECT_EQ(descriptor, -1);
  }
  EXPECT_EQ(SOpenS(nullptr, "T:\\Exists.txt", kORdOnly, kShDenyNo, 0), kErrnoInval);
}

TEST_F(DescriptorTest, AStreamThatDoesNotFitLeavesTheDescriptorOpen) {
  drive_.Write("Exists.txt", "x");
  int descriptor = -1;
  ASSERT_EQ(SOpenS(&descriptor, "T:\\Exists.txt", kORdOnly, kShDenyNo, 0), 0);
  // Three refusals in a row: wrong access, unknown letter, empty mode. None may close the
  // descriptor, or the first CloseDescriptor below would fail.
  EXPECT_EQ(FdOpen(descriptor, "w"), nullptr);
  EXPECT_EQ(FdOpen(descriptor, "q"), nullptr);
  EXPECT_EQ(FdOpen(descriptor, ""), nullptr);
  EXPECT_EQ(CloseDescriptor(descriptor), 0);  // still open, closed once
  EXPECT_EQ(CloseDescriptor(descriptor), -1);
}

TEST_F(DescriptorTest, ReadOnlyPermission) {
  int descriptor = -1;
  ASSERT_EQ(SOpenS(&descriptor, "T:\\Ro.txt", kOCreat | kOWrOnly, kShDenyNo, kSIRead), 0);
  CloseDescriptor(descriptor);
  if (geteuid() != 0) {  // the superuser writes read-only files all the same
    EXPECT_EQ(SOpenS(&descriptor, "T:\\Ro.txt", kOWrOnly, kShDenyNo, 0), kErrnoAccess);
  }
}

}  // namespace
}  // namespace platform
