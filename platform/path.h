// Windows-style paths on a Linux file system. Every file name that reaches
// the layer may be written the Windows way; it is mapped here, at the
// system-call boundary, and nowhere else.
//
// Accepted forms (either separator, "\" or "/", anywhere):
//   "C:\Folder\File.txt"  a drive path: the drive's root is the host folder
//                         named by the environment variable VESK_DRIVE_C
//                         (VESK_DRIVE_<letter>, upper-case letter). A drive
//                         without such a variable does not exist (error 3).
//                         "C:File" is read as "C:\File".
//   "\work\bin\x.dll"     a path with a leading separator and no drive is a
//   "/work/bin/x.dll"     host absolute path, taken as it stands (this is
//                         how a module's own file name is spelled).
//   "Folder\File"         relative to the process's current folder.
// UNC paths ("\\server\share") are refused with kErrorPathNotFound.
//
// Each component is resolved ignoring ASCII case: an exact match wins,
// otherwise the first entry of the folder that matches ignoring case. The
// last component need not exist (a file about to be created keeps the
// spelling given). "." is skipped and ".." goes up one folder but never
// above a drive's root, so a drive path never leaves its configured folder.
// Bytes other than ASCII letters are compared exactly and passed through.
//
// A host name may hold bytes a Windows-style name cannot ("\", ":", "*",
// "?", '"', "<", ">", "|", control bytes): in a Windows-style name each
// stands as the character U+F000 plus the byte (in UTF-8), which MapPath
// turns back. So every path this file system allows crosses the layer and
// comes back as it was (WindowsPathOf then MapPath).
#ifndef PLATFORM_PATH_H_
#define PLATFORM_PATH_H_

#include <string>
#include <string_view>

#include "platform/base.h"

namespace platform {

// The host folder of drive `letter` (either case), from VESK_DRIVE_<LETTER>;
// empty when the drive is not configured.
std::string DriveRoot(char letter);

// Maps `path` to a host path in `*host`. Returns kErrorSuccess, or:
//   kErrorPathNotFound  empty path, UNC path, unconfigured drive, or a folder
//                       on the way that is missing or is not a folder;
//   kErrorInvalidName   a component holding a character no file name may
//                       hold ('*', '?', '"', '<', '>', '|', or a control
//                       byte) or a ':' other than the drive's.
// `*host` is left unchanged on failure. Does not check the last component.
DWORD MapPath(std::string_view path, std::string* host);

// The Windows spelling of a host path: a path inside a configured drive root
// becomes "<letter>:\..."; any other path has its "/" turned into "\".
// Reserved bytes of the host path become their stand-ins.
std::string WindowsPathOf(std::string_view host_path);

// The short form of the existing file or folder `long_path`, written with its
// terminating zero into `buffer` of `size` bytes. This file system keeps no
// short names, so the short form is `long_path` as given. Returns its length
// without the zero; when `size` is too small, the size needed (zero
// included) and nothing is written. 0 on failure with the last error: 2 or 3
// when the path does not exist, 87 for a null `long_path`, and the errors of
// MapPath.
DWORD GetShortPathNameA(const char* long_path, char* buffer, DWORD size);

}  // namespace platform

#endif  // PLATFORM_PATH_H_
