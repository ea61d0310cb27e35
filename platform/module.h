// Modules: a program's own file name, and loading a library at run time.
//
// File names are given the Windows way (see platform/path.h). A module's own
// name is its host path with "\" separators (or "<drive>:\..." inside a
// configured drive root), so the folder is everything up to the last "\".
//
// Library names: "<folder>\<name>.dll" loads "lib<name>.so" from that folder
// (the name matched ignoring case), falling back to "<name>.so"; any other
// name is looked up as it stands. "kernel32.dll" (any case, in any folder)
// is the layer's own system library: it exports "GetNativeSystemInfo",
// "GetSystemInfo", "GetProductInfo", "GetVersionExA" and "GetTickCount" (the
// functions of platform/system_info.h and platform/process.h of those names;
// "GetVersionExA" takes the extended record) and is never unloaded. Libraries are opened privately
// (RTLD_LOCAL) and resolved at once (RTLD_NOW); FreeLibrary of the last
// reference unmaps the library, so a library built without unique symbols
// starts from fresh globals when it is loaded again.
#ifndef PLATFORM_MODULE_H_
#define PLATFORM_MODULE_H_

#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

struct LoadedModule;
// A loaded library; null names none.
using ModuleHandle = LoadedModule*;

// The file name of the module (program or shared library) whose code or
// data holds `address`; empty (last error 126) when no module holds it.
std::string ModuleFileNameOf(const void* address);

// The file name of the running program.
std::string ProgramFileName();

// Loads the library named by `path`. Returns null and sets the last error
// 126 when it (or its folder) is missing or cannot be loaded.
ModuleHandle LoadLibrary(std::string_view path);

// The address of the exported symbol `name`; null (error 127) when the
// library has none or `module` is null or freed.
void* GetProcAddress(ModuleHandle module, const char* name);

// Releases one load of the library; the last release unmaps it. Addresses
// obtained from it are dangling afterwards. False (error 6) for a null or
// freed handle.
bool FreeLibrary(ModuleHandle module);

}  // namespace platform

#endif  // PLATFORM_MODULE_H_
