// A description of the Windows system the server runs on: a version code
// from a fixed list, the edition, the service pack and the processor
// architecture as text.
#ifndef SERVER_SUPPORT_SYSTEM_SYSTEM_DESCRIPTION_H_
#define SERVER_SUPPORT_SYSTEM_SYSTEM_DESCRIPTION_H_

#include <cstdint>
#include <string>

#include "platform/system_info.h"

namespace maravel {

// The version codes.
constexpr int32_t kWin32s = 0;
constexpr int32_t kWindowsNt3 = 1;
constexpr int32_t kWindowsNt4 = 2;
constexpr int32_t kWindows95 = 3;
constexpr int32_t kWindows98 = 4;
constexpr int32_t kWindowsMe = 5;
constexpr int32_t kWindows2000 = 6;
constexpr int32_t kWindowsXp = 7;
constexpr int32_t kWindowsServer2003 = 8;  // NT 5.1 on a server
constexpr int32_t kWindowsVista = 9;
constexpr int32_t kWindowsServer2008 = 10;  // NT 6.0 on a server
constexpr int32_t kWindows7 = 11;
constexpr int32_t kWindowsServer2008R2 = 12;  // NT 6.1 on a server
constexpr int32_t kWindowsUnknown = 13;

// The version code of the system, computed at the first call (safely when
// several threads make it at once) and kept for the life of the process.
int32_t GetWindowsVersionCode();

// The version code, and in `*description` "-- (", the service-pack text and
// ")"; from major version 6 on two blanks and the processor architecture
// follow, and on an NT system of major version 6 the edition name stands in
// front.
int32_t DescribeSystem(std::string* description);

// Zeroes the extended version record, sets its size and fills it.
void GetOsVersionInfo(platform::OsVersionInfoExA* record);

// The name of the system's edition ("Ultimate Edition", ...); empty when the
// system library or its GetProductInfo is missing, the call fails or the
// product type has no name.
std::string GetProductEditionName(const platform::OsVersionInfoExA& record);

// The processor architecture in brackets ("[AMD 64 bit]", "[Intel 32 bit]",
// ..., "[Unknown Processor]").
std::string GetProcessorArchitectureName();

// The name of the version code ("Win95", "NT4.0", ...); for the codes of
// Windows XP to Server 2008 R2 the name ends with a blank and the
// description follows it; any other code gives "Unknown".
std::string GetWindowsVersionName();

}  // namespace maravel

#endif  // SERVER_SUPPORT_SYSTEM_SYSTEM_DESCRIPTION_H_
