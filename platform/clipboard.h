// The clipboard, kept in this process: a set of formats, each with a global
// memory block (or listed without data), guarded by an open/close protocol.
//
// One thread at a time has the clipboard open; OpenClipboard on another
// thread fails with kErrorAccessDenied until it is closed. GetClipboardData
// needs the clipboard open by the calling thread; EmptyClipboard and
// SetClipboardData need it too. A block given to SetClipboardData belongs
// to the clipboard from then on (EmptyClipboard or a later set of the same
// format frees it); GetClipboardData returns the clipboard's own block,
// which the caller must not free.
//
// Registered formats are numbered from 0xC000 up, one number per name
// (names compared ignoring ASCII case), stable for the process's life.
#ifndef PLATFORM_CLIPBOARD_H_
#define PLATFORM_CLIPBOARD_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base.h"
#include "platform/global_memory.h"

namespace platform {

// Standard formats callers use.
constexpr uint32_t kCfText = 1;
constexpr uint32_t kCfOemText = 7;
constexpr uint32_t kCfUnicodeText = 13;
constexpr uint32_t kCfLocale = 16;
// The first registered format number.
constexpr uint32_t kFirstRegisteredFormat = 0xC000;

// Opens the clipboard for the calling thread. False (kErrorAccessDenied)
// while another thread has it open or another program holds it (test hook
// below). Opening it again on the same thread succeeds.
bool OpenClipboard();

// Closes it; false (kErrorClipboardNotOpen) when the thread had not opened it.
bool CloseClipboard();

// Frees every block and forgets every format. Needs the clipboard open.
bool EmptyClipboard();

// Sets `data` as the clipboard's block of `format`, freeing the previous
// one; returns `data`. A null `data` lists the format without data. Returns
// null (kErrorClipboardNotOpen) when the thread has not opened the
// clipboard, or (kErrorInvalidHandle) when `data` names no live block; the
// caller then still owns `data`.
HGLOBAL SetClipboardData(uint32_t format, HGLOBAL data);

// The block of `format`. Null when the format is absent or listed without
// data (last error 0), or when the calling thread has not opened the
// clipboard (kErrorClipboardNotOpen).
HGLOBAL GetClipboardData(uint32_t format);

// Whether `format` is listed (with or without data). Needs no open.
bool IsClipboardFormatAvailable(uint32_t format);

// The number of a registered format, 0xC000 and up; the same name always
// gives the same number. An empty name gives 0 (kErrorInvalidParameter).
uint32_t RegisterClipboardFormat(std::string_view name);

// The name of the registered format `format` as registration compares names
// (ASCII letters in lower case), so registering it gives `format` again;
// empty for a format that was not registered in this process. Numbers are
// this process's own: a format crosses to another process by its name.
std::string GetClipboardFormatName(uint32_t format);

// Test hooks.
// While `held` is true, the clipboard behaves as if another program had it
// open: OpenClipboard fails with kErrorAccessDenied.
void SetClipboardHeldElsewhere(bool held);
// Lists `format` without data (as an owner that promised it and never
// rendered it would); needs no open. Any block of the format is freed.
void ListClipboardFormatWithoutData(uint32_t format);

}  // namespace platform

#endif  // PLATFORM_CLIPBOARD_H_
