// The HTML reader: hands the sentence driver a page's text as cp1251
// characters and everything else as markup items that keep the page's
// markup: tags, comments, the contents of elements copied untranslated
// (CODE, KBD, PRE, SAMP, SCRIPT, STYLE and the like), entities without a
// character of their own ("&nbsp;") and URLs in the text.
//
// The page's character set is settled before its first text: a UTF-8
// byte-order mark, else the first META of the first buffer that declares
// one, else (clipboard jobs) UTF-8, else UTF-8 when the whole page is valid
// UTF-8 and windows-1251 when it is not. Characters that cp1251 cannot hold
// travel as 0x7F and four hex digits (one UTF-16 unit each) and come back
// unchanged. Items are converted to UTF-8 as they are made. The page's
// character-set META is dropped and the output declares UTF-8 instead.
//
// Tags that are not inline end the sentence; the ALT or VALUE text of IMG,
// APPLET, AREA, BUTTON and INPUT is translated as sentences of its own.
// A page whose character set this system cannot decode, or whose words are
// nearly all untranslated, is copied to the output unchanged.
#ifndef CORE_FORMATS_HTML_READER_H_
#define CORE_FORMATS_HTML_READER_H_

#include <cstdint>
#include <string_view>

#include "core/frame/io/markup_item.h"

namespace vesk {

// Starts the reader over the job's input buffer, whose cursor stands at the
// page's first byte (offset `page_start` of the input stream).
// `default_code_page` is the character set of a page that declares none
// (0: decide by the page's bytes).
void StartHtmlReader(int32_t page_start, uint32_t default_code_page, bool file_job);

// Frees whatever the reader still holds.
void ReleaseHtmlReader();

// TokenSourceHook and NextCharHook of the format.
uint8_t ScanHtml();

// EndOfInputHook: leaves a mostly untranslated page unchanged, writes the
// markup and white space between sentences at once, and answers whether the
// input has ended.
bool HtmlEndOfInput();

// Judges the page once, at the first sentence end after more than 20 of
// its words (or 1 MB of output) were written, or at `page_end`: a page
// less than a quarter of whose words were translated is left as it was
// (the output starts again with the page's own bytes). Whether it was
// left so now.
bool JudgeHtmlPage(bool page_end);

// The writer reports each item it has written, so that the reader knows
// when the driver holds none of its items.
void HtmlItemWritten(const MarkupItem* item);

// The character set the page is read in (a code page; 0 unknown).
uint32_t HtmlPageCodePage();

// The tag id of `name` (upper case, "!--" for a comment): its 1-based place
// in the table of known tags, 0 for an unknown name.
int HtmlTagId(std::string_view name);
// Whether the tag `name` (upper case) marks a run inside a sentence (A, B,
// SPAN, CODE, ...) rather than a block.
bool IsInlineHtmlTag(std::string_view name);

}  // namespace vesk

#endif  // CORE_FORMATS_HTML_READER_H_
