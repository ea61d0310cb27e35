// The interface of the translation core library: its five exports, their
// argument widths on this 64-bit platform, their result codes and the
// progress-callback type. A caller loads the library at run time and
// resolves the exports by name, or links it; the *Fn types are the types of
// the resolved addresses. Programs of other projects include vesk.h.
//
// The core keeps its state in globals: at most one context is open, a call
// runs one job synchronously on the caller's thread, and the caller must not
// enter the core from two threads at once. No export ever throws.
//
// Widths: every argument the core reads as a byte is a uint8_t, every
// 32-bit argument and result an int32_t; addresses and global memory handles
// are 64-bit pointers.
#ifndef CORE_FRAME_VESK_API_H_
#define CORE_FRAME_VESK_API_H_

#include <cstdint>

#include "platform/global_memory.h"

// Result codes of the exports besides 0 (success). Any other result is the
// low 16 bits of the core's error code (0x80041001..0x80041009, or
// 0x80041010 / 0x80041020 / 0x80041030 plus the number of dictionaries that
// were already open), or a run-time error number (100, 101, 201, 211, 215)
// when a job ended on a violated range, overflow or abstract call.
constexpr int32_t kVeskNoContext = 4106;        // 0x100A: no context is open
constexpr int32_t kVeskUnknownFormat = 4107;    // 0x100B: a format the core does not read
// 0x100C: a document other than a page plainly not in the direction's
// source language (German given for English); 0x100D: one plainly in the
// alphabet of its target language. Nothing is written.
constexpr int32_t kVeskNotSourceLanguage = 4108;
constexpr int32_t kVeskTargetLanguage = 4109;

// Clipboard format numbers the Translate exports accept; RTF documents come
// in the registered format "Rich Text Format" (RegisterClipboardFormat).
constexpr int32_t kVeskFormatText = 1;          // CF_TEXT: 8-bit text
constexpr int32_t kVeskFormatUnicodeText = 13;  // CF_UNICODETEXT: UTF-16LE text

// InitContext options. The text formats read bits 0 and 1 as below. RTF
// documents read bits 0-3 as the style of their alternatives (0 brackets,
// 1 hidden text, 2 "MACROBUTTON TrVar" fields, 3 hidden text after the
// word), bits 4-7 = 0 as "mark untranslated words with their language",
// bits 8-11 = 1, 2, 3 as "underline, strike or italicise them too" and
// bit 12 as "write bytes of 0x80 and above raw" (rtf_writer.h).
constexpr int32_t kVeskRecordSpans = 1;          // bit 0: span tables in memory jobs
constexpr int32_t kVeskAlternativesMarks = 2;    // bit 1: U+0003/U+0004 alternatives marks
// Bit 16, in every format but HTML (whose page judges its own language):
// a document plainly not in the source language is refused with 0x100C or
// 0x100D instead of translated word by word.
constexpr int32_t kVeskRefuseOtherLanguage = 1 << 16;

