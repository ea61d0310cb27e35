// Code pages: conversion between UTF-16 and the 8-bit and multibyte
// encodings named by Windows code-page numbers, the process's ANSI code page
// and the list of code pages this system can convert.
//
// Single-byte code pages are converted with our own tables (the published
// mappings; a byte the mapping leaves undefined stands for the code point of
// the same value, except for the private-use characters Windows gives some
// bytes of 1253 and 1255). The double-byte code pages 932, 936, 949 and 950
// and UTF-7 (65000) and UTF-8 (65001) go through the C library's converter.
// There is no default-character or best-fit mapping: a character that the
// target code page cannot hold becomes one '?' (a surrogate pair counts as
// one character); an invalid byte sequence becomes U+FFFD.
#ifndef PLATFORM_CODE_PAGE_H_
#define PLATFORM_CODE_PAGE_H_

#include <cstdint>

#include "platform/base.h"

namespace platform {

constexpr uint32_t kCpAcp = 0;  // the ANSI code page, whatever it is set to
constexpr uint32_t kCpUtf7 = 65000;
constexpr uint32_t kCpUtf8 = 65001;

// Flags of EnumSystemCodePagesA.
constexpr DWORD kCpInstalled = 1;
constexpr DWORD kCpSupported = 2;

constexpr DWORD kErrorInvalidFlags = 1004;

// The process's ANSI code page: 1252 unless SetAnsiCodePage changed it.
uint32_t GetACP();

// Makes `code_page` the ANSI code page (a setting of the process; tests use
// it). Returns false, changing nothing, for a code page this layer cannot
// convert.
bool SetAnsiCodePage(uint32_t code_page);

// True when this layer converts `code_page` (kCpAcp included).
bool IsValidCodePage(uint32_t code_page);

// Converts `count` bytes (-1: up to and including the terminating zero byte)
// of `code_page` to UTF-16. `flags` must be 0. With `capacity` 0 nothing is
// written and the number of units the result needs is returned. Otherwise
// the units are written to `out` and their number returned.
// Returns 0 and sets the last error on failure: kErrorInvalidParameter for an
// unknown code page, a null input, a count of 0 or below -1, or a negative
// capacity; kErrorInvalidFlags for non-zero flags; kErrorInsufficientBuffer
// when the result does not fit in `capacity` units (nothing useful is
// written then).
int MultiByteToWideChar(uint32_t code_page, DWORD flags, const char* bytes, int count,
                        char16_t* out, int capacity);

// Converts `count` UTF-16 units (-1: up to and including the terminating zero
// unit) to `code_page`. `flags` must be 0. Capacity, results and errors as
// MultiByteToWideChar, in bytes.
int WideCharToMultiByte(uint32_t code_page, DWORD flags, const char16_t* text, int count,
                        char* out, int capacity);

// Calls `proc` once for each code page this layer converts, with its number
// written in decimal, until `proc` returns kFalse. `flags` is kCpInstalled or
// kCpSupported (they give the same list here). Returns kFalse with
// kErrorInvalidParameter for a null `proc` and kErrorInvalidFlags for other
// flags.
using CodePageEnumProc = BOOL (*)(const char* code_page);
BOOL EnumSystemCodePagesA(CodePageEnumProc proc, DWORD flags);

// The 256-entry byte-to-UTF-16 table of a single-byte code page that this
// layer converts with its own tables; null for every other code page. The
// table lives for the whole process.
const char16_t* SingleByteCodePageTable(uint32_t code_page);

}  // namespace platform

#endif  // PLATFORM_CODE_PAGE_H_
