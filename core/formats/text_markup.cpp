#include "core/formats/text_markup.h"

#include <new>

#include "core/frame/io/char_marks.h"
#include "core/frame/io/format_hooks.h"
#include "core/frame/io/span_table.h"
#include "core/frame/io/stream.h"
#include "core/frame/io/text_writer.h"

namespace vesk {

bool g_text_spans_on = false;
uint8_t g_quote_pair[2] = {' ', ' '};

MarkupKindSet TextWriterKinds() {
  MarkupKindSet kinds;
  // A word's quote marks stay with it: the word is written first, before
  // its alternatives, and takes its quote characters from them.
  kinds.set(kSpanItem);
  // The input's gaps belong to the place, not to the word that moves.
  kinds.set(kBlankNextItem);
  kinds.set(kNoBlankNextItem);
  return kinds;
}

MarkupItem* NewTextItem(uint8_t kind) { return NewItem(kind, kTextItemDataBytes); }

void RecordInputSpan(MarkupItem*& head) {
  head = nullptr;
  MarkupItem* item = NewTextItem(kSpanItem);
  // Without memory for the marker the word simply has no source span.
  if (item == nullptr) return;
  uint16_t id = AddSpan(g_span_tables.source, GetCharMark(g_char_marks, 1), 0, -1);
  item->SetInt16At(kSpanId, static_cast<int16_t>(id));
  head = item;
}

void RecordOutputSpan() { CloseSpan(g_span_tables.source, GetCharMark(g_char_marks, 0)); }

void ClearWordItems(MarkupItem*& head) { head = nullptr; }

int32_t SpanIdOf(const MarkupItem* list) {
  for (const MarkupItem* item = list; item != nullptr; item = item->next) {
    if (item->kind == kSpanItem && item->data.size() >= kSpanId + 2) {
      // Ids are unsigned 16-bit values.
      return static_cast<uint16_t>(item->Int16At(kSpanId));
    }
  }
  return 0;
}

uint8_t QuoteCharOf(const MarkupItem* list, int n) {
  uint8_t mark = '\'';
  int seen = 0;
  for (const MarkupItem* item = list; item != nullptr; item = item->next) {
    if (item->kind != kQuoteItem || item->data.empty()) continue;
    mark = item->data[kQuoteMark];
    if (seen == n) return mark;
    ++seen;
  }
  return mark;
}

void RestoreQuote(std::string& word, const MarkupItem* items, bool in_group) {
  if (!in_group) {
    g_quote_pair[0] = QuoteCharOf(items, word.size() == 1 ? 1 : 0);
    g_quote_pair[1] = QuoteCharOf(items, 1);
  }
  if (word.empty()) return;
  if (word.front() == '\'') word.front() = static_cast<char>(g_quote_pair[0]);
  if (word.back() == '\'') word.back() = static_cast<char>(g_quote_pair[1]);
}

void SetTextCharSets() {
  static constexpr char kWordEnd[] = "\x00\x09\x0D\x1A !(),./:;<>?[\\]|";
  static constexpr char kPhraseEnd[] = "\x00\x09\x1A!(),./:;<>?[\\]|";
  static constexpr char kSentenceEnd[] = "\x00\x09\x1A!.:;?|";
  FormatHooks& hooks = g_format_hooks;
  hooks.word_end_chars = MakeCharSet(std::string_view(kWordEnd, sizeof(kWordEnd) - 1));
  hooks.phrase_end_chars = MakeCharSet(std::string_view(kPhraseEnd, sizeof(kPhraseEnd) - 1));
  hooks.sentence_end_chars = MakeCharSet(std::string_view(kSentenceEnd, sizeof(kSentenceEnd) - 1));
  // The input's blanks are kept around every punctuation word and every
  // character the writer would otherwise space by itself.
  CharSet spacing = hooks.phrase_end_chars;
  for (int c = 0; c < 256; ++c) {
    uint8_t unit = static_cast<uint8_t>(c);
    if (IsClosingMarkupChar(unit) || IsOpeningMarkupChar(unit)) spacing.set(unit);
  }
  for (uint8_t unit : {0x00, 0x0A, 0x0D, 0x1A}) spacing.reset(unit);  // never a word
  // A carried character (an operator, a character cp1251 cannot hold), and
  // the hyphen of an option such as "-i", which the writer would join to
  // the word before it.
  spacing.set(0x7F);
  spacing.set('-');
  hooks.spacing_chars = spacing;
}

bool InstallTextWriter(std::unique_ptr<TextWriter> writer, bool spans,
                       void (*finish_hook)(bool failed, Stream* output)) {
  if (writer == nullptr) return false;
  try {
    InitEmptySpanTable(g_span_tables.source);
    InitEmptySpanTable(g_span_tables.translation);
    if (spans) {
      InitSpanTable(g_span_tables.source);
      InitSpanTable(g_span_tables.translation);
    }
  } catch (const std::bad_alloc&) {
    FreeSpanTable(g_span_tables.source);
    FreeSpanTable(g_span_tables.translation);
    return false;
  }
  InstallJobWriter(std::move(writer));
  g_text_spans_on = spans;
  g_quote_pair[0] = ' ';
  g_quote_pair[1] = ' ';
  FormatHooks& hooks = g_format_hooks;
  hooks.finish_hook = finish_hook;
  hooks.word_filter_hook = AlwaysTrue;
  hooks.input_item_hook = spans ? RecordInputSpan : ClearWordItems;
  hooks.output_item_hook = spans ? RecordOutputSpan : IgnoreItems;
  SetTextCharSets();
  return true;
}

void FinishPlainText(bool failed, Stream* output) {
  if (!failed && g_text_spans_on && output != nullptr) {
    uint8_t zero = 0;
    output->Write(&zero, 1);
    SaveSpanTable(g_span_tables.source, *output);
    SaveSpanTable(g_span_tables.translation, *output);
  }
  FreeSpanTable(g_span_tables.source);
  FreeSpanTable(g_span_tables.translation);
}

bool IsClosingMarkupChar(uint8_t c) {
  switch (c) {
    case '\n': case '\r': case '"': case '!': case '%': case '\'': case ')': case '+': case ',':
    case '.': case '/': case ':': case ';': case '=': case '?': case '\\': case ']': case '|': case '}':
      return true;
    default:
      return false;
  }
}

bool IsOpeningMarkupChar(uint8_t c) {
  switch (c) {
    case '\n': case '\r': case '(': case '+': case '/': case '=': case '[': case '\\': case 0x60:
    case '{': case '|':
      return true;
    default:
      return false;
  }
}

}  // namespace vesk
