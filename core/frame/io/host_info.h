// What the core asks about the system it runs on: the platform family (for
// the Cyrillic font names) and its own folder (for its data files).
#ifndef CORE_FRAME_IO_HOST_INFO_H_
#define CORE_FRAME_IO_HOST_INFO_H_

#include <string_view>

#include "core/frame/short_string.h"

namespace vesk {

// Whether the version record names the NT family (platform id 2).
bool IsWindowsNT();

// The folder of the core's own module file: its file name (at most 260
// characters) up to and including the last backslash, cut to 255
// characters, with a backslash appended when it does not end in one and
// there is room.
Text255 ModuleDirectory();

// The same rule applied to a given module file name.
Text255 DirectoryOfModuleFile(std::string_view file_name);

}  // namespace vesk

#endif  // CORE_FRAME_IO_HOST_INFO_H_
