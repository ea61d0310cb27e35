// The RTF reader (document type 3, clipboard format "Rich Text Format").
// It turns an RTF document into the sentence driver's characters: document
// text becomes cp1251 characters, and every control word, control symbol,
// group brace and skipped destination becomes a markup item that carries
// its RTF text, so that the RTF writer puts it back in place.
//
// On the way the reader rewrites the header for the target language
// (ansicpg1251 and uc1, the default language, the font table's character
// sets and Cyrillic faces), turns language ids of the source language into
// the target's, reads "\u" characters and "\'xx" bytes (in the code page of
// the current font's character set), turns quotation marks and dashes into
// items the writer restores, copies hidden text, bookmarks, pictures,
// objects and starred destinations untranslated, and translates footnotes,
// annotations, headers and footers that interrupt a sentence after that
// sentence (the writer puts the translation back in place).
//
// A character that cp1251 cannot hold travels through the core as 0x7F and
// four upper-case hex digits, inside its word, and the writer turns it back
// into "\u". Hostile input never aborts a job: group depth is counted wide,
// every parameter is clamped, "\bin" data is skipped by its length, and a
// document cut off inside a group gets its missing braces at the end.
#ifndef CORE_FORMATS_RTF_READER_H_
#define CORE_FORMATS_RTF_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame/io/markup_item.h"

namespace vesk {

// Item kinds of the RTF format. The data of the text kinds is the RTF text
// without its leading backslash (a control word, its parameter and the
// blank that ended it).
constexpr uint8_t kRtfSideItem = 1;       // a destination translated out of line
constexpr uint8_t kRtfBreakItem = 2;      // par, tab, row, sect, cell: ends a sentence
constexpr uint8_t kRtfQuoteItem = 3;      // a quotation mark: a quote code 1..4 or the mark's byte
constexpr uint8_t kRtfOpenQuoteItem = 4;  // the opening mark of the word it starts
constexpr uint8_t kRtfDashItem = 5;       // a dash: 'm', 'n', 0x96 or 0x97
constexpr uint8_t kRtfRawItem = 6;        // bytes written back exactly as read
constexpr uint8_t kRtfApartQuoteItem = 7; // the word's opening mark stood after a blank
constexpr uint8_t kRtfControlItem = 92;   // any other control word or symbol
constexpr uint8_t kRtfOpenBraceItem = '{';
constexpr uint8_t kRtfCloseBraceItem = '}';

// A new item of `kind` holding `text`; nullptr when memory is short.
MarkupItem* NewRtfItem(uint8_t kind, std::string_view text);

// The reader's part of a job's set-up: resets the reader state for a job in
// `direction` (0 English to Russian). `file_job`: a zero byte is skipped
// (memory and clipboard blocks end at their first zero).
void ResetRtfReader(uint8_t direction, bool file_job);

// Control words that end a sentence (paragraphs, cells, rows, sections,
// pages, columns, nested cells and rows), and those that stand between two
// words of one sentence as a blank does (line breaks, typographic and
// non-breaking spaces: "~" for "\~").
bool IsRtfBreakWord(std::string_view word);
bool IsRtfSpaceWord(std::string_view word);

// Hooks of the format.
uint8_t ScanRtfToken();
bool ReadRtfHeader();
void RtfInputItemHook(MarkupItem*& head);

// Called by the writer when it starts diverting a sentence's output (the
// sentence holds a destination translated out of line): the next
// end-of-input test translates the diverted destinations.
void RtfScheduleSideText();

// Whether a side text (an out-of-line destination) is being translated.
bool RtfInSideText();

// Braces the output still owes at the end of the input: the groups left
// open by a document cut off inside them.
int64_t RtfMissingBraces();

// Frees what the reader still holds (queued items).
void ReleaseRtfReader();

}  // namespace vesk

#endif  // CORE_FORMATS_RTF_READER_H_
