/*
 * Runs the description functions against simulated systems: SetSystemVersion installs the version,
 * edition and service pack that the platform calls then report. A table drives DescribeSystem and
 * GetWindowsVersionName, and two further tests use the default system for the architecture, the
 * edition and the kept version code. GetWindowsVersionCode keeps its first answer for the whole
 * process, so its first call has to happen under the default system.
 */
#include "server/support/system/system_description.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/system_info.h"

namespace maravel {
namespace {

// The simulated version outlives a test, so each one resets it for the next.
class SystemDescriptionTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::ResetSystemVersion(); }
};

// The architecture this machine reports.
std::string Architecture() {
#if defined(__x86_64__)
  return "[AMD 64 bit]";
#else
  // Here the function supplies its own expected text, so the table rows check where the text
  // stands rather than what it says.
  return GetProcessorArchitectureName();
#endif
}

TEST_F(SystemDescriptionTest, VersionCodesNamesAndDescriptions) {
  // Product type 1 is a workstation; both 2 and 3 count as servers. Editions 28 and 29 stand on
  // the two sides of the name table's end: the last name, then no text. Platform 3 with version
  // 6.1 gets the architecture but no edition, as the edition is added on NT systems only.
  const struct {
    platform::DWORD platform_id, major, minor;
    platform::BYTE product_type;
    platform::DWORD edition;
    const char* service_pack;
    int32_t code;
    std::string description;
    std::string name;
  } cases[] = {
      {0, 3, 1, 1, 1, "", kWin32s, "-- ()", "Win32S"},
      {1, 4, 0, 1, 1, "", kWindows95, "-- ()", "Win95"},
      {1, 4, 10, 1, 1, "A", kWindows98, "-- (A)", "Win98"},
      {1, 4, 90, 1, 1, "", kWindowsMe, "-- ()", "WinME"},
      {1, 4, 50, 1, 1, "", kWindowsUnknown, "-- ()", "Unknown"},
      {2, 3, 51, 1, 1, "", kWindowsNt3, "-- ()", "NT3.51"},
      {2, 4, 0, 1, 1, "Service Pack 6", kWindowsNt4, "-- (Service Pack 6)", "NT4.0"},
      {2, 5, 0, 3, 1, "", kWindows2000, "-- ()", "Win2000"},
      {2, 5, 1, 1, 1, "Service Pack 3", kWindowsXp, "-- (Service Pack 3)",
       "WinXP -- (Service Pack 3)"},
      {2, 5, 1, 3, 1, "", kWindowsServer2003, "-- ()", "Windows Server 2003 -- ()"},
      {2, 5, 2, 1, 1, "", kWindowsUnknown, "-- ()", "Unknown"},
      {2, 6, 0, 1, 3, "", kWindowsVista, "Home Premium Edition-- ()  " + Architecture(),
       "Vista Home Premium Edition-- ()  " + Architecture()},
      {2, 6, 0, 2, 8, "", kWindowsServer2008,
       "Server Datacenter Edition (full installation)-- ()  " + Architecture(),
       "Windows 2008 Server Server Datacenter Edition (full installation)-- ()  " + Architecture()},
      {2, 6, 1, 1, 1, "Service Pack 1", kWindows7,
       "Ultimate Edition-- (Service Pack 1)  " + Architecture(),
       "Windows 7 Ultimate Edition-- (Service Pack 1)  " + Architecture()},
      {2, 6, 1, 3, 28, "", kWindowsServer2008R2, "Ultimate Edition (N)-- ()  " + Architecture(),
       "Windows 2008 Server R2 Ultimate Edition (N)-- ()  " + Architecture()},
      {2, 6, 1, 1, 29, "", kWindows7, "-- ()  " + Architecture(),
       "Windows 7 -- ()  " + Architecture()},
      {2, 6, 1, 1, 0xABCDABCD, "", kWindows7, "Not activated product-- ()  " + Architecture(),
       "Windows 7 Not activated product-- ()  " + Architecture()},
      {2, 6, 1, 1, 0, "", kWindows7, "An unknown product-- ()  " + Architecture(),
       "Windows 7 An unknown product-- ()  " + Architecture()},
      {2, 6, 2, 1, 4, "", kWindowsUnknown, "Enterprise Edition-- ()  " + Architecture(), "Unknown"},
      {2, 10, 0, 1, 1, "", kWindowsUnknown, "-- ()  " + Architecture(), "Unknown"},
      {3, 6, 1, 1, 1, "", kWindowsUnknown, "-- ()  " + Architecture(), "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.platform_id << " " << c.major << "." << c.minor << " "
                                    << int{c.product_type} << " " << c.edition);
    platform::SystemVersion version;
    version.platform_id = c.platform_id;
    version.major_version = c.major;
    version.minor_version = c.minor;
    version.product_type = c.product_type;
    version.edition = c.edition;
    version.service_pack = c.service_pack;
    platform::SetSystemVersion(version);
    // Text left from an earlier call must be cleared, not appended to.
    std::string description = "old";
    EXPECT_EQ(DescribeSystem(&description), c.code);
    EXPECT_EQ(description, c.description);
    // This call describes the system anew, so it follows each row where the kept code would not.
    EXPECT_EQ(GetWindowsVersionName(), c.name);
  }
}

TEST_F(SystemDescriptionTest, ArchitectureAndEditionOfThisMachine) {
  EXPECT_EQ(GetProcessorArchitectureName(), Architecture());
  platform::OsVersionInfoExA record;
  GetOsVersionInfo(&record);
  EXPECT_EQ(record.size, sizeof record);
  EXPECT_EQ(record.major_version, 6u);
  EXPECT_EQ(GetProductEditionName(record), "Ultimate Edition");
}

TEST_F(SystemDescriptionTest, TheVersionCodeIsComputedOnce) {
  // The default system is Windows 7 on a workstation; every thread that asks
  // first gets the computed code.
  std::vector<int32_t> codes(8, -1);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < codes.size(); ++i) {
    // Each thread writes its own element, so the vector needs no lock; a -1 left after the joins
    // would mean a thread that stored nothing.
    threads.emplace_back([&codes, i] { codes[i] = GetWindowsVersionCode(); });
  }
  for (std::thread& thread : threads) thread.join();
  for (int32_t code : codes) EXPECT_EQ(code, kWindows7);
  // A default SystemVersion with minor version 0 is 6.0, for which a fresh computation would give
  // kWindowsVista.
  platform::SystemVersion vista;
  vista.minor_version = 0;
  platform::SetSystemVersion(vista);
  EXPECT_EQ(GetWindowsVersionCode(), kWindows7);  // kept for the life of the process
}

}  // namespace
}  // namespace maravel