extern "C" {

// Called after each sentence with the percentage (0..100) of the input
// consumed; a non-zero result stops the job (which still succeeds and keeps
// what was written). It must not call back into the core.
typedef int32_t (*VeskProgressCallback)(int32_t percent);

// Opens a context, closing an open one first (also when the new one then
// fails). The arguments:
// - `direction`: 0 English to Russian, 1 Russian to English; any other
//   direction fails with 0x1030, as no dictionary of it can be opened.
// - `dictionaries`: a run of NUL-terminated path prefixes closed by an empty
//   string, highest priority first (a prefix P names the files P + "ER.dic"
//   and P + "ER.NDH"); at most the first eight are used, each cut to 255
//   characters; the core keeps nothing of the caller's memory.
// - `dictionary_number` and `last`: accepted and ignored.
// - `alternatives`: non-zero has every job write, after a word that has
//   other translations, those translations (in brackets in text, as the
//   options below choose in RTF and with options bit 1 as marks).
// - `suppress_output`: non-zero runs jobs without output: TranslateMem does
//   not touch *output and a file job writes nothing; the result is still 0.
// - `options`: bit 0 (kVeskRecordSpans) records the span tables of memory
//   jobs, bit 1 (kVeskAlternativesMarks) marks alternatives with U+0003 /
//   U+0004, bit 16 (kVeskRefuseOtherLanguage) refuses a text in another
//   language; RTF reads bits 0-12 (above).
// - `progress`: called after each sentence (VeskProgressCallback), or null.
// Returns 0, or the low 16 bits of the error code (0x1002 for an empty list;
// 0x1010+n, 0x1020+n, 0x1030+n when dictionary n+1 fails; 0x1040+k when the
// linguistic data file k cannot be opened and 0x1050+k when it is empty or
// damaged, k being 0 flex0.dat, 1 irve0.dat, 2 armok.dat, 3 tabmv.dat,
// 4 upper.dat, 5 armokw.dat, 6 armoks.dat, read from the library's own
// folder: VeskDataFileOfResult names it); on failure no context is open.
int32_t InitContext(uint8_t direction, const char* dictionaries, uint8_t dictionary_number,
                    uint8_t alternatives, uint8_t suppress_output, int32_t options,
                    VeskProgressCallback progress, uint8_t last);

// Closes the context; harmless without one. Returns 1.
int32_t CloseContext();

// Translates the file `source` into the file `target` (created or emptied).
// Names are Windows-style paths of at most 255 characters. 0x1003: the
// source cannot be opened or its name is longer; 0x1004: the target cannot
// be created or its name is longer (also when it is the source, which
// stays intact).
int32_t TranslateFile(int32_t format, const char* source, const char* target);

// Translates the clipboard's data of `format` and puts the translation back
// in the same format. 0x1007: the clipboard cannot be opened; 0x1008: it
// lacks the format; 0x1005: the format is listed but has no data. A job that
// fails after reading the clipboard leaves the clipboard's data as it was.
int32_t TranslateClipboard(int32_t format);

// Translates the document in the caller's block `input` (for format 13:
// UTF-16LE text ended by a zero unit). The core never writes or frees
// `input`. On entry *output is set to null; on success *output receives a
// new moveable block, unlocked, that the caller owns and frees, holding the
// translated text, then (only with options bit 0) a zero unit and the two
// span tables (source spans, then translation spans: each a uint16 count and
// 12-byte records {int32 position, length, id}, little-endian), then always
// one more zero unit. The block may be larger than what was written. With
// output suppressed the core does not touch *output and the result is 0. A
// null `input` gives 0x1005; an output that could not be written gives
// 0x1004. On any other failure *output is null and no block is left behind.
//
// Source spans are numbered 1, 2, ... in the order the input was read; a
// translation span carries the id of the source span it renders (0: none).
// Positions and lengths count UTF-16 units of the input and of the output.
// With options bit 1 a word that has alternatives is written as the word,
// U+0003, one unit holding a length (it may be 0), the alternatives
// separated by "|", and U+0004; read the marks by position, so that a
// length unit of 0 is never taken for the end of the text.
//
// Format 1 (CF_TEXT) is the same exchange in cp1251 bytes: the input ends at
// its first zero byte; the output is the text, then (only with options bit
// 0) one zero byte and the two span tables, whose positions and lengths
// count bytes, then a zero word. Its alternatives marks are the byte 0x03,
// the length as two bytes low byte first (either may be 0), the
// alternatives separated by "|", and the byte 0x04: read them by position
// too.
int32_t TranslateMem(int32_t format, platform::HGLOBAL input, platform::HGLOBAL* output);

// The linguistic data file that an InitContext result names, or null.
inline const char* VeskDataFileOfResult(int32_t result) {
  static const char* const kFiles[] = {"flex0.dat",  "irve0.dat",  "armok.dat", "tabmv.dat",
                                       "upper.dat",  "armokw.dat", "armoks.dat"};
  if (result >= 0x1040 && result < 0x1047) return kFiles[result - 0x1040];
  if (result >= 0x1050 && result < 0x1057) return kFiles[result - 0x1050];
  return nullptr;
}

typedef int32_t (*VeskInitContextFn)(uint8_t, const char*, uint8_t, uint8_t, uint8_t, int32_t,
                                     VeskProgressCallback, uint8_t);
typedef int32_t (*VeskCloseContextFn)();
typedef int32_t (*VeskTranslateFileFn)(int32_t, const char*, const char*);
typedef int32_t (*VeskTranslateClipboardFn)(int32_t);
typedef int32_t (*VeskTranslateMemFn)(int32_t, platform::HGLOBAL, platform::HGLOBAL*);

}  // extern "C"

#endif  // CORE_FRAME_VESK_API_H_
