/*
 * Checks the version, pointer-probing and machine queries mostly on records filled with junk bytes
 * first, so that a field the call leaves unwritten shows up in the comparisons. The version calls
 * recognise a record by its size field, which therefore has to be set before each kind of call.
 * The version they report is shared state: one test replaces it and resets it before it ends.
 */
#include "platform/system_info.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(VersionTest, AnswersTheNtFamily) {
  OsVersionInfoA info;
  // The fill also overwrites the size field, so the size has to be set after it.
  std::memset(&info, 0xAB, sizeof info);
  info.size = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.platform_id, kPlatformNt);
  EXPECT_EQ(info.csd_version[0], '\0');
  info.size = 156;  // a record of another layout is refused
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
  // The casts choose the overload; a bare nullptr would fit both record types.
  EXPECT_FALSE(GetVersionExA(static_cast<OsVersionInfoA*>(nullptr)));
  EXPECT_FALSE(GetVersionExA(static_cast<OsVersionInfoExA*>(nullptr)));
}

TEST(BadReadPtrTest, ProbesWithoutFaulting) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // Two pages: the first readable, the second not.
  void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<char*>(mapped);
  // From here on an access to the second page faults, so the boundary between good and bad memory
  // lies at a known address.
  ASSERT_EQ(mprotect(bytes + page, page, PROT_NONE), 0);
  std::vector<char> heap(100);

  struct Case {
    const char* name;
    const void* address;
    size_t size;
    bool bad;
  };
  // An empty range is good even at null, because it touches nothing. "Into the locked page" starts
  // 8 bytes before the boundary and asks for 16, so only its last 8 bytes are bad.
  const Case cases[] = {
      {"heap", heap.data(), heap.size(), false},
      {"empty range", nullptr, 0, false},
      {"null", nullptr, 1, true},
      {"readable page", bytes, page, false},
      {"into the locked page", bytes + page - 8, 16, true},
      {"locked page", bytes + page, 1, true},
      {"wraps around", bytes, SIZE_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsBadReadPtr(c.address, c.size), c.bad);
  }
  munmap(mapped, 2 * page);
  // The same address was readable in the table above; now that its mapping is gone the probe must
  // say so.
  EXPECT_TRUE(IsBadReadPtr(bytes, 1));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(VersionTest, ExtendedRecordAnswersTheSetVersion) {
  OsVersionInfoExA info;
  std::memset(&info, 0xAB, sizeof info);
  info.size = sizeof info;
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.major_version, 6u);
  EXPECT_EQ(info.minor_version, 1u);
  EXPECT_EQ(info.platform_id, kPlatformNt);
  EXPECT_EQ(info.product_type, kProductTypeWorkstation);
  EXPECT_EQ(info.csd_version[0], '\0');

  SystemVersion server;
  server.major_version = 5;
  server.minor_version = 2;
  server.service_pack = std::string(200, 'S');  // cut to the record's 127
  server.product_type = kProductTypeServer;
  server.edition = 0xABCDABCD;
  SetSystemVersion(server);
  // The record is used again, with the size set before the first call.
  ASSERT_TRUE(GetVersionExA(&info));
  EXPECT_EQ(info.major_version, 5u);
  EXPECT_EQ(info.minor_version, 2u);
  EXPECT_EQ(info.product_type, kProductTypeServer);
  // Building a string from the field stops at its terminator, so equality also shows that the cut
  // text is terminated.
  EXPECT_EQ(std::string(info.csd_version), std::string(127, 'S'));
  DWORD edition = 0;
  EXPECT_TRUE(GetProductInfo(5, 2, 0, 0, &edition));
  EXPECT_EQ(edition, 0xABCDABCDu);
  EXPECT_FALSE(GetProductInfo(5, 2, 0, 0, nullptr));
  // Later calls in this process would otherwise still see the server version.
  ResetSystemVersion();

  info.size = 148;  // the short record's size is refused here
  EXPECT_FALSE(GetVersionExA(&info));
  EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
}

TEST(SystemInfoTest, AnswersTheMachinesArchitecture) {
  SystemInfo info;
  std::memset(&info, 0xAB, sizeof info);
  GetNativeSystemInfo(&info);
#if defined(__x86_64__)
  EXPECT_EQ(info.processor_architecture, kProcessorArchitectureAmd64);
#endif
  EXPECT_GE(info.number_of_processors, 1u);
  EXPECT_GT(info.page_size, 0u);
  SystemInfo same;
  GetSystemInfo(&same);
  EXPECT_EQ(same.processor_architecture, info.processor_architecture);
  // Null must simply be survived; there is no result to compare.
  GetSystemInfo(nullptr);
}

}  // namespace
}  // namespace platform
