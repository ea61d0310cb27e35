#include "platform/module.h"

#include <elf.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The library search path written into an ELF file (its run path, or its
// older-style path when it has no run path); "-" when it has neither, "?"
// when the file cannot be read as a 64-bit ELF file.
std::string LibrarySearchPath(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  Elf64_Ehdr header;
  if (bytes.size() < sizeof header) return "?";
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr) ||
      header.e_shoff + uint64_t{header.e_shnum} * sizeof(Elf64_Shdr) > bytes.size()) {
    return "?";
  }
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), bytes.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  std::string rpath = "-";
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_DYNAMIC || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (section.sh_offset + section.sh_size > bytes.size() ||
        strings.sh_offset + strings.sh_size > bytes.size()) {
      return "?";
    }
    for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      std::memcpy(&entry, bytes.data() + section.sh_offset + at, sizeof entry);
      if ((entry.d_tag != DT_RUNPATH && entry.d_tag != DT_RPATH) ||
          entry.d_un.d_val >= strings.sh_size) {
        continue;
      }
      const char* text = bytes.data() + strings.sh_offset + entry.d_un.d_val;
      const std::string path(text, strnlen(text, strings.sh_size - entry.d_un.d_val));
      // A run path rules over an older-style path.
      if (entry.d_tag == DT_RUNPATH || rpath == "-") rpath = path;
    }
  }
  return rpath;
}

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

// The programs and libraries of the program folder look for their libraries
// in their own folder only: an empty entry in the search path would have the
// loader try the current folder first, so that a file there named like a
// system library would be loaded into the program.
TEST(ModuleTest, ProgramFolderFilesSearchOnlyTheirOwnFolder) {
  int checked = 0;
  for (const char* name :
       {"libplatform.so", "libvesk.so", "translate", "maravel", "harnock", "userdict"}) {
    const std::string file = std::string(VESK_BIN_DIR) + "/" + name;
    // A build of some targets only has some of the files.
    if (!std::filesystem::exists(file)) continue;
    SCOPED_TRACE(name);
    EXPECT_EQ(LibrarySearchPath(file), "$ORIGIN");
    ++checked;
  }
  EXPECT_GT(checked, 0);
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
