/* The public header of the translation core: what a program that links the
 * vesk library includes, from C or C++. It declares the five exports, their
 * result codes, and the global memory blocks documents travel in.
 *
 * C++: the declarations are those of core/frame/vesk_api.h (every argument
 * is described there) and the blocks are platform::GlobalAlloc & co. of
 * platform/global_memory.h, both included below.
 *
 * C: the same exports with the same arguments, and the blocks through five
 * functions of the platform library with C linkage (GlobalAlloc,
 * GlobalLock, GlobalUnlock, GlobalSize, GlobalFree), declared below.
 *
 * VESK_PROGRAM_DIR is the folder of the installed core and its data (its
 * DIC/gen_ prefix is the general English-Russian dictionary); the installed
 * header vesk_paths.h defines it.
 */
#ifndef CORE_VESK_H_
#define CORE_VESK_H_

#if defined(__has_include)
#if __has_include("vesk_paths.h")
#include "vesk_paths.h"
#endif
#endif

#ifdef __cplusplus

#include "core/frame/vesk_api.h"
#include "platform/global_memory.h"

#else /* C */

#include <stddef.h>
#include <stdint.h>

/* A global memory block; null names none. */
typedef struct GlobalBlock* HGLOBAL;

/* GlobalAlloc flags: a moveable block whose bytes start as zero. */
#define VESK_GHND 0x0042u

/* Result codes besides 0 (the full list is in the exports' description). */
#define kVeskNoContext 4106
#define kVeskUnknownFormat 4107
/* Formats. */
#define kVeskFormatText 1
#define kVeskFormatUnicodeText 13
/* InitContext options. */
#define kVeskRecordSpans 1
#define kVeskAlternativesMarks 2

typedef int32_t (*VeskProgressCallback)(int32_t percent);

/* The exports; see core/frame/vesk_api.h for each argument:
 * direction 0 English to Russian, 1 Russian to English; dictionaries a run
 * of NUL-terminated path prefixes closed by an empty one; dictionary_number
 * and last ignored; alternatives non-zero to write each word's other
 * translations; suppress_output non-zero to translate without output;
 * options bit 0 span tables, bit 1 alternatives marks; progress or NULL. */
int32_t InitContext(uint8_t direction, const char* dictionaries, uint8_t dictionary_number,
                    uint8_t alternatives, uint8_t suppress_output, int32_t options,
                    VeskProgressCallback progress, uint8_t last);
int32_t CloseContext(void);
int32_t TranslateFile(int32_t format, const char* source, const char* target);
int32_t TranslateClipboard(int32_t format);
int32_t TranslateMem(int32_t format, HGLOBAL input, HGLOBAL* output);

/* Global memory blocks (the platform library): GlobalAlloc gives a block of
 * `size` bytes (null when memory is short), GlobalLock its first byte,
 * GlobalUnlock lowers its lock count (0 once unlocked), GlobalSize its size,
 * GlobalFree frees it (null on success). */
HGLOBAL GlobalAlloc(uint32_t flags, size_t size);
void* GlobalLock(HGLOBAL block);
int GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

#endif /* __cplusplus */

#endif /* CORE_VESK_H_ */
