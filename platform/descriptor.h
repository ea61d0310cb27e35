// C run-time file descriptors, opened the way a Windows program asks for
// them: the run time's open flags and sharing modes, then a FILE stream over
// the descriptor. Names are Windows-style paths (platform/path.h). Sharing
// modes are checked for validity; descriptors take no part in the sharing
// checks of platform/file.h.
#ifndef PLATFORM_DESCRIPTOR_H_
#define PLATFORM_DESCRIPTOR_H_

#include <cstdio>
#include <string_view>

namespace platform {

// Open flags (combine one access flag with the others).
constexpr int kORdOnly = 0x0000;
constexpr int kOWrOnly = 0x0001;
constexpr int kORdWr = 0x0002;
constexpr int kOAppend = 0x0008;
constexpr int kOCreat = 0x0100;
constexpr int kOTrunc = 0x0200;
constexpr int kOExcl = 0x0400;
constexpr int kOText = 0x4000;
constexpr int kOBinary = 0x8000;
// Sharing modes.
constexpr int kShDenyRw = 0x10;
constexpr int kShDenyWr = 0x20;
constexpr int kShDenyRd = 0x30;
constexpr int kShDenyNo = 0x40;
// Permission of a created file.
constexpr int kSIRead = 0x0100;
constexpr int kSIWrite = 0x0080;

// Error numbers the run time reports.
constexpr int kErrnoNoEnt = 2;
constexpr int kErrnoAccess = 13;
constexpr int kErrnoExist = 17;
constexpr int kErrnoInval = 22;
constexpr int kErrnoMFile = 24;

// Opens `path` into `*descriptor`. Returns 0, or an error number with
// `*descriptor` set to -1: kErrnoNoEnt (missing file or folder), kErrnoAccess
// (a folder, a read-only file opened for writing, no permission),
// kErrnoExist (kOCreat | kOExcl of an existing file), kErrnoInval (a null
// descriptor pointer, an unknown access or sharing mode), kErrnoMFile. A file
// created without kSIWrite in `permission` is read-only; text and binary
// modes read the same bytes here.
int SOpenS(int* descriptor, std::string_view path, int open_flags, int share_flag,
           int permission);

// A stream over an open descriptor with a fopen-style `mode` ("r", "w+b",
// "at", ...). On success the stream owns the descriptor (FClose closes
// both). Returns null, with the descriptor still open and owned by the
// caller, when the mode is invalid or does not fit the descriptor's access.
std::FILE* FdOpen(int descriptor, const char* mode);

// Closes a stream (and its descriptor); 0, or EOF when writing out failed.
int FClose(std::FILE* stream);

// Closes a descriptor that no stream owns; 0, or -1 for one that is not open.
int CloseDescriptor(int descriptor);

}  // namespace platform

#endif  // PLATFORM_DESCRIPTOR_H_
