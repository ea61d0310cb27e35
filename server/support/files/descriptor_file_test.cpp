/*
 * Checks DescriptorFile against a temporary folder standing in for drive C:. One test writes
 * through the stream and reads the result back once the holder has gone. The other forces both
 * ways of failing and then watches descriptor numbers to show that a failed construction leaves
 * none open.
 */
#include "server/support/files/descriptor_file.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/base.h"
#include "platform/descriptor.h"
#include "platform/testing/temp_folder.h"

namespace maravel {
namespace {

class DescriptorFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(drive_.ok()); }
  platform::testing::TempFolder drive_{"vesk_descriptor_file_"};
  // Declared after drive_ because it takes its path; members are built in declaration order.
  platform::testing::ScopedEnvironment drive_c_{"VESK_DRIVE_C", drive_.path()};
};

TEST_F(DescriptorFileTest, WritesThroughItsStreamAndClosesIt) {
  {
    DescriptorFile file("C:\\Out.txt", platform::kOCreat | platform::kOWrOnly | platform::kOTrunc,
                        "w");
    ASSERT_NE(file.stream(), nullptr);
    EXPECT_GE(file.descriptor(), 0);
    std::fputs("written", file.stream());
  }
  // Read only after the inner scope has ended: the text may sit in the stream's buffer until the
  // destructor closes it.
  EXPECT_EQ(drive_.Read("Out.txt"), "written");
  DescriptorFile reader("c:\\out.TXT", platform::kORdOnly, "r");
  EXPECT_EQ(std::fgetc(reader.stream()), 'w');
}

TEST_F(DescriptorFileTest, FailuresThrowEFail) {
  drive_.Write("Exists.txt", "x");
  const struct {
    const char* path;
    int flags;
    const char* mode;
  } cases[] = {
      {"C:\\Missing.txt", platform::kORdOnly, "r"},
      {"C:\\Exists.txt", platform::kORdOnly, "w"},  // a stream that does not fit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      DescriptorFile file(c.path, c.flags, c.mode);
      FAIL();
    } catch (int32_t code) {
      EXPECT_EQ(code, platform::kEFail);
    }
  }
  // The failed stream closed its descriptor: the next one opened reuses it.
  int first = -1;
  // Takes the lowest free number. A descriptor leaked by the failing constructor would hold first
  // + 1 and push the second open to first + 2.
  ASSERT_EQ(platform::SOpenS(&first, "C:\\Exists.txt", platform::kORdOnly, platform::kShDenyNo, 0), 0);
  try {
    DescriptorFile file("C:\\Exists.txt", platform::kORdOnly, "w");
  } catch (int32_t) {
  }
  int second = -1;
  ASSERT_EQ(platform::SOpenS(&second, "C:\\Exists.txt", platform::kORdOnly, platform::kShDenyNo, 0), 0);
  EXPECT_EQ(second, first + 1);
  platform::CloseDescriptor(first);
  platform::CloseDescriptor(second);
}

}  // namespace
}  // namespace maravel
