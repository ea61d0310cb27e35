// Base types and error numbers of the platform layer: the integer widths the
// rest of the system was designed around, and the operating-system error
// numbers every area of the layer reports.
#ifndef PLATFORM_BASE_H_
#define PLATFORM_BASE_H_

#include <cstdint>

namespace platform {

// Integer types keep the widths they had on the original platform; `long` is
// 64-bit here, so nothing above this layer uses it for these values.
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using BOOL = int32_t;
using HRESULT = int32_t;
using LCID = uint32_t;
using LANGID = uint16_t;

constexpr BOOL kTrue = 1;
constexpr BOOL kFalse = 0;

// Operating-system error numbers, as the callers compare them.
constexpr DWORD kErrorSuccess = 0;
constexpr DWORD kErrorInvalidFunction = 1;
constexpr DWORD kErrorFileNotFound = 2;
constexpr DWORD kErrorPathNotFound = 3;
constexpr DWORD kErrorTooManyOpenFiles = 4;
constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorNotEnoughMemory = 8;
constexpr DWORD kErrorInvalidData = 13;
constexpr DWORD kErrorOutOfMemory = 14;
constexpr DWORD kErrorNoMoreFiles = 18;
constexpr DWORD kErrorWriteFault = 29;
constexpr DWORD kErrorReadFault = 30;
constexpr DWORD kErrorSharingViolation = 32;
constexpr DWORD kErrorLockViolation = 33;
constexpr DWORD kErrorHandleEof = 38;
constexpr DWORD kErrorFileExists = 80;
constexpr DWORD kErrorInvalidParameter = 87;
constexpr DWORD kErrorDiskFull = 112;
constexpr DWORD kErrorInsufficientBuffer = 122;
constexpr DWORD kErrorInvalidName = 123;
constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorProcNotFound = 127;
constexpr DWORD kErrorNegativeSeek = 131;
constexpr DWORD kErrorDirNotEmpty = 145;
constexpr DWORD kErrorNotLocked = 158;
constexpr DWORD kErrorAlreadyExists = 183;
constexpr DWORD kErrorBadExeFormat = 193;
constexpr DWORD kErrorMoreData = 234;
constexpr DWORD kErrorNoMoreItems = 259;
constexpr DWORD kErrorClipboardNotOpen = 1418;
constexpr DWORD kErrorTimeout = 1460;

// HRESULT values used across the layer.
constexpr HRESULT kSOk = 0;
constexpr HRESULT kSFalse = 1;
constexpr HRESULT kENotImpl = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT kENoInterface = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT kEPointer = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT kEFail = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT kEUnexpected = static_cast<HRESULT>(0x8000FFFFu);
constexpr HRESULT kEOutOfMemory = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT kEInvalidArg = static_cast<HRESULT>(0x80070057u);

// HRESULT_FROM_WIN32: an operating-system error number as a failure HRESULT.
constexpr HRESULT HResultFromError(DWORD error) {
  return error == 0 ? kSOk
                    : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

constexpr bool Failed(HRESULT hr) { return hr < 0; }
constexpr bool Succeeded(HRESULT hr) { return hr >= 0; }

// The calling thread's last error, set by every operation of the layer that
// documents it. Starts at 0 on each thread.
DWORD GetLastError();
void SetLastError(DWORD error);

}  // namespace platform

#endif  // PLATFORM_BASE_H_
