// Markup shared by the two text formats (UTF-16 and 8-bit text): the items
// their readers make, the span recording hooks of a memory job, the
// quotation marks a word gets back on output, and the tail of a memory job's
// output.
//
// Every item of the text formats carries nine data bytes; the fields of each
// kind are at the offsets below (16-bit values little-endian).
#ifndef CORE_FORMATS_TEXT_MARKUP_H_
#define CORE_FORMATS_TEXT_MARKUP_H_

#include <cstdint>
#include <memory>
#include <string>

#include "core/frame/io/markup_item.h"

namespace vesk {

class Stream;
class TextWriter;

constexpr size_t kTextItemDataBytes = 9;

// Kind 1, a paragraph break: blank lines, indentation of the new line, the
// length of a run of a bullet or rule character, and that character.
constexpr uint8_t kParagraphBreakItem = 1;
constexpr size_t kBreakBlankLines = 0;
constexpr size_t kBreakIndentation = 2;
constexpr size_t kBreakRunLength = 4;
constexpr size_t kBreakRunChar = 6;
// Kind 3, a margin: the indentation of a paragraph's first line.
constexpr uint8_t kMarginItem = 3;
constexpr size_t kMarginValue = 0;
// Kind 4, a quotation mark met in the input: one byte, the mark.
constexpr uint8_t kQuoteItem = 4;
constexpr size_t kQuoteMark = 0;
// Kind 5, a span marker: the 16-bit id of the word's source span.
constexpr uint8_t kSpanItem = 5;
constexpr size_t kSpanId = 0;
// Kind 6, a control unit (0 or 0x1A) inside a file job's text: the 16-bit
// unit, written back at its place.
constexpr uint8_t kControlItem = 6;
constexpr size_t kControlUnit = 0;

// The kinds the text writers keep at their position when a word is
// followed by its alternatives: the span markers and the input's gaps (the
// quotation marks stay with their word).
MarkupKindSet TextWriterKinds();

// A new item of `kind` with the nine zero data bytes; nullptr when memory
// is short.
MarkupItem* NewTextItem(uint8_t kind);

// Whether the running job records spans (set by the format's set-up).
extern bool g_text_spans_on;

// InputItemHook with spans: a kind-5 item for the beginning word, holding
// the id of a new source span that starts at the latest run of word
// characters; the item becomes the head of the word's list.
void RecordInputSpan(MarkupItem*& head);
// OutputItemHook with spans: closes the last source span at the start of
// the latest run of separators.
void RecordOutputSpan();
// InputItemHook without spans: the word's list starts empty.
void ClearWordItems(MarkupItem*& head);

// The id of the first kind-5 item of the list, 0 when there is none.
int32_t SpanIdOf(const MarkupItem* list);

// The mark of the (n+1)-th kind-4 item of the list, of the last one when
// the list has fewer, an apostrophe when it has none.
uint8_t QuoteCharOf(const MarkupItem* list, int n);

// The quotation marks of the main word of an alternatives group: the
// alternatives are written with the same marks. Two blanks at the start.
extern uint8_t g_quote_pair[2];

// RestoreQuote: a leading apostrophe of `word` becomes the first mark of the
// pair, a trailing one the second. Outside a group the pair is first taken
// from the word's quote items and remembered.
void RestoreQuote(std::string& word, const MarkupItem* items, bool in_group);

// Installs the character sets of the text formats: WordEndChars 0x00,
// tab, CR, 0x1A, blank, ! ( ) , . / : ; < > ? [ \ ] |; PhraseEndChars the
// same without CR and blank; SentenceEndChars 0x00, tab, 0x1A, ! . : ; ? |;
// SpacingChars the phrase ends (but 0x00 and 0x1A), 0x7F (a carried
// character), the hyphen and the characters of the spacing sets below, so
// that the blanks around them come out as they stood in the input.
void SetTextCharSets();

// The writer side of a text format's set-up: `writer` becomes the job's
// writer, the span tables are made (recording when `spans`), and the
// finish hook, the word filter, the item hooks, the quotation-mark pair
// and the character sets are installed. Returns false when `writer` is
// null or memory is short; nothing is then installed or left allocated.
bool InstallTextWriter(std::unique_ptr<TextWriter> writer, bool spans,
                       void (*finish_hook)(bool failed, Stream* output));

// FinishPlainText: unless the job failed, with spans on, writes one zero
// byte and the source and translation span tables to `output`; in every
// case frees both tables.
void FinishPlainText(bool failed, Stream* output);

// The spacing of the writers around one-character words where the input's
// own blanks are not known (the markup writers, and words the translation
// adds): a closing one is written without the blank before it, an opening
// one takes none after it. Line ends (which only the markup writers meet as
// words) count as both.
bool IsClosingMarkupChar(uint8_t c);
bool IsOpeningMarkupChar(uint8_t c);

}  // namespace vesk

#endif  // CORE_FORMATS_TEXT_MARKUP_H_
