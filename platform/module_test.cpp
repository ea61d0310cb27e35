#include "platform/module.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/global_memory.h"
#include "platform/process.h"
#include "platform/system_info.h"

namespace platform {
namespace {

std::string WindowsStyle(std::string path) {
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

const std::string kBinFolder = WindowsStyle(VESK_BIN_DIR);

int LocalFunction() { return 1; }

TEST(ModuleTest, OwnFileNames) {
  std::string program = ProgramFileName();
  EXPECT_EQ(program.find('/'), std::string::npos) << program;
  EXPECT_EQ(program.substr(program.rfind('\\') + 1), "platform_test");
  EXPECT_EQ(ModuleFileNameOf(reinterpret_cast<const void*>(&LocalFunction)), program);
  // An address inside the platform library names that library's file, which
  // carries its version (libplatform.so.1.0.0).
  std::string library = ModuleFileNameOf(reinterpret_cast<const void*>(&GlobalAlloc));
  EXPECT_EQ(library.substr(library.rfind('\\') + 1).rfind("libplatform.so", 0), 0u) << library;
  EXPECT_EQ(ModuleFileNameOf(nullptr), "");
}

TEST(ModuleTest, DllNamesLoadTheLibraryOfTheFolderAndUnloadForReal) {
  for (const char* name : {"\\sample_module.dll", "\\SAMPLE_MODULE.DLL", "\\libsample_module.so"}) {
    SCOPED_TRACE(name);
    ModuleHandle module = LoadLibrary(kBinFolder + name);
    ASSERT_NE(module, nullptr);
    auto bump = reinterpret_cast<int (*)()>(GetProcAddress(module, "SampleBump"));
    ASSERT_NE(bump, nullptr);
    // Each load after a full unload starts from fresh globals.
    EXPECT_EQ(bump(), 1);
    EXPECT_EQ(bump(), 2);
    EXPECT_EQ(GetProcAddress(module, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetLastError(), kErrorProcNotFound);
    // Names the library only reaches through its dependencies are not its
    // exports.
    for (const char* other : {"malloc", "GlobalAlloc", "_ZSt9terminatev"}) {
      SCOPED_TRACE(other);
      SetLastError(0);
      EXPECT_EQ(GetProcAddress(module, other), nullptr);
      EXPECT_EQ(GetLastError(), kErrorProcNotFound);
    }
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_FALSE(FreeLibrary(module));
    EXPECT_EQ(GetProcAddress(module, "SampleBump"), nullptr);
  }
}

TEST(ModuleTest, TheSystemLibraryExportsSystemInformation) {
  for (const char* name : {"kernel32.dll", "KERNEL32.DLL", "C:\\Windows\\System32\\Kernel32.dll"}) {
    SCOPED_TRACE(name);
    ModuleHandle kernel32 = LoadLibrary(name);
    ASSERT_NE(kernel32, nullptr);
    auto native = reinterpret_cast<GetNativeSystemInfoProc>(GetProcAddress(kernel32, "GetNativeSystemInfo"));
    ASSERT_NE(native, nullptr);
    SystemInfo info{};
    native(&info);
    SystemInfo direct{};
    GetNativeSystemInfo(&direct);
    EXPECT_EQ(info.processor_architecture, direct.processor_architecture);
    auto product = reinterpret_cast<GetProductInfoProc>(GetProcAddress(kernel32, "GetProductInfo"));
    ASSERT_NE(product, nullptr);
    DWORD edition = 0;
    EXPECT_TRUE(product(6, 1, 0, 0, &edition));
    EXPECT_EQ(edition, GetSystemVersion().edition);
    EXPECT_NE(GetProcAddress(kernel32, "GetTickCount"), nullptr);
    EXPECT_NE(GetProcAddress(kernel32, "GetSystemInfo"), nullptr);
    EXPECT_NE(GetProcAddress(kernel32, "GetVersionExA"), nullptr);
    EXPECT_EQ(GetProcAddress(kernel32, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), kErrorProcNotFound);
    EXPECT_TRUE(FreeLibrary(kernel32));
    EXPECT_FALSE(FreeLibrary(kernel32));
  }
}

TEST(ModuleTest, MissingLibraries) {
  struct Case {
    std::string path;
    DWORD error;
  };
  const Case cases[] = {
      {kBinFolder + "\\no_such_module.dll", kErrorModNotFound},
      {kBinFolder + "\\no_such_folder\\sample_module.dll", kErrorModNotFound},
      {kBinFolder + "\\no_such_folder\\deeper\\sample_module.dll", kErrorModNotFound},
      {kBinFolder + "\\", kErrorModNotFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(LoadLibrary(c.path), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
}  // namespace platform
