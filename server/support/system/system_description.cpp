/*
 * Turns the Windows version record into a code from 0 to 13 and a text. DescribeSystem reads the
 * record, builds the text and picks the code, handing NT systems to NtVersionCode;
 * GetWindowsVersionName joins the code's name with that text, while GetWindowsVersionCode keeps
 * the code alone. Functions that older systems may lack are looked up by name in the system
 * library at run time. The edition lookup shares one library handle guarded by a mutex; the
 * architecture lookup loads and frees its own.
 */
#include "server/support/system/system_description.h"

#include <cstring>
#include <iterator>
#include <mutex>

#include "platform/module.h"

namespace maravel {

namespace {

constexpr const char* kSystemLibrary = "KERNEL32.DLL";
constexpr platform::DWORD kNotActivated = 0xABCDABCDu;

// Guards the first computation of the version code and the taking of the
// system library's handle.
std::mutex& DescriptionMutex() {
  // Never deleted, so the mutex outlives the static objects destroyed at exit.
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// The system library, loaded at its first need and released at exit.
struct SystemLibrary {
  platform::ModuleHandle handle = nullptr;
  bool tried = false;
  ~SystemLibrary() {
    if (handle != nullptr) platform::FreeLibrary(handle);
  }
};

// Asks for the library once: `tried` is set whatever LoadLibrary returns, so a failed load is not
// repeated and later calls get the same null handle. Callers must not free the handle, which
// ~SystemLibrary releases.
platform::ModuleHandle SystemLibraryHandle() {
  static SystemLibrary library;
  std::lock_guard<std::mutex> lock(DescriptionMutex());
  if (!library.tried) {
    library.tried = true;
    library.handle = platform::LoadLibrary(kSystemLibrary);
  }
  return library.handle;
}

// Indexed by the product type that GetProductInfo reports, so the order is fixed: 0 is the first
// name, 28 the last.
const char* const kEditionNames[] = {
    "An unknown product",
    "Ultimate Edition",
    "Home Basic Edition",
    "Home Premium Edition",
    "Enterprise Edition",
    "Home Basic Edition (N)",
    "Business Edition",
    "Server Standard Edition (full installation)",
    "Server Datacenter Edition (full installation)",
    "Small Business Server",
    "Server Enterprise Edition (full installation)",
    "Starter Edition",
    "Server Datacenter Edition (core installation)",
    "Server Standard Edition (core installation)",
    "Server Enterprise Edition (core installation)",
    "Server Enterprise Edition for Itanium-based Systems",
    "Business Edition (N)",
    "Web Server Edition",
    "Cluster Server Edition",
    "Home Server Edition",
    "Storage Server Express Edition",
    "Storage Server Standard Edition",
    "Storage Server Workgroup Edition",
    "Storage Server Enterprise Edition",
    "Server for Small Business Edition",
    "Small Business Server Premium Edition",
    "Home Premium Edition (N)",
    "Enterprise Edition (N)",
    "Ultimate Edition (N)",
};

// Indexed by processor_architecture, 0 to 10; 9 gives "[AMD 64 bit]".
const char* const kArchitectureNames[] = {
    "[Intel 32 bit]", "[MIPS]",         "[Alpha 32 bit]", "[PPC]",
    "[SHX]",          "[ARM]",          "[Intel 64 bit]", "[Alpha 64 bit]",
    "[MSIL]",         "[AMD 64 bit]",   "[Intel 32 on Win64]",
};

// Indexed by the version codes 0 to 12, so a new code needs its name at the same place. The names
// from kWindowsXp on end with a blank because the description is joined to them.
const char* const kVersionNames[] = {
    "Win32S", "NT3.51", "NT4.0", "Win95", "Win98", "WinME", "Win2000",
    "WinXP ", "Windows Server 2003 ", "Vista ", "Windows 2008 Server ",
    "Windows 7 ", "Windows 2008 Server R2 ",
};

int32_t NtVersionCode(const platform::OsVersionInfoExA& record, bool server,
                      std::string* description) {
  switch (record.major_version) {
    case 3: return kWindowsNt3;
    case 4: return kWindowsNt4;
    case 5:
      if (record.minor_version == 0) return kWindows2000;
      if (record.minor_version == 1) return server ? kWindowsServer2003 : kWindowsXp;
      return kWindowsUnknown;
    case 6:
      // Inserted before the minor version is examined, so 6.2 also gets its edition although its
      // code is kWindowsUnknown.
      description->insert(0, GetProductEditionName(record));
      if (record.minor_version == 0) return server ? kWindowsServer2008 : kWindowsVista;
      if (record.minor_version == 1) return server ? kWindowsServer2008R2 : kWindows7;
      return kWindowsUnknown;
    default:
      return kWindowsUnknown;
  }
}

}  // namespace

void GetOsVersionInfo(platform::OsVersionInfoExA* record) {
  std::memset(record, 0, sizeof *record);
  record->size = sizeof *record;
  platform::GetVersionExA(record);
}

std::string GetProductEditionName(const platform::OsVersionInfoExA& record) {
  platform::ModuleHandle library = SystemLibraryHandle();
  if (library == nullptr) return std::string();
  auto get_product_info = reinterpret_cast<platform::GetProductInfoProc>(
      platform::GetProcAddress(library, "GetProductInfo"));
  if (get_product_info == nullptr) return std::string();
  platform::DWORD product = 0;
  if (!get_product_info(record.major_version, record.minor_version, 0, 0, &product)) {
    return std::string();
  }
  if (product == kNotActivated) return "Not activated product";
  if (product < std::size(kEditionNames)) return kEditionNames[product];
  return std::string();
}

std::string GetProcessorArchitectureName() {
  platform::SystemInfo info;
  std::memset(&info, 0, sizeof info);
  platform::ModuleHandle library = platform::LoadLibrary("kernel32.dll");
  auto native = library == nullptr
                    ? nullptr
                    : reinterpret_cast<platform::GetNativeSystemInfoProc>(
                          platform::GetProcAddress(library, "GetNativeSystemInfo"));
  // GetNativeSystemInfo tells a 32-bit process on 64-bit Windows the real processor, where
  // GetSystemInfo describes the emulated one. The call has to come before FreeLibrary, as the
  // pointer leads into that library.
  if (native != nullptr) {
    native(&info);
  } else {
    platform::GetSystemInfo(&info);
  }
  if (library != nullptr) platform::FreeLibrary(library);
  if (info.processor_architecture < std::size(kArchitectureNames)) {
    return kArchitectureNames[info.processor_architecture];
  }
  return "[Unknown Processor]";
}

int32_t DescribeSystem(std::string* description) {
  platform::OsVersionInfoExA record;
  GetOsVersionInfo(&record);
  description->clear();
  // The service-pack text is read up to the size of its field at most, so a field filled without a
  // closing zero is not overrun.
  description->append("-- (")
      .append(record.csd_version, strnlen(record.csd_version, sizeof record.csd_version))
      .append(")");
  if (record.major_version >= 6) description->append("  ").append(GetProcessorArchitectureName());
  const bool server = record.product_type != platform::kProductTypeWorkstation;
  switch (record.platform_id) {
    case platform::kPlatformWin32s:
      return kWin32s;
    case platform::kPlatformWindows:
      // The major version plays no part on this platform: minor versions 0, 10 and 90 tell the
      // three systems apart.
      switch (record.minor_version) {
        case 0: return kWindows95;
        case 10: return kWindows98;
        case 90: return kWindowsMe;
        default: return kWindowsUnknown;
      }
    case platform::kPlatformNt:
      return NtVersionCode(record, server, description);
    default:
      return kWindowsUnknown;
  }
}

int32_t GetWindowsVersionCode() {
  // A static's initialisation runs once, and every other caller waits for it.
  static const int32_t code = [] {
    std::string ignored;
    return DescribeSystem(&ignored);
  }();
  return code;
}

std::string GetWindowsVersionName() {
  std::string description;
  const int32_t code = DescribeSystem(&description);
  // The range check keeps kWindowsUnknown, 13, from indexing past the 13 names.
  if (code < 0 || code >= kWindowsUnknown) return "Unknown";
  std::string name = kVersionNames[code];
  if (code >= kWindowsXp) name += description;
  return name;
}

}  // namespace maravel
